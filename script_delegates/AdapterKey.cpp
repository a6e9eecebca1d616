/*
 * Packs row, form and references into one integer by shifts, after checking that each fits.
 */
#include "script_delegates/AdapterKey.h"

namespace script {

namespace {
constexpr int kRefBits = 27;
constexpr std::uint64_t kRefLimit = std::uint64_t{1} << kRefBits;
}  // namespace

std::optional<std::int64_t> AdapterKey(int row, int funcRef, int selfRef, bool withSelf) {
  // Zero and negative references, such as Lua's nil reference, all count as no self.
  const std::uint64_t self = selfRef > 0 ? static_cast<std::uint64_t>(selfRef) : 0;
  if (row <= 0 || row > 255 || funcRef <= 0) return std::nullopt;
  // A larger reference would spill into the neighbouring field. Row 1, function 5 and self 3 put 5
  // * 2^27 + 3 = 671088643 in the low 54 bits.
  if (static_cast<std::uint64_t>(funcRef) >= kRefLimit || self >= kRefLimit) return std::nullopt;
  std::uint64_t key = std::uint64_t{1} << 63;
  key |= static_cast<std::uint64_t>(row) << 55;
  key |= static_cast<std::uint64_t>(withSelf ? 1 : 0) << 54;
  key |= static_cast<std::uint64_t>(funcRef) << kRefBits;
  key |= withSelf ? self : 0;
  return static_cast<std::int64_t>(key);
}

std::optional<std::int64_t> AdapterKey(int row, const LuaFunction& func, const LuaTable& self, bool withSelf) {
  return AdapterKey(row, func.Ref(), self.Ref(), withSelf);
}

}  // namespace script
