-- Vector2: {x, y} tables sharing one metatable.
local sqrt, min, max = math.sqrt, math.min, math.max
Vector2 = Vector2 or {}
local V = Vector2
V.__index = V
local function new(x, y) return setmetatable({x = x or 0, y = y or 0}, V) end
V.New = new
setmetatable(V, {__call = function(_, x, y) return new(x, y) end})
function V.zero() return new(0, 0) end
function V.one() return new(1, 1) end
function V.up() return new(0, 1) end
function V.right() return new(1, 0) end
function V:Set(x, y) self.x, self.y = x or 0, y or 0 return self end
function V:Clone() return new(self.x, self.y) end
function V:Magnitude() return sqrt(self.x * self.x + self.y * self.y) end
function V:SqrMagnitude() return self.x * self.x + self.y * self.y end
function V:Normalized()
  local m = self:Magnitude()
  if m > 1e-5 then return new(self.x / m, self.y / m) end
  return new(0, 0)
end
function V.Dot(a, b) return a.x * b.x + a.y * b.y end
function V.Distance(a, b) return (a - b):Magnitude() end
function V.Lerp(a, b, t) t = min(max(t, 0), 1) return new(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t) end
function V.Scale(a, b) return new(a.x * b.x, a.y * b.y) end
V.__add = function(a, b) return new(a.x + b.x, a.y + b.y) end
V.__sub = function(a, b) return new(a.x - b.x, a.y - b.y) end
V.__mul = function(a, b)
  if type(a) == 'number' then return new(a * b.x, a * b.y) end
  return new(a.x * b, a.y * b)
end
V.__div = function(a, d) return new(a.x / d, a.y / d) end
V.__unm = function(a) return new(-a.x, -a.y) end
V.__eq = function(a, b) local dx, dy = a.x - b.x, a.y - b.y return dx * dx + dy * dy < 1e-10 end
V.__tostring = function(a) return string.format('(%.2f, %.2f)', a.x, a.y) end
