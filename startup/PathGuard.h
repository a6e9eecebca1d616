#pragma once
// The one way a file name that comes from a list file, a script or the network is joined
// onto its folder: absolute names, ".." components, backslashes, NULs and drive letters are
// refused with a logged error, so nothing outside the folder is read, written or deleted.
// Safe to call from any thread.

#include <optional>
#include <string>
#include <string_view>

namespace hostcore {

class PathGuard {
 public:
  PathGuard() = delete;

  // Why `name` may not be joined, or nothing when it may. Empty names and empty or "."
  // components are refused too: they would name the folder itself.
  static std::optional<std::string> Refusal(std::string_view name);

  // `folder` + `name` (folder ends in "/" or is empty), or nothing (logged as an error naming
  // `what`) when the name is refused.
  static std::optional<std::string> Join(const std::string& folder, std::string_view name, std::string_view what);
};

}  // namespace hostcore
