/*
 * Declares static read methods on two Java classes, all backed by one mutex-guarded State. The
 * methods look at that state when called, so Set and Fail take effect at once on classes already
 * registered. Install resets the state before it registers the classes.
 */
#include "device/DevicePlugins.h"

#include <map>
#include <memory>
#include <mutex>

#include "device/Java.h"

namespace device {

namespace {
struct State {
  std::mutex mutex;
  DevicePlugins::Values values;
  std::map<std::string, std::string> failures;
  int constructions = 0;
};
State& S() {
  static State s;
  return s;
}

// The member pointer picks which field the method reads. BatteryLevel answers 100 after Install
// and 40 on the next call once Set has stored 40. A failure entered for the method wins over its
// value.
void DeclareRead(JavaClass& cls, const std::string& method, int DevicePlugins::Values::*value) {
  cls.statics().Declare(method, {}, JavaValue::Kind::Int, [method, value](const JavaArgs&) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (auto f = s.failures.find(method); f != s.failures.end()) throw JavaException(f->second);
    return JavaValue(std::int32_t(s.values.*value));
  });
}

std::shared_ptr<JavaClass> MakeClass(const char* name) {
  std::string n = name;
  // The factory runs once per constructed object, which is how constructions() counts both classes
  // together.
  return std::make_shared<JavaClass>(n, [n] {
    State& s = S();
    std::lock_guard lock(s.mutex);
    ++s.constructions;
    return std::make_shared<JavaObject>(n);
  });
}
}  // namespace

void DevicePlugins::Install() {
  {
    // Scoped so that the lock is released before the classes are built and registered.
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.values = {};
    s.failures.clear();
    s.constructions = 0;
  }
  auto battery = MakeClass(kBatteryClass);
  DeclareRead(*battery, "BatteryState", &Values::batteryState);
  DeclareRead(*battery, "BatteryLevel", &Values::batteryLevel);
  auto signal = MakeClass(kSignalClass);
  DeclareRead(*signal, "GetWIFISignalStrength", &Values::wifiSignal);
  DeclareRead(*signal, "GetTeleSignalStrength", &Values::teleSignal);
  JavaClass::Register(battery);
  JavaClass::Register(signal);
}

// Values, failures and the construction count stay readable until the next Install resets them.
void DevicePlugins::Uninstall() {
  JavaClass::Unregister(kBatteryClass);
  JavaClass::Unregister(kSignalClass);
}

void DevicePlugins::Set(const Values& v) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.values = v;
}

DevicePlugins::Values DevicePlugins::values() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.values;
}

void DevicePlugins::Fail(const std::string& method, const std::string& message) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (message.empty()) s.failures.erase(method);
  else s.failures[method] = message;
}

int DevicePlugins::constructions() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.constructions;
}

}  // namespace device
