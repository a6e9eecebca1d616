#include "engine/AsyncOperation.h"

#include <algorithm>

namespace engine {

AsyncOperation::~AsyncOperation() = default;

void AsyncOperation::SetProgress(float p) {
  if (!done_) progress_ = std::clamp(p, 0.0f, 1.0f);
}

void AsyncOperation::Complete() {
  if (done_) return;
  done_ = true;
  progress_ = 1;
  // Keep the operation alive and take the list first: a callback may drop the last
  // reference or add another callback.
  auto keep = weak_from_this().lock();
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& cb : callbacks)
    if (cb) cb(*this);
}

void AsyncOperation::OnCompleted(Callback cb) {
  if (!cb) return;
  if (done_) {
    cb(*this);
  } else {
    callbacks_.push_back(std::move(cb));
  }
}

}  // namespace engine
