#pragma once
// How SDK threads reach scripts: the work is queued as a MessageCenter "Call" of a host
// callback and runs at the next drain on the main thread, where it finds the script function
// or slot itself (no script reference is copied on the SDK's thread). Safe to call from any
// thread.

#include <functional>
#include <memory>

#include "script_host/MessageCenter.h"

namespace hostcore {

inline void PostToMain(std::function<void()> work) {
  MessageCenter::Call(std::make_shared<MessageFunc>(
      CSFunction([work = std::move(work)](const std::optional<ObjectArray>&) { work(); })));
}

}  // namespace hostcore
