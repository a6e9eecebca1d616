#pragma once
// Stand-in of the phone's runtime permissions: the engine's permission query and the request
// that shows the system dialog. Each permission is granted, refused, or granted once it is
// requested; a name nobody set is granted (the desktop asks nothing). Requests are recorded
// in order. Guarded, so a test may grant from anywhere.

#include <string>
#include <vector>

namespace device {

class Permissions {
 public:
  enum class State { Granted, Refused, GrantedOnRequest };

  Permissions() = delete;

  static bool HasUserAuthorizedPermission(const std::string& name);
  static void RequestUserPermission(const std::string& name);

  // ---- test control ----
  static void Set(const std::string& name, State state);
  static std::vector<std::string> requests();
  // Every permission back to granted, no requests recorded.
  static void Reset();
};

}  // namespace device
