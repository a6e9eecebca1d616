/*
 * Asks the battery slot of the reported platform for the charge and treats an unfilled slot as
 * full.
 */
#include "platform/DeviceBattery.h"

#include "engine/Application.h"

namespace hostcore {

DeviceBattery& DeviceBattery::Get() {
  static DeviceBattery battery;
  return battery;
}

float DeviceBattery::Level() {
  const DeviceBattery& b = Get();
  switch (engine::Application::platform()) {
    case engine::RuntimePlatform::IPhonePlayer: return b.iosLevel ? b.iosLevel() : 1.0f;
    case engine::RuntimePlatform::Android:
      // Percent to fraction: 42 gives 0.42.
      return b.androidPercent ? static_cast<float>(b.androidPercent()) * 0.01f : 1.0f;
    default: return 1.0f;
  }
}

}  // namespace hostcore
