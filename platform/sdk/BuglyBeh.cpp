/*
 * Registers the exclusion list with the reflection layer, so it can be set on the node, then runs
 * the agent's setup calls once when the node starts.
 */
#include "platform/sdk/BuglyBeh.h"

#include <mutex>

#include "engine/Log.h"
#include "engine/Reflection.h"
#include "platform/sdk/BuglyAgent.h"
#include "startup/AppInfo.h"

namespace hostcore {

namespace {
// The start's one log listener; it ignores every line.
void IgnoreLine(const std::string&, const std::string&, engine::LogLevel) {}
}  // namespace

BuglyBeh::BuglyBeh() {
  static std::once_flag declared;
  // The constructor runs for each component, so the flag keeps the field's declaration to a single
  // run.
  std::call_once(declared, [] {
    engine::Reflection::Declare<BuglyBeh>("BuglyBeh").Field("ExIncludeException", &BuglyBeh::ExIncludeException);
  });
}

void BuglyBeh::Start() {
  BuglyAgent::ConfigDebugMode(false);
  BuglyAgent::RegisterLogCallback(&IgnoreLine);
  BuglyAgent::ConfigDefault(AppInfo::centerName, "1.5", AppInfo::GameName, 0);
  BuglyAgent::InitWithAppId(AppInfo::BuglyAppId);
  BuglyAgent::EnableExceptionHandler();
  // The list is read here, so changes made on the node afterwards do not reach the agent.
  BuglyAgent::SetExIncludeException(ExIncludeException);
  BuglyAgent::SetGameProjectName("RiraZadura");
  engine::Log::Info("Bugly inited...");
}

}  // namespace hostcore
