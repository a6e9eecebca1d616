#pragma once
// Stand-in of the crash-report SDK's Java agent class, registered by name in the interop
// (kCrashAgentClass) with its static methods. Every call is recorded (SdkRecord "crash") with
// its typed arguments and thread; a method set to throw raises a JavaException. Safe to call
// from any thread.

#include <string>
#include <string_view>

namespace device {

inline constexpr std::string_view kCrashAgentClass = "com.tencent.bugly.agent.GameAgent";

class CrashReportAgent {
 public:
  CrashReportAgent() = delete;
  static void Install();    // registers the class (again: a fresh one)
  static void Uninstall();
  // The method throws a JavaException while `on`.
  static void SetThrow(const std::string& method, bool on);
};

}  // namespace device
