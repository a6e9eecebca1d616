#pragma once
// One queued message: its name and its argument array (absent when posted without one).

#include <optional>
#include <string>

#include "script_host/AnyValue.h"

namespace hostcore {

struct MessageItem {
  std::string msg;
  std::optional<ObjectArray> args;
};

}  // namespace hostcore
