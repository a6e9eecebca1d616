#pragma once
// IO.UiLoop: the main thread's end of the network hand-over. Any thread queues callbacks with
// Perform; the component drains the queue every DispatchInterval seconds (read once, on its
// first frame; 0 or less, or NaN, drains every frame). The queue is not the component's: it
// outlives it, so a thread queuing while the component goes never touches freed memory.
// Destroying the component stops every TCP connection and the loop thread.

#include <cstddef>
#include <functional>

#include "engine/Behaviour.h"

namespace io {

class UiLoop : public engine::Behaviour {
 public:
  using Action = std::function<void()>;

  float DispatchInterval = 0.2f;

  // The live instance, or null once it is destroyed. Main thread only.
  static UiLoop* Ins();
  // True from the component's first frame until it is destroyed. Safe to call from any thread.
  static bool Active();
  // Queues `action` for the main thread. With no live UiLoop it is dropped, with one warning
  // for each run of drops. Safe to call from any thread.
  static void Perform(Action action);
  // Like Perform, but answers false (and warns nothing) when there is no live UiLoop.
  // Safe to call from any thread.
  static bool TryPerform(Action action);
  // Callbacks waiting. Safe to call from any thread.
  static std::size_t Pending();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Runs queued callbacks until the queue is empty, those queued meanwhile included; a
  // throwing callback is logged and the drain goes on. Main thread only.
  static void Drain();
  // Disabling cancels the repeating drain, so enabling again re-arms it.
  void Arm();

  float interval_ = 0;  // DispatchInterval as read on the first frame
  bool intervalRead_ = false;
};

}  // namespace io
