#pragma once
// The message names of the message center; each value equals its name.

namespace hostcore {

struct MessageNames {
  static constexpr const char* Socket = "Socket";
  static constexpr const char* Download = "Download";
  static constexpr const char* Extract = "Extract";
  static constexpr const char* Call = "Call";
};

}  // namespace hostcore
