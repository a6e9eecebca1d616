// BuglyUtil (global table): the scripts' crash-report calls.
#include "engine/Behaviour.h"
#include "platform/sdk/BuglyUtil.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {

void Tebrix_BuglyUtilWrap::Register(script::Binder& b) {
  using B = BuglyUtil;
  // Each script name equals the C++ name it binds, and the forwarders are static, so scripts call
  // them on the table without an instance.
  b.BeginClass<BuglyUtil, engine::Behaviour>("BuglyUtil")
      .Static("SetScene", &B::SetScene)
      .Static("ReportException", &B::ReportException)
      .Static("SetUserId", &B::SetUserId)
      .Static("SetGameProjectName", &B::SetGameProjectName);
}

}  // namespace hostcore
