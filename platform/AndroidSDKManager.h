#pragma once
// AndroidSDKManager: the Android bridge component, the one road from the host to the host
// activity. It holds the activity the native layer offers (device::HostActivity) once Init
// has run, and calls its instance methods by name. Main thread only.

#include <string>
#include <vector>

#include "device/HostActivity.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace hostcore {

class AndroidSDKManager : public engine::Behaviour {
 public:
  // The component, from the creation of its node; null before and after.
  static AndroidSDKManager* instance();

  // Takes the host activity. Without a native layer (the desktop player) it warns and the
  // bridge stays without an activity; it never throws.
  void Init();
  bool hasActivity() const { return activity_ != nullptr; }

  // Runs the activity's "copyTextToClipboard" with the text. Like every activity call it
  // fails (std::logic_error) while there is no activity.
  void CopyToClipboard(const std::string& input);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  device::HostActivity& Activity(const char* operation) const;

  device::HostActivity* activity_ = nullptr;
};

}  // namespace hostcore
