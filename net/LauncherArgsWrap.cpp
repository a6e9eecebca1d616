// IO.Tebrix_LauncherArgs: New and its five fields, each readable and writable.

#include "net/LauncherArgs.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "startup/BindingHelpers.h"

namespace hostcore {

// Fields are bound directly to the struct, so writes are not checked here. Launcher::Start parses
// the connection string and copies the other values, so changing an args object afterwards does
// not affect a connection already started from it.
void Tebrix_IO_Tebrix_LauncherArgsWrap::Register(script::Binder& b) {
  using io::LauncherArgs;
  b.BeginClass<LauncherArgs>("Tebrix_LauncherArgs")
      .RawStatic("New", &NewInstance<LauncherArgs>)
      .Field("ConnectionStr", &LauncherArgs::ConnectionStr)
      .Field("ReconnectDelay", &LauncherArgs::ReconnectDelay)
      .Field("KeepAliveInterval", &LauncherArgs::KeepAliveInterval)
      .Field("KeepAliveCountDeadLine", &LauncherArgs::KeepAliveCountDeadLine)
      .Field("AutoReconnectEnabled", &LauncherArgs::AutoReconnectEnabled);
}

}  // namespace hostcore
