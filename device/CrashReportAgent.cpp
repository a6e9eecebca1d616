/*
 * Builds the Java class from a table of signatures, giving the declared methods one shared body:
 * record the call, look the name up in g_throwing, then throw or return an empty value. The set of
 * throwing names lives outside the class, so SetThrow works before or after Install.
 */
#include "device/CrashReportAgent.h"

#include <memory>
#include <mutex>
#include <set>

#include "device/Java.h"
#include "device/SdkRecord.h"

namespace device {

namespace {

using K = JavaValue::Kind;

std::mutex g_mutex;
std::set<std::string, std::less<>> g_throwing;  // guarded by g_mutex

struct Method {
  const char* name;
  std::vector<K> params;
};

// A new row is enough to declare another method; its parameter kinds are what the class is
// declared with.
const std::vector<Method>& Methods() {
  static const std::vector<Method> m = {
      {"setGameType", {K::Int}},
      {"setSdkPackageName", {K::String}},
      {"initCrashReport", {K::String, K::String, K::String, K::String, K::Long}},
      {"setLogEnable", {K::Bool}},
      {"setSdkConfig", {K::String, K::String}},
      {"setUserId", {K::String}},
      {"setUserSceneTag", {K::Int}},
      {"printLog", {K::String}},
      {"postException", {K::Int, K::String, K::String, K::String, K::Bool}},
  };
  return m;
}

}  // namespace

void CrashReportAgent::Install() {
  auto cls = std::make_shared<JavaClass>(std::string(kCrashAgentClass));
  for (const Method& m : Methods()) {
    const std::string name = m.name;
    cls->statics().Declare(name, m.params, K::None, [name](const JavaArgs& args) -> JavaValue {
      // Recorded before the failure check, so a call that throws still shows up in the record.
      SdkRecord::Add("crash", name, args);
      bool fail;
      {
        std::lock_guard lock(g_mutex);
        fail = g_throwing.count(name) > 0;
      }
      if (fail) throw JavaException("java.lang.IllegalStateException: " + name + " failed");
      return {};
    });
  }
  JavaClass::Register(std::move(cls));
}

void CrashReportAgent::Uninstall() {
  JavaClass::Unregister(kCrashAgentClass);
  std::lock_guard lock(g_mutex);
  // Install leaves this set alone, so failures carry over a second Install and end here.
  g_throwing.clear();
}

void CrashReportAgent::SetThrow(const std::string& method, bool on) {
  std::lock_guard lock(g_mutex);
  if (on) g_throwing.insert(method);
  else g_throwing.erase(method);
}

}  // namespace device
