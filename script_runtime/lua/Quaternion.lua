-- Quaternion: {x, y, z, w} tables; Euler angles in degrees applied z, then x, then y.
local sin, cos, asin, atan2, sqrt, rad, deg = math.sin, math.cos, math.asin, math.atan2, math.sqrt, math.rad, math.deg
local min, max = math.min, math.max
Quaternion = Quaternion or {}
local Q = Quaternion
Q.__index = Q
local function new(x, y, z, w) return setmetatable({x = x or 0, y = y or 0, z = z or 0, w = w or 1}, Q) end
Q.New = new
setmetatable(Q, {__call = function(_, x, y, z, w) return new(x, y, z, w) end})

function Q.identity() return new(0, 0, 0, 1) end

local function mul(a, b)
  return new(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
             a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
             a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
             a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z)
end

function Q.AngleAxis(angle, axis)
  local m = sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z)
  if m < 1e-6 then return Q.identity() end
  local h = rad(angle) * 0.5
  local s = sin(h) / m
  return new(axis.x * s, axis.y * s, axis.z * s, cos(h))
end

function Q.Euler(x, y, z)
  if type(x) == 'table' then x, y, z = x.x, x.y, x.z end
  local qx = Q.AngleAxis(x, {x = 1, y = 0, z = 0})
  local qy = Q.AngleAxis(y, {x = 0, y = 1, z = 0})
  local qz = Q.AngleAxis(z, {x = 0, y = 0, z = 1})
  return mul(mul(qy, qx), qz)
end

function Q.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w end
function Q.Inverse(q)
  local n = Q.Dot(q, q)
  if n < 1e-12 then return Q.identity() end
  return new(-q.x / n, -q.y / n, -q.z / n, q.w / n)
end
function Q.Normalize(q)
  local m = sqrt(Q.Dot(q, q))
  if m < 1e-12 then return Q.identity() end
  return new(q.x / m, q.y / m, q.z / m, q.w / m)
end
function Q.Angle(a, b)
  local d = min(math.abs(Q.Dot(a, b)), 1)
  return deg(2 * math.acos(d))
end
function Q.Slerp(a, b, t)
  t = min(max(t, 0), 1)
  local d = Q.Dot(a, b)
  local bx, by, bz, bw = b.x, b.y, b.z, b.w
  if d < 0 then d, bx, by, bz, bw = -d, -bx, -by, -bz, -bw end
  if d > 0.9995 then
    return Q.Normalize(new(a.x + (bx - a.x) * t, a.y + (by - a.y) * t, a.z + (bz - a.z) * t, a.w + (bw - a.w) * t))
  end
  local th = math.acos(d)
  local s = sin(th)
  local wa, wb = sin((1 - t) * th) / s, sin(t * th) / s
  return new(a.x * wa + bx * wb, a.y * wa + by * wb, a.z * wa + bz * wb, a.w * wa + bw * wb)
end

-- Euler angles in degrees, each in [0, 360).
function Q:EulerAngles()
  local x, y, z, w = self.x, self.y, self.z, self.w
  local sx = 2 * (w * x - y * z)
  sx = min(max(sx, -1), 1)
  local ex = asin(sx)
  local ey, ez
  if math.abs(sx) < 0.9999 then
    ey = atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y))
    ez = atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z))
  else
    ey = atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z))
    ez = 0
  end
  local function wrap(a) a = deg(a) % 360 if a < 0 then a = a + 360 end return a end
  return Vector3.New(wrap(ex), wrap(ey), wrap(ez))
end

Q.__mul = function(a, b)
  if b.w ~= nil then return mul(a, b) end
  -- rotate a vector: q * v * q^-1
  local p = mul(mul(a, new(b.x, b.y, b.z, 0)), Q.Inverse(a))
  return Vector3.New(p.x, p.y, p.z)
end
Q.__eq = function(a, b) return math.abs(Q.Dot(a, b)) > 1 - 1e-6 end
Q.__tostring = function(q) return string.format('(%.3f, %.3f, %.3f, %.3f)', q.x, q.y, q.z, q.w) end
