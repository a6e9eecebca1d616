#pragma once
// Stand-ins of the two small Java plug-in classes that read the battery and the signal
// strength: static int methods without arguments on classes made with their no-argument
// constructor. Tests set the values, make a read fail and count the constructions.
// Guarded.

#include <string>

namespace device {

class DevicePlugins {
 public:
  static constexpr const char* kBatteryClass = "com.pelor.vopl358.GetBattery";
  static constexpr const char* kSignalClass = "com.pelor.vopl358.GetWIFIRssi";

  struct Values {
    int batteryState = 2;  // charging
    int batteryLevel = 100;
    int wifiSignal = -50;
    int teleSignal = -90;
  };

  DevicePlugins() = delete;

  // Registers both classes (again: values back to the defaults, nothing failing).
  static void Install();
  static void Uninstall();

  static void Set(const Values& v);
  static Values values();
  // The static method (BatteryState, BatteryLevel, GetWIFISignalStrength,
  // GetTeleSignalStrength) throws a JavaException with `message`; "" heals it.
  static void Fail(const std::string& method, const std::string& message);
  static int constructions();
};

}  // namespace device
