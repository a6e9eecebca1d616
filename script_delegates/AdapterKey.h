#pragma once
// The key under which the state's adapter map records a script adapter: callback type (row
// number), form (with or without self), function and self table. Keys are negative, so they
// never meet the runtime's own non-negative keys in the same map. Pure function.

#include <cstdint>
#include <optional>

#include "script_runtime/LuaFunction.h"
#include "script_runtime/LuaTable.h"

namespace script {

// Bits: 63 set | 62..55 row | 54 form | 53..27 function reference | 26..0 self reference (0
// when none). None when a reference does not fit its field: such an adapter is simply not
// shared, which costs a second adapter but never confuses two functions.
std::optional<std::int64_t> AdapterKey(int row, int funcRef, int selfRef, bool withSelf);
std::optional<std::int64_t> AdapterKey(int row, const LuaFunction& func, const LuaTable& self, bool withSelf);

}  // namespace script
