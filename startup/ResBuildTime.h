#pragma once
// HostCore.ResBuildTime: the build stamp of the bundle set shipped in the package.

#include <string_view>

namespace hostcore {

class ResBuildTime {
 public:
  ResBuildTime() = delete;

  static constexpr std::string_view BuildTime = "2024-05-09 09:18:10";
};

}  // namespace hostcore
