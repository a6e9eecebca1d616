#pragma once
// AndroidNative: battery and signal readings from the two small Java plug-in classes, and an
// optional panel of labels kept up to date with them (1 s after the first frame, then every
// 10 s). The labels are any components whose reflected type has a "text" field.
// Main thread only.

#include <string>
#include <vector>

#include "device/Java.h"
#include "engine/Behaviour.h"
#include "engine/ui/NodeRef.h"
#include "engine/ui/Slider.h"

namespace hostcore {

class AndroidNative : public engine::Behaviour {
 public:
  AndroidNative();

  engine::ComponentRef<engine::Slider> _slider;
  engine::ComponentRef<engine::Component> _butterryLevel;
  engine::ComponentRef<engine::Component> _signalStrength;

  // Makes `className` with its no-argument constructor and calls its static int method.
  // Only the two plug-in classes may be reached; any failure is a warning and -1.
  // Extra arguments reach Java as they are (string, boolean, int, double).
  static int CallStatic(const std::string& className, const std::string& methodName,
                        const std::vector<device::JavaValue>& args = {});
  static int BatteryState();
  static int BatteryLevel();
  static int GetWIFISignalStrength();
  static int GetTeleSignalStrength();

  // Bars of a cellular strength in dBm: 5 down to 1, -1 below -139, for a failed read (-1)
  // and for any strength of 0 and above, which no real signal has.
  int GetSignalLevel(int value) const;
  static int SignalBars(int value);

  // One panel update (the timed invoke's work).
  void UpdatePanel();

 protected:
  void Start() override;
};

}  // namespace hostcore
