-- Runtime helpers every script may use: nil tests that also see destroyed host objects, and
-- 64-bit integer helpers over LuaJIT's int64_t/uint64_t values.
local ffi = require('ffi')
local native = __hall_native

-- True for nil and for a host object whose engine object has been destroyed.
function IsNil(v)
  if v == nil then return true end
  if type(v) == 'userdata' then return native.IsDestroyed(v) end
  return false
end

local i64, u64 = ffi.typeof('int64_t'), ffi.typeof('uint64_t')
int64 = {}
function int64.new(v) return i64(v or 0) end
function int64.unsigned(v) return u64(v or 0) end
function int64.is(v) return ffi.istype(i64, v) or ffi.istype(u64, v) end
-- Converts to a plain number (exact up to 2^53).
function int64.tonumber(v) return tonumber(v) end
-- Decimal text without LuaJIT's LL/ULL suffix.
function int64.tostring(v)
  local s = tostring(v)
  return (s:gsub('U?LL$', ''))
end
