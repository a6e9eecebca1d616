#include "startup/PathGuard.h"

#include "engine/RelativeName.h"
#include "startup/Util.h"

namespace hostcore {

std::optional<std::string> PathGuard::Refusal(std::string_view name) { return engine::RelativeNameRefusal(name); }

std::optional<std::string> PathGuard::Join(const std::string& folder, std::string_view name, std::string_view what) {
  if (auto why = Refusal(name)) {
    // The name may hold a NUL or control bytes: only its printable part is logged.
    Util::LogError(std::string(what) + ": refused file name \"" + engine::PrintableName(name) + "\" (" + *why + ")");
    return std::nullopt;
  }
  return folder + std::string(name);
}

}  // namespace hostcore
