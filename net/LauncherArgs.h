#pragma once
// IO.LauncherArgs: the settings of one connection as a script fills them (both launchers take it).

#include <cstdint>
#include <string>

namespace io {

struct LauncherArgs {
  std::string ConnectionStr = "127.0.0.1:5001";  // host and port, separated by ":"
  std::uint32_t ReconnectDelay = 1000;           // ms
  std::uint32_t KeepAliveInterval = 10000;       // ms
  std::uint32_t KeepAliveCountDeadLine = 5;
  bool AutoReconnectEnabled = true;
};

}  // namespace io
