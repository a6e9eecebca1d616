#pragma once
// How a script function's numeric result becomes a host integer: truncation toward zero with
// defined answers for every double, so no conversion is undefined behaviour.
// NaN gives 0; signed results saturate; unsigned 32-bit and character results wrap modulo
// their width after going through int64 (which saturates beyond +-2^63). Pure functions.

#include <cstdint>

namespace script::convert {

// Truncated toward zero and clamped to the int64 range; NaN gives 0.
std::int64_t ToInt64(double d);
// Truncated toward zero and clamped to the uint64 range; NaN and negatives give their int64
// form wrapped (so -1 gives 2^64-1, as a cast from int64 would).
std::uint64_t ToUInt64(double d);
// Truncated toward zero and clamped to the int32 range.
std::int32_t ToInt32(double d);
// Truncated toward zero, then wrapped modulo 2^32 (-1 gives 4294967295).
std::uint32_t ToUInt32(double d);
// Truncated toward zero, then the low 16 bits are the character code (65.7 gives 'A').
char16_t ToChar(double d);

}  // namespace script::convert
