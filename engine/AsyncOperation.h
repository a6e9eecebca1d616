#pragma once
// AsyncOperation: a piece of work that finishes later (bundle, asset or scene load, web
// request). The layer doing the work reports progress and calls Complete(); routines
// co_await it and callbacks hear of it. Held by std::shared_ptr, so an operation outlives a
// routine that awaited it and was stopped. Subclasses add their results. Main thread only.

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
 public:
  using Callback = std::function<void(AsyncOperation&)>;

  AsyncOperation() = default;
  virtual ~AsyncOperation();
  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;

  bool isDone() const { return done_; }
  float progress() const { return progress_; }  // 0..1; 1 once done
  void SetProgress(float p);                     // clamped to [0, 1]
  int priority() const { return priority_; }
  void SetPriority(int p) { priority_ = p; }

  // Marks the operation done and calls the completion callbacks, in the order they were
  // added. A second call does nothing. Awaiting routines resume at the next routine phase.
  void Complete();
  // Called at completion; at once when the operation is already done.
  void OnCompleted(Callback cb);

 private:
  bool done_ = false;
  float progress_ = 0;
  int priority_ = 0;
  std::vector<Callback> callbacks_;
};

}  // namespace engine
