#pragma once
// HostCore.CoroutineCommand: a routine waiting to be started by Main's drain, and the action
// to run once it has ended.

#include <functional>

#include "engine/Routine.h"

namespace hostcore {

struct CoroutineCommand {
  engine::Routine Enumerator;
  std::function<void()> OnComplete;  // may be empty
};

}  // namespace hostcore
