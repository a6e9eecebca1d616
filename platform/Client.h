#pragma once
// Client: the script-facing front of the Android bridge. Main thread only.

namespace hostcore {

class Client {
 public:
  // Instances carry no state; scripts may still make one (New).
  Client() = default;

  // Initialises the Android bridge (AndroidSDKManager::Init on its instance). Without a
  // bridge or a native layer it warns and returns; it never throws.
  static void Init();
};

}  // namespace hostcore
