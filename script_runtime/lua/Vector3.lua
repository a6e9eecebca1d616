-- Vector3: {x, y, z} tables sharing one metatable, as the host pushes them.
local sqrt, acos, min, max = math.sqrt, math.acos, math.min, math.max
local rawget, setmetatable = rawget, setmetatable

Vector3 = Vector3 or {}
local V = Vector3
V.__index = V

local function new(x, y, z) return setmetatable({x = x or 0, y = y or 0, z = z or 0}, V) end
V.New = new
setmetatable(V, {__call = function(_, x, y, z) return new(x, y, z) end})

function V.zero() return new(0, 0, 0) end
function V.one() return new(1, 1, 1) end
function V.up() return new(0, 1, 0) end
function V.down() return new(0, -1, 0) end
function V.right() return new(1, 0, 0) end
function V.left() return new(-1, 0, 0) end
function V.forward() return new(0, 0, 1) end
function V.back() return new(0, 0, -1) end

function V:Set(x, y, z) self.x, self.y, self.z = x or 0, y or 0, z or 0 return self end
function V:Clone() return new(self.x, self.y, self.z) end
function V:Magnitude() return sqrt(self.x * self.x + self.y * self.y + self.z * self.z) end
function V:SqrMagnitude() return self.x * self.x + self.y * self.y + self.z * self.z end
function V:Normalize()
  local m = self:Magnitude()
  if m > 1e-5 then self.x, self.y, self.z = self.x / m, self.y / m, self.z / m
  else self.x, self.y, self.z = 0, 0, 0 end
  return self
end
function V:Normalized() return self:Clone():Normalize() end
function V.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z end
function V.Cross(a, b) return new(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x) end
function V.Distance(a, b) return (a - b):Magnitude() end
function V.Lerp(a, b, t)
  t = min(max(t, 0), 1)
  return new(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t)
end
function V.Scale(a, b) return new(a.x * b.x, a.y * b.y, a.z * b.z) end
function V.Angle(a, b)
  local d = a:Magnitude() * b:Magnitude()
  if d < 1e-15 then return 0 end
  return acos(min(max(V.Dot(a, b) / d, -1), 1)) * 57.29577951308232
end

V.__add = function(a, b) return new(a.x + b.x, a.y + b.y, a.z + b.z) end
V.__sub = function(a, b) return new(a.x - b.x, a.y - b.y, a.z - b.z) end
V.__mul = function(a, b)
  if type(a) == 'number' then return new(a * b.x, a * b.y, a * b.z) end
  return new(a.x * b, a.y * b, a.z * b)
end
V.__div = function(a, d) return new(a.x / d, a.y / d, a.z / d) end
V.__unm = function(a) return new(-a.x, -a.y, -a.z) end
V.__eq = function(a, b)
  local dx, dy, dz = a.x - b.x, a.y - b.y, a.z - b.z
  return dx * dx + dy * dy + dz * dz < 1e-10
end
V.__tostring = function(a) return string.format('(%.2f, %.2f, %.2f)', a.x, a.y, a.z) end
