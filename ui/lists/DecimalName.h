#pragma once
// The decimal 32-bit numbers that list cells and numbered children carry as their node names:
// white space around it, one optional sign, then digits only. Anything else, and a number
// outside the 32-bit range, is no number. Plain function: safe on any thread.

#include <cstdint>
#include <optional>
#include <string_view>

namespace hostui {

std::optional<std::int32_t> ReadDecimalName(std::string_view name);

}  // namespace hostui
