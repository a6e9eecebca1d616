-- Vector4: {x, y, z, w} tables sharing one metatable.
local sqrt = math.sqrt
Vector4 = Vector4 or {}
local V = Vector4
V.__index = V
local function new(x, y, z, w) return setmetatable({x = x or 0, y = y or 0, z = z or 0, w = w or 0}, V) end
V.New = new
setmetatable(V, {__call = function(_, x, y, z, w) return new(x, y, z, w) end})
function V.zero() return new(0, 0, 0, 0) end
function V.one() return new(1, 1, 1, 1) end
function V:Magnitude() return sqrt(V.Dot(self, self)) end
function V.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w end
V.__add = function(a, b) return new(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w) end
V.__sub = function(a, b) return new(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w) end
V.__mul = function(a, b)
  if type(a) == 'number' then return new(a * b.x, a * b.y, a * b.z, a * b.w) end
  return new(a.x * b, a.y * b, a.z * b, a.w * b)
end
V.__div = function(a, d) return new(a.x / d, a.y / d, a.z / d, a.w / d) end
V.__eq = function(a, b) local d = a - b return V.Dot(d, d) < 1e-10 end
V.__tostring = function(a) return string.format('(%.2f, %.2f, %.2f, %.2f)', a.x, a.y, a.z, a.w) end
