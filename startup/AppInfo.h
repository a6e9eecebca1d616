#pragma once
// HostCore.AppInfo: the build's identity. The constants are fixed in the build; the fields
// start with the build's values and scripts may change them. Main thread only.

#include <string>
#include <vector>

namespace hostcore {

class AppInfo {
 public:
  // Instances carry no state; scripts may still make one (New).
  AppInfo() = default;

  static inline const std::string buildMenuName = "Hall";
  static inline const std::string version = "1";
  static inline const std::string androidVersionCode = "5";
  static constexpr int width = 1280;   // design width
  static constexpr int height = 720;   // design height
  static inline const std::string GameName = "Tebrix Hall";
  static inline const std::string MixPrefix = "Tebrix_";

  static inline std::string centerName = "TebrixCenter";
  static inline std::string PackageName = "com.quarv.tebrix";
  static inline std::string Country = "Malaysia";
  static inline std::string ChannelID = "27001";
  static inline std::string SpeedText;
  static inline std::string moduleName = "Hall";
  static inline int InPackGameID = 3002;
  static inline std::string BuglyAppId = "7c1e0b9a2d";
  // Module folders shipped in the package: the module name as the class started.
  static inline std::vector<std::string> InPackGameName{moduleName};
};

}  // namespace hostcore
