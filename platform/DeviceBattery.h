#pragma once
// The battery seam: what the phone reports of its charge. The phone bridges fill it (the iOS
// bridge's level as a fraction, the Android device functions' level in percent); an empty slot
// answers a full battery. Main thread only.

#include <functional>

namespace hostcore {

struct DeviceBattery {
  std::function<float()> iosLevel;       // 0..1
  std::function<int()> androidPercent;   // 0..100

  static DeviceBattery& Get();
  // The charge as a fraction of full on the platform the engine reports; 1.0 off the phone.
  static float Level();
};

}  // namespace hostcore
