/*
 * Implements the engine's vector, quaternion, colour and matrix arithmetic as functions without
 * shared state. Degenerate input gets a fixed answer instead of a division by zero: tiny vectors
 * normalise to zero, while near-zero quaternions and singular matrices fall back to identity.
 * Rotations are built through AngleAxis or, in LookRotation, from matrix axes, and eulerAngles
 * reads the angles back out of matrix elements. Equality of vectors, quaternions and float colours
 * is tolerant, so it is not transitive.
 */
#include "engine/Math.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The tolerance is relative with an absolute floor: near 1 it is 1e-5, at 1000 it is 0.001. The
// floor decides up to a magnitude of 10.
bool Approximately(float a, float b) {
  return std::fabs(a - b) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}

// ---- Vector2 ----

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::normalized() const {
  float m = magnitude();
  return m > kEpsilon ? *this / m : zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Clamp01(t); }

bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 1e-9f; }

// ---- Vector3 ----

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }

// AngleAxis and LookRotation rely on the exact zero returned for a vector too short to have a
// direction.
Vector3 Vector3::normalized() const {
  float m = magnitude();
  return m > kEpsilon ? *this / m : zero();
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Clamp01(t); }

// Neither vector needs unit length. The clamp matters because rounding can push the cosine just
// past 1, where acos gives NaN.
float Vector3::Angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0;
  return std::acos(std::clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

// The limit is on the squared distance, so points closer than about 3.2e-5 are equal, whatever
// their magnitude.
bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-9f; }

// ---- Vector4 ----

float Vector4::magnitude() const { return std::sqrt(Dot(*this, *this)); }

bool operator==(Vector4 a, Vector4 b) {
  Vector4 d = a - b;
  return Vector4::Dot(d, d) < 1e-9f;
}

// ---- Quaternion ----

Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Expects a unit quaternion; nothing here divides by its length.
Vector3 operator*(Quaternion q, Vector3 v) {
  // v + 2w(u×v) + 2u×(u×v), u the vector part: no matrix needed.
  Vector3 u{q.x, q.y, q.z};
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

float Quaternion::Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Meant for unit quaternions; the tolerance lets rotations up to about 0.16 degrees apart count as
// equal.
bool operator==(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f; }  // q and -q agree

Quaternion Quaternion::Normalize(Quaternion q) {
  float m = std::sqrt(Dot(q, q));
  if (m < kEpsilon) return identity();
  return {q.x / m, q.y / m, q.z / m, q.w / m};
}

// A quaternion holds the half angle: 90 degrees about up gives (0, 0.7071, 0, 0.7071). The axis
// may have any length, but a near-zero one gives identity.
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0) return identity();
  float half = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// The rightmost factor acts first. eulerAngles takes apart exactly this order, so the two must
// change together.
Quaternion Quaternion::Euler(float x, float y, float z) {
  return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) * AngleAxis(z, Vector3::forward());
}

// Dividing by the squared length makes this right for non-unit quaternions too: w = 2 alone
// inverts to w = 0.5.
Quaternion Quaternion::Inverse(Quaternion q) {
  float n = Dot(q, q);
  if (n < 1e-12f) return identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

// The dot product is the cosine of half the angle, hence the doubling; its absolute value picks
// the shorter turn, so the result is 0 to 180. Near 1, acos magnifies rounding, so almost equal
// rotations are reported as exactly 0.
float Quaternion::Angle(Quaternion a, Quaternion b) {
  float d = std::min(std::fabs(Dot(Normalize(a), Normalize(b))), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Clamp01(t);
  float d = Dot(a, b);
  if (d < 0) {  // take the short way round
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float wa, wb;
  // Below about 1.8 degrees between the two, sin(theta) is too small to divide by well. Linear
  // weights are close enough there, since the result is normalised anyway.
  if (d > 0.9995f) {
    wa = 1 - t;
    wb = t;
  } else {
    float theta = std::acos(d);
    float s = std::sin(theta);
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

// Builds perpendicular right, up and forward axes. The given up is only a hint: the final one is
// recomputed from the other two.
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  if (r.sqrMagnitude() == 0) {  // up parallel to forward: any perpendicular will do
    // World up serves unless forward is itself nearly vertical; then world right does, so this
    // cross product cannot vanish.
    r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::right(), f).normalized();
  }
  Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix with columns r, u, f, turned into a quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch takes s as four times one quaternion component and divides by it, so the choice
  // aims for a large one. For identity the trace is 3, s is 4 and w is 1. With no positive trace,
  // the largest diagonal element picks x, y or z.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Normalize(q);
}

namespace {
// fmod keeps the sign, so -90 stays -90 and becomes 270 here.
float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // Values a hair under 360 come from rounding of 0.
  return d >= 360.0f - 1e-4f ? 0.0f : d;
}
}  // namespace

// x comes from asin, so it lies within 90 degrees of 0 before wrapping. The angles may differ from
// those given to Euler yet mean the same rotation: (100, 0, 0) returns as (80, 180, 180).
Vector3 Quaternion::eulerAngles() const {
  // R = Ry * Rx * Rz: m12 = -sin x, (m02, m22) give y, (m10, m11) give z.
  Quaternion q = Normalize(*this);
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float sx = std::clamp(-m12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Past about 89.7 degrees of pitch, cos x nears 0 and so do all four inputs of these atan2
  // calls, leaving y and z undetermined.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  } else {  // gimbal lock: put the whole turn into y
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float m20 = 2 * (q.x * q.z - q.w * q.y);
    // With z taken as 0, the first matrix column is (cos y, 0, -sin y).
    y = std::atan2(-m20, m00);
    z = 0;
  }
  return {WrapDegrees(x * kRad2Deg), WrapDegrees(y * kRad2Deg), WrapDegrees(z * kRad2Deg)};
}

// ---- colours ----

Color::Color(Color32 c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color Color::Lerp(Color a, Color b, float t) { return a + (b - a) * Clamp01(t); }

// The tolerance is far below one 8-bit step (about 0.0039), so colours made from different bytes
// stay unequal.
bool operator==(Color a, Color b) {
  return std::fabs(a.r - b.r) < 1e-5f && std::fabs(a.g - b.g) < 1e-5f && std::fabs(a.b - b.b) < 1e-5f &&
         std::fabs(a.a - b.a) < 1e-5f;
}

namespace {
// Rounds half away from zero like lround: for 0..255 the fraction left by truncation is exact.
[[maybe_unused]] std::uint8_t ToByte(float v) {
  const float x = Clamp01(v) * 255.0f;
  if (!(x >= 0)) return static_cast<std::uint8_t>(std::lround(x));  // NaN
  // For 0.5, x is 127.5: whole is 127, the fraction is 0.5, and the result is 128.
  const int whole = static_cast<int>(x);
  return static_cast<std::uint8_t>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}
}  // namespace

Color32::Color32(Color c) {
  static_assert(sizeof(Color32) == sizeof(std::uint32_t) && sizeof(Color) == 4 * sizeof(float));
  std::uint32_t packed;
#if defined(__SSE2__)
  // The four at once, as ToByte does each: a NaN clamps to 0 (lround's answer for it too).
  __m128 v = _mm_set_ps(c.a, c.b, c.g, c.r);  // from the registers it came in, not through memory
  // Operand order matters: _mm_max_ps returns its second operand when either is NaN, which is what
  // turns NaN into 0.
  v = _mm_mul_ps(_mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f)), _mm_set1_ps(255.0f));
  __m128i whole = _mm_cvttps_epi32(v);
  const __m128 up = _mm_cmpge_ps(_mm_sub_ps(v, _mm_cvtepi32_ps(whole)), _mm_set1_ps(0.5f));
  // A true comparison is all ones, or -1 as an integer, so subtracting it adds 1.
  whole = _mm_sub_epi32(whole, _mm_castps_si128(up));
  // Narrows 32 to 16 to 8 bits. The values are already 0 to 255, so saturation changes nothing,
  // and r ends in the lowest byte.
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(whole, whole), _mm_setzero_si128());
  packed = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
#else
  // One store of all four bytes in memory order: a caller reading the colour back whole is
  // not held up.
  const std::uint32_t first = ToByte(c.r), second = ToByte(c.g), third = ToByte(c.b), fourth = ToByte(c.a);
  // Either way r lands at the lowest address, matching the member order.
  packed = std::endian::native == std::endian::little ? first | second << 8 | third << 16 | fourth << 24
                                                      : fourth | third << 8 | second << 16 | first << 24;
#endif
  std::memcpy(static_cast<void*>(this), &packed, sizeof packed);
}

// ---- Matrix4x4 ----

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a(row, k) * b(k, col);
      r(row, col) = s;
    }
  return r;
}

// The first three columns are the scaled axes after rotation and the last is the position, so a
// point is scaled, rotated, then moved.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  Vector3 cx = q * Vector3{s.x, 0, 0}, cy = q * Vector3{0, s.y, 0}, cz = q * Vector3{0, 0, s.z};
  Matrix4x4 m;
  m.m[0][0] = cx.x; m.m[0][1] = cx.y; m.m[0][2] = cx.z; m.m[0][3] = 0;
  m.m[1][0] = cy.x; m.m[1][1] = cy.y; m.m[1][2] = cy.z; m.m[1][3] = 0;
  m.m[2][0] = cz.x; m.m[2][1] = cz.y; m.m[2][2] = cz.z; m.m[2][3] = 0;
  m.m[3][0] = t.x;  m.m[3][1] = t.y;  m.m[3][2] = t.z;  m.m[3][3] = 1;
  return m;
}

// Ignores the bottom row and does no perspective divide.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out the translation column, as directions do not move; scale still applies.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

// Callers that must tell a singular matrix from a true identity need TryInverse.
Matrix4x4 Matrix4x4::inverse() const {
  Matrix4x4 out;
  return TryInverse(out) ? out : identity();
}

// Works in double on a local copy and writes result only at the end, so result may be this very
// matrix. A TRS with a zero scale on one axis is singular and gives false.
bool Matrix4x4::TryInverse(Matrix4x4& result) const {
  // Gauss-Jordan on [A | I] with partial pivoting.
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c) a[r][c] = c < 4 ? (*this)(r, c) : (c - 4 == r ? 1.0 : 0.0);
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    // Written as a negated >= so that a NaN pivot also counts as singular.
    if (!(std::fabs(a[pivot][col]) >= 1e-12)) return false;
    if (pivot != col)
      for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
    double inv = 1.0 / a[col][col];
    for (int c = 0; c < 8; ++c) a[col][c] *= inv;
    // Clears this column in every other row. After four rounds the left half is the identity and
    // the right half the inverse.
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      double f = a[r][col];
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) result(r, c) = static_cast<float>(a[r][c + 4]);
  return true;
}

}  // namespace engine
