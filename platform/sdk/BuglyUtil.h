#pragma once
// BuglyUtil: the scripts' crash-report calls, each forwarded to the agent. Main thread only.

#include <string>

#include "engine/Behaviour.h"
#include "platform/sdk/BuglyAgent.h"

namespace hostcore {

class BuglyUtil : public engine::Behaviour {
 public:
  static void SetScene(int id) { BuglyAgent::SetScene(id); }
  static void ReportException(const std::string& name, const std::string& message, const std::string& stackTrace) {
    BuglyAgent::ReportException(name, message, stackTrace);
  }
  static void SetUserId(const std::string& userId) { BuglyAgent::SetUserId(userId); }
  static void SetGameProjectName(const std::string& name) { BuglyAgent::SetGameProjectName(name); }
};

}  // namespace hostcore
