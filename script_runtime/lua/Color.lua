-- Color {r, g, b, a} in 0..1, Color32 {r, g, b, a} in 0..255, and Rect {x, y, width, height}.
local min, max, floor = math.min, math.max, math.floor
Color = Color or {}
local C = Color
C.__index = C
local function new(r, g, b, a) return setmetatable({r = r or 0, g = g or 0, b = b or 0, a = a or 1}, C) end
C.New = new
setmetatable(C, {__call = function(_, r, g, b, a) return new(r, g, b, a) end})
function C.white() return new(1, 1, 1, 1) end
function C.black() return new(0, 0, 0, 1) end
function C.clear() return new(0, 0, 0, 0) end
function C.red() return new(1, 0, 0, 1) end
function C.green() return new(0, 1, 0, 1) end
function C.blue() return new(0, 0, 1, 1) end
function C.Lerp(a, b, t)
  t = min(max(t, 0), 1)
  return new(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t)
end
C.__add = function(a, b) return new(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a) end
C.__sub = function(a, b) return new(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a) end
C.__mul = function(a, b)
  if type(a) == 'number' then return new(a * b.r, a * b.g, a * b.b, a * b.a) end
  if type(b) == 'number' then return new(a.r * b, a.g * b, a.b * b, a.a * b) end
  return new(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a)
end
C.__eq = function(a, b)
  return math.abs(a.r - b.r) < 1e-5 and math.abs(a.g - b.g) < 1e-5 and math.abs(a.b - b.b) < 1e-5 and math.abs(a.a - b.a) < 1e-5
end
C.__tostring = function(c) return string.format('RGBA(%.3f, %.3f, %.3f, %.3f)', c.r, c.g, c.b, c.a) end

Color32 = Color32 or {}
local C32 = Color32
C32.__index = C32
local function new32(r, g, b, a) return setmetatable({r = r or 0, g = g or 0, b = b or 0, a = a or 255}, C32) end
C32.New = new32
setmetatable(C32, {__call = function(_, r, g, b, a) return new32(r, g, b, a) end})
local function byte(v) return min(max(floor(v * 255 + 0.5), 0), 255) end
function C32.FromColor(c) return new32(byte(c.r), byte(c.g), byte(c.b), byte(c.a)) end
function C32:ToColor() return new(self.r / 255, self.g / 255, self.b / 255, self.a / 255) end
C32.__eq = function(a, b) return a.r == b.r and a.g == b.g and a.b == b.b and a.a == b.a end
C32.__tostring = function(c) return string.format('RGBA(%d, %d, %d, %d)', c.r, c.g, c.b, c.a) end

Rect = Rect or {}
local R = Rect
R.__index = R
local function newRect(x, y, w, h) return setmetatable({x = x or 0, y = y or 0, width = w or 0, height = h or 0}, R) end
R.New = newRect
setmetatable(R, {__call = function(_, x, y, w, h) return newRect(x, y, w, h) end})
function R:xMax() return self.x + self.width end
function R:yMax() return self.y + self.height end
function R:center() return Vector2.New(self.x + self.width / 2, self.y + self.height / 2) end
function R:Contains(p) return p.x >= self.x and p.x < self.x + self.width and p.y >= self.y and p.y < self.y + self.height end
function R:Overlaps(o)
  return o.x < self.x + self.width and o.x + o.width > self.x and o.y < self.y + self.height and o.y + o.height > self.y
end
R.__eq = function(a, b) return a.x == b.x and a.y == b.y and a.width == b.width and a.height == b.height end
R.__tostring = function(r) return string.format('(x:%.2f, y:%.2f, width:%.2f, height:%.2f)', r.x, r.y, r.width, r.height) end
