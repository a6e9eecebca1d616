/*
 * Sets a triangle up once in fixed point, finds the covered columns of each row by integer
 * division on its edges, then shades each span by stepping linear planes.
 * PreparedTriangle::Prepare has to return true before Draw or MergeRectangle reads the fields it
 * fills. Draw needs the surface and state used for the set-up, because it reads the buffers,
 * texture, tint and test settings again. The caller's band limits rows in Draw and not in Prepare,
 * so where a draw is split into bands has no effect on the values a pixel gets. Clear and
 * PopStencil apply the same half-open band to the same buffers.
 */
#include "engine/render/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/CpuFeatures.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace engine::render {

namespace {

constexpr int kSubBits = 8;  // vertex precision: 1/256 pixel
constexpr std::int64_t kSub = std::int64_t{1} << kSubBits;
// Offset of a pixel's centre in snapped units: pixel 2 has its centre at 2 * 256 + 128 = 640.
constexpr std::int64_t kHalf = kSub / 2;
// Beyond a million pixels a coordinate is a fault, not geometry: the triangle is dropped
// rather than risking overflow in the edge functions (products stay below 2^60).
constexpr double kMaxCoord = 1 << 20;
constexpr int kUvBits = 24;      // texel coordinates, fixed point
constexpr int kColourBits = 16;  // interpolated vertex colours
constexpr int kDepthBits = 24;   // interpolated depth
// Largest stored depth, 2^24 - 1. A depth of exactly 1.0 is 2^24 in kDepthBits, one more than
// this, which is why DrawSpan clamps.
constexpr std::uint32_t kFarDepth = 0xFFFFFFu;

// Checks the range before converting, since llrint has no usable result for NaN or a value too
// large for its type. On false, out is not written. 10.3 becomes 2636.8 and snaps to 2637.
bool Snap(float f, std::int64_t& out) {
  if (!std::isfinite(f) || std::fabs(double(f)) > kMaxCoord) return false;
  out = std::llrint(double(f) * double(kSub));
  return true;
}

// C++ division truncates towards zero, which is one too high for a negative inexact quotient: -5 /
// 4 gives -1, corrected here to -2, while -8 / 4 stays -2.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  const std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Here the positive inexact quotient is the one to correct: 5 / 4 gives 1 and becomes 2, while -5
// / 4 already truncates up to -1.
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {  // b > 0
  const std::int64_t q = a / b;
  return (a % b != 0 && a > 0) ? q + 1 : q;
}

// Multiplies out from the base rather than adding up row by row, so the start of a span does not
// depend on which rows were drawn before it.
inline std::int64_t At(const Plane& p, int x, int y, int bx, int by) {
  return p.base + (x - bx) * p.dx + (y - by) * p.dy;
}

// The plane through three vertex values f over snapped vertices X, Y (twice the area
// area2), based at pixel (bx, by), with `bits` fractional bits.
Plane MakePlane(const std::int64_t X[3], const std::int64_t Y[3], double area2, int bx, int by, const double f[3],
                int bits) {
  const double scale = double(std::int64_t{1} << bits);
  const double d10 = f[1] - f[0], d20 = f[2] - f[0];
  // ex and ey are the change in f per snapped unit, solved from the two edges leaving vertex 0.
  // With vertices (0,0), (10,0), (0,10) in pixels and f = 0, 10, 0, ex is 10 * 2560 / 6553600 =
  // 1/256, so dx comes out as exactly 1.0 per pixel. area2 must not be zero.
  const double ex = (d10 * double(Y[2] - Y[0]) - d20 * double(Y[1] - Y[0])) / area2;
  const double ey = (d20 * double(X[1] - X[0]) - d10 * double(X[2] - X[0])) / area2;
  // Distance from vertex 0 to the centre, not the corner, of the base pixel. In the example above
  // this is 128 units, giving a base value of 0.5.
  const double cx = double(std::int64_t{bx} * kSub + kHalf - X[0]);
  const double cy = double(std::int64_t{by} * kSub + kHalf - Y[0]);
  Plane p;
  p.base = std::llrint((f[0] + ex * cx + ey * cy) * scale);
  p.dx = std::llrint(ex * double(kSub) * scale);
  p.dy = std::llrint(ey * double(kSub) * scale);
  return p;
}

// n must be positive. With n = 4, index -1 becomes 3 when repeating and 0 when clamping; the added
// n is needed because % keeps the sign of a negative i.
inline int Wrap(int i, int n, bool repeat) {
  if (repeat) {
    i %= n;
    return i < 0 ? i + n : i;
  }
  return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

// Does no bounds check: x and y must already have been through Wrap or an equivalent test.
inline Color32 Texel(const TextureView& t, int x, int y) {
  const std::uint8_t* p = t.data + (std::size_t(y) * std::size_t(t.width) + std::size_t(x)) * std::size_t(t.bytesPerPixel);
  return {p[0], p[1], p[2], t.bytesPerPixel == 4 ? p[3] : std::uint8_t{255}};
}

// u, v: texel coordinates in kUvBits fixed point.
inline Color32 Sample(const TextureView& t, std::int64_t u, std::int64_t v) {
  if (!t.data) return {255, 255, 255, 255};
  if (!t.bilinear) {
    return Texel(t, Wrap(int(u >> kUvBits), t.width, t.repeat), Wrap(int(v >> kUvBits), t.height, t.repeat));
  }
  // Texel centres lie at half-integers, so half a texel is taken off to find the left and lower
  // neighbour. u = 2.75 becomes 2.25: texel 2 weighs 192/256 and texel 3 weighs 64/256. At u = 2.5
  // the fraction is 0 and texel 2 is returned unchanged, the same as point sampling. The right
  // shifts round down for negative coordinates as well.
  const std::int64_t uh = u - (std::int64_t{1} << (kUvBits - 1)), vh = v - (std::int64_t{1} << (kUvBits - 1));
  const int ix = int(uh >> kUvBits), iy = int(vh >> kUvBits);
  const unsigned fx = unsigned(uh >> (kUvBits - 8)) & 255u, fy = unsigned(vh >> (kUvBits - 8)) & 255u;
  const int x0 = Wrap(ix, t.width, t.repeat), x1 = Wrap(ix + 1, t.width, t.repeat);
  const int y0 = Wrap(iy, t.height, t.repeat), y1 = Wrap(iy + 1, t.height, t.repeat);
  const Color32 c00 = Texel(t, x0, y0), c10 = Texel(t, x1, y0), c01 = Texel(t, x0, y1), c11 = Texel(t, x1, y1);
  // The four weights add up to 65536, so equal texels mix to themselves and the rounded sum cannot
  // exceed 255 after the shift.
  const unsigned w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy, w11 = fx * fy;
  auto mix = [&](std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    return std::uint8_t((a * w00 + b * w10 + c * w01 + d * w11 + 32768u) >> 16);
  };
  return {mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
          mix(c00.a, c10.a, c01.a, c11.a)};
}

inline Color32 Modulate(Color32 t, Color32 m) {
  return {Mul255(t.r, m.r), Mul255(t.g, m.g), Mul255(t.b, m.b), Mul255(t.a, m.a)};
}

// Replaces the division by two shifts: 127 gives 255 >> 8 = 0, 128 gives 257 >> 8 = 1, and 65025
// gives 65407 >> 8 = 255.
inline std::uint8_t Div255(unsigned x) {  // round(x / 255), x <= 255·255
  x += 128u;
  return std::uint8_t((x + (x >> 8)) >> 8);
}

inline Color32 BlendPixel(Color32 s, Color32 d) {
  const unsigned sa = s.a;
  if (sa == 255) return s;
  const unsigned da = d.a;
  if (sa == 0) return d;
  const unsigned inv = 255 - sa;
  if (da == 255) {
    return {Div255(s.r * sa + d.r * inv), Div255(s.g * sa + d.g * inv), Div255(s.b * sa + d.b * inv), 255};
  }
  // A is the result's alpha times 255, and ws and wd are the shares of source and destination in
  // it. Red at alpha 128 over blue at alpha 128 gives A = 32640 + 16256 = 48896, hence red 170,
  // blue 85 and alpha 192.
  const unsigned A = sa * 255 + da * inv;  // > 0 since sa > 0
  const unsigned ws = sa * 255, wd = da * inv;
  auto ch = [&](unsigned sc, unsigned dc) {
    // Adding A before dividing by 2A rounds to the nearest value, with halves going up.
    const unsigned long long n = 2ull * (sc * ws + dc * wd) + A;
    return std::uint8_t(n / (2ull * A));
  };
  return {ch(s.r, d.r), ch(s.g, d.g), ch(s.b, d.b), Div255(A)};
}

#if defined(__x86_64__) && defined(__GNUC__)
// BlendRunOpaque's four-pixel step eight pixels at a time, on processors with AVX2 (the
// same integer operations in wider registers). Returns the pixels done, a multiple of 8.
#define HALL_AVX2 __attribute__((target("avx2"), always_inline)) inline
HALL_AVX2 __m256i Div255x16(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}
// Each 128-bit half holds two pixels widened to 16 bits, and the shuffles copy a pixel's alpha
// over its four lanes. s * a + t * (255 - a) is at most 65025, so the unsigned lanes do not
// overflow. The alpha lane goes through the colour formula too and is not a blended alpha, so the
// caller must OR 255 over it.
HALL_AVX2 __m256i Blend4x2(__m256i s, __m256i t, __m256i tint, bool white) {  // 16-bit lanes
  if (!white) s = Div255x16(_mm256_mullo_epi16(s, tint));
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  return Div255x16(
      _mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(t, _mm256_sub_epi16(_mm256_set1_epi16(255), a))));
}
#undef HALL_AVX2

// Compiled for AVX2 whatever the rest of the build targets, so it may be called only after HasAvx2
// has returned true.
__attribute__((target("avx2"))) int BlendRunOpaque8(std::uint8_t* d, const std::uint8_t* src, int n, Color32 m,
                                                    bool white) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i tint = _mm256_setr_epi16(m.r, m.g, m.b, m.a, m.r, m.g, m.b, m.a, m.r, m.g, m.b, m.a, m.r, m.g, m.b, m.a);
  const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8, d += 32, src += 32) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    // The shortcuts hold only without a tint: a tint could change the colour of opaque texels or
    // lower their alpha, so they could not be stored as they stand.
    if (white) {
      const __m256i alpha = _mm256_and_si256(s, opaque);
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, opaque)) == -1) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), s);
        continue;
      }
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) continue;
    }
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    // Unpack and pack both work within each 128-bit half: lo takes pixels 0, 1, 4, 5 and hi takes
    // 2, 3, 6, 7, and packing puts them back in the order 0 to 7.
    const __m256i lo = Blend4x2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(t, zero), tint, white);
    const __m256i hi = Blend4x2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(t, zero), tint, white);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaque));
  }
  return i;
}

using engine::cpu::HasAvx2;
#endif

// Source-over of a run of RGBA texels, each times `m`, onto opaque pixels: BlendPixel with
// da = 255. Eight or four pixels at a time in 16-bit lanes where AVX2 or SSE2 is there (the
// same integer operations, so the same bytes), one at a time for the rest.
void BlendRunOpaque(Color32* dst, const std::uint8_t* src, int n, Color32 m) {
  // Addresses pixels as bytes, so Color32 has to be four bytes in the order r, g, b, a. i, d and
  // src advance together and each loop resumes where the one before stopped: with AVX2, a run of
  // 15 is done as 8, then 4, then 3 single pixels.
  std::uint8_t* d = reinterpret_cast<std::uint8_t*>(dst);
  // Leaving the multiplication out for white changes no byte, because Mul255(a, 255) is exactly a.
  const bool white = m == Color32{255, 255, 255, 255};
  int i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  if (n >= 8 && HasAvx2()) {
    i = BlendRunOpaque8(d, src, n, m, white);
    d += std::size_t(i) * 4;
    src += std::size_t(i) * 4;
  }
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128), c255 = _mm_set1_epi16(255);
  const __m128i tint = _mm_setr_epi16(m.r, m.g, m.b, m.a, m.r, m.g, m.b, m.a);
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  // round(x / 255) for x <= 255·255, as Div255: with t = x + 128 < 2^16,
  // (t + ⌊t / 256⌋) >> 8 is (t · 257) >> 16.
  const __m128i c257 = _mm_set1_epi16(257);
  const auto div255 = [&c128, &c257](__m128i x) { return _mm_mulhi_epu16(_mm_add_epi16(x, c128), c257); };
  const auto blend = [&](__m128i s, __m128i t) {  // two pixels of source and destination
    if (!white) s = div255(_mm_mullo_epi16(s, tint));
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    return div255(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(t, _mm_sub_epi16(c255, a))));
  };
  for (; i + 4 <= n; i += 4, d += 16, src += 16) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    if (white) {
      // Four opaque texels are the result as they stand, four clear ones leave the pixels:
      // what the blend gives for alphas 255 and 0.
      const int am = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), opaque));
      if (am == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), s);
        continue;
      }
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), zero)) == 0xFFFF) continue;
    }
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i lo = blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(t, zero));
    const __m128i hi = blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(t, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
  }
#endif
  for (; i < n; ++i, d += 4, src += 4) {
    unsigned r = src[0], g = src[1], b = src[2], a = src[3];
    if (!white) {
      r = Mul255(r, m.r);
      g = Mul255(g, m.g);
      b = Mul255(b, m.b);
      a = Mul255(a, m.a);
    }
    const unsigned inv = 255 - a;
    d[0] = Div255(r * a + d[0] * inv);
    d[1] = Div255(g * a + d[1] * inv);
    d[2] = Div255(b * a + d[2] * inv);
    d[3] = 255;
  }
}

// Rounds to nearest and then clamps, because rounded plane steps can carry a value slightly
// outside 0..255. Without the clamp a 256 would turn into 0 in eight bits.
std::uint8_t ClampColour(std::int64_t c) {
  const std::int64_t v = (c + (std::int64_t{1} << (kColourBits - 1))) >> kColourBits;
  return std::uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
}

}  // namespace

// Disjoint inputs are not normalised: [0, 10) and [20, 30) give x0 = 20, x1 = 10. Callers have to
// test empty() or use loops that run zero times for such a range.
PixelRect PixelRect::Intersect(const PixelRect& a, const PixelRect& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Color32 Blend(Color32 src, Color32 dst) { return BlendPixel(src, dst); }

// Fields are written as the checks go along, so after false they are partly set and must not be
// drawn. A call that returns true has set every field, which lets an object be prepared again for
// another triangle.
bool PreparedTriangle::Prepare(const Surface& surface, const DrawState& state, const RasterVertex& va,
                               const RasterVertex& vb, const RasterVertex& vc) {
  rect = false;
  if (!surface.pixels || surface.width <= 0 || surface.height <= 0) return false;
  const TextureView& tex = state.texture;
  if (tex.data && (tex.width <= 0 || tex.height <= 0)) return false;
  const RasterVertex* v[3] = {&va, &vb, &vc};
  for (int i = 0; i < 3; ++i)
    if (!Snap(v[i]->x, X[i]) || !Snap(v[i]->y, Y[i])) return false;
  std::int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
  // Besides covering no pixel, a zero area would be a zero divisor in MakePlane.
  if (area == 0) return false;
  if (area < 0) {  // both windings draw; set up counter-clockwise
    // Position and attributes must be swapped together, as the planes pair v[i] with X[i] and
    // Y[i]. Vertex 0 stays in place, so the colour used for flat does not depend on the winding.
    std::swap(v[1], v[2]);
    std::swap(X[1], X[2]);
    std::swap(Y[1], Y[2]);
    area = -area;
  }
  const double area2 = double(area);

  // The clip, not a band, bounds the rows and places the planes' base: every band then steps
  // the same values.
  const PixelRect clip = PixelRect::Intersect(surface.bounds(), state.clip);
  if (clip.empty()) return false;
  const std::int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
  const std::int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
  // Rows and columns whose centres fall within the bounding box.
  const std::int64_t rLo = std::max<std::int64_t>(clip.y0, CeilDiv(minY - kHalf, kSub));
  // A box from y = 2.5 (640) to 6.25 (1600) yields rows ceil(512 / 256) = 2 to floor(1472 / 256) =
  // 5, whose centres run from 2.5 to 5.5. A box lying between two centres gives a low bound above
  // the high one and is rejected below.
  const std::int64_t rHi = std::min<std::int64_t>(clip.y1 - 1, FloorDiv(maxY - kHalf, kSub));
  const std::int64_t cLo = std::max<std::int64_t>(clip.x0, CeilDiv(minX - kHalf, kSub));
  const std::int64_t cHi = std::min<std::int64_t>(clip.x1 - 1, FloorDiv(maxX - kHalf, kSub));
  if (rLo > rHi || cLo > cHi) return false;
  // The base is the first pixel of the clipped bounding box, so both halves of an axis-aligned
  // quad get the same base and their planes can be compared in MergeRectangle.
  bx = int(cLo);
  by = int(rLo);
  rowLo = int(rLo);
  rowHi = int(rHi);

  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    e[i].dx = X[j] - X[i];
    e[i].dy = Y[j] - Y[i];
    e[i].ax = X[i];
    e[i].ay = Y[i];
    // Counter-clockwise with y up, a left edge runs downwards and a top edge runs to the left.
    // Edge values are integers, so the bias of -1 turns the test "at least 0" into "above 0" for
    // the other edges, which keeps centres lying exactly on them out.
    const bool topLeft = e[i].dy < 0 || (e[i].dy == 0 && e[i].dx < 0);
    e[i].bias = topLeft ? 0 : -1;
  }

  // Attribute planes.
  persp = state.perspective;
  double q[3] = {1, 1, 1};
  if (persp) {
    double qmax = 0;
    for (int i = 0; i < 3; ++i) {
      // Written as !(w > 0) so that NaN is refused along with zero and negative values.
      if (!(v[i]->w > 0) || !std::isfinite(v[i]->w)) return false;
      q[i] = 1.0 / double(v[i]->w);
      qmax = std::max(qmax, q[i]);
    }
    for (double& x : q) x /= qmax;  // the largest is 1: precision where it matters
  }
  const double tw = tex.data ? double(tex.width) : 1.0, th = tex.data ? double(tex.height) : 1.0;
  double fu[3], fv[3], fq[3];
  for (int i = 0; i < 3; ++i) {
    const double u = double(v[i]->u) * tw, vv = double(v[i]->v) * th;
    // Keeps a vertex's fixed-point value near 2^54 at most, and its whole texel index within int.
    // The check runs for untextured draws as well, so a non-finite UV drops those triangles too.
    if (!std::isfinite(u) || !std::isfinite(vv) || std::fabs(u) > 1e9 || std::fabs(vv) > 1e9) return false;
    fu[i] = u * q[i];
    fv[i] = vv * q[i];
    fq[i] = q[i];
  }
  textured = tex.data != nullptr;
  // Unused planes are zeroed because MergeRectangle compares all of them; leftovers from an
  // earlier Prepare would make matching triangles look different.
  pu = pv = pq = pz = Plane{};
  if (textured) {
    pu = MakePlane(X, Y, area2, bx, by, fu, kUvBits);
    pv = MakePlane(X, Y, area2, bx, by, fv, kUvBits);
    // u and v were multiplied by q above because u * q, v * q and q are linear in screen space
    // while u itself is not. DrawSpan undoes these 30 fractional bits when it divides.
    if (persp) pq = MakePlane(X, Y, area2, bx, by, fq, 30);
  }
  gouraud = !(v[0]->color == v[1]->color && v[0]->color == v[2]->color);
  for (Plane& p : pc) p = Plane{};
  if (gouraud) {
    for (int ch = 0; ch < 4; ++ch) {
      double f[3];
      for (int i = 0; i < 3; ++i) {
        const Color32 c = v[i]->color;
        f[i] = ch == 0 ? c.r : ch == 1 ? c.g : ch == 2 ? c.b : c.a;
      }
      pc[ch] = MakePlane(X, Y, area2, bx, by, f, kColourBits);
    }
  }
  flat = Modulate(v[0]->color, state.tint);
  needDepth = surface.depth && (state.depthTest || state.depthWrite);
  if (needDepth) {
    double f[3];
    for (int i = 0; i < 3; ++i) f[i] = std::clamp(double(v[i]->z), 0.0, 1.0);
    pz = MakePlane(X, Y, area2, bx, by, f, kDepthBits);
  }
  stencilTest = surface.stencil && state.stencilRef > 0;
  stencilWrite = surface.stencil && state.stencilWrite >= 0;
  // Holds when a pixel needs no test, no division and no write but colour. colorWrite belongs in
  // the condition because that path of DrawSpan writes colour without asking.
  simple = !persp && !gouraud && !needDepth && !stencilTest && !stencilWrite && state.colorWrite;
  // Texel centres on pixel centres, one texel per pixel: point and bilinear both read the
  // texel itself, so rows can be taken whole.
  constexpr std::int64_t kTexel = std::int64_t{1} << kUvBits, kHalfTexel = kTexel / 2;
  // Equality is exact: a scaled, mirrored or rotated image, or one shifted by a fraction of a
  // pixel, fails it and is sampled pixel by pixel. The third plane example above, read as u,
  // passes with dx = 2^24 and a base fraction of 2^23.
  copyRows = simple && textured && tex.bytesPerPixel == 4 && pu.dx == kTexel && pu.dy == 0 && pv.dx == 0 &&
             pv.dy == kTexel && (pu.base & (kTexel - 1)) == kHalfTexel && (pv.base & (kTexel - 1)) == kHalfTexel;

  // A vertical edge bounds every row alike: narrow the columns once and drop it from the rows.
  std::int64_t lo = cLo, hi = cHi;
  for (int i = 0; i < 3; ++i) {
    rowEdge[i] = true;
    const Edge& ed = e[i];
    if (ed.dx != 0 || ed.dy == 0) continue;
    // A centre x * 256 + 128 is inside when A * centre + K >= 0, that is x * 256 * A >= R; a
    // negative A turns this into an upper bound, with both signs flipped to keep the divisor
    // positive. A left edge at 640 with dy = -256 gives R = 131072 and lo = 2, so the centre on it
    // is drawn. A right edge at 640 with dy = 256 gives -R = 131071 and hi = 1, so column 2 is
    // left to the neighbour.
    const std::int64_t A = -ed.dy, R = -(ed.dy * ed.ax + ed.bias) - kHalf * A;
    if (A > 0)
      lo = std::max(lo, CeilDiv(R, kSub * A));
    else
      hi = std::min(hi, FloorDiv(-R, -kSub * A));
    rowEdge[i] = false;
  }
  if (lo > hi) return false;
  spanLo = int(lo);
  spanHi = int(hi);
  return true;
}

// Both triangles must have been prepared for the same surface and state, as the texture and test
// settings are not compared. After true, draw this triangle alone: drawing the other as well would
// blend its pixels twice.
bool PreparedTriangle::MergeRectangle(const PreparedTriangle& o) {
  // A merged rectangle still holds the corners of its first triangle in X and Y, so it cannot be
  // matched again.
  if (rect || o.rect) return false;
  // The same planes from the same base: each pixel gets the values either triangle gives it.
  if (bx != o.bx || by != o.by || pu != o.pu || pv != o.pv || pq != o.pq || pz != o.pz || flat != o.flat ||
      textured != o.textured || persp != o.persp || gouraud != o.gouraud || needDepth != o.needDepth ||
      stencilTest != o.stencilTest || stencilWrite != o.stencilWrite || copyRows != o.copyRows)
    return false;
  for (int ch = 0; ch < 4; ++ch)
    if (pc[ch] != o.pc[ch]) return false;
  const std::int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
  const std::int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
  // Each triangle holds three corners of that box, and the corners they leave out are opposite:
  // they share the diagonal and tile the box.
  auto missing = [&](const PreparedTriangle& t, std::int64_t& mx, std::int64_t& my) {
    bool seen[4] = {false, false, false, false};
    for (int i = 0; i < 3; ++i) {
      const bool left = t.X[i] == minX, bottom = t.Y[i] == minY;
      if (!left && t.X[i] != maxX) return false;
      if (!bottom && t.Y[i] != maxY) return false;
      // Bit 0 of the index means right and bit 1 means top. Corners (0,0), (10,0), (0,10) set 0, 1
      // and 2, leaving k = 3, the corner (10,10).
      seen[(left ? 0 : 1) + (bottom ? 0 : 2)] = true;
    }
    int n = 0, k = 0;
    for (int i = 0; i < 4; ++i)
      if (!seen[i]) ++n, k = i;
    if (n != 1) return false;
    mx = (k & 1) ? maxX : minX;
    my = (k & 2) ? maxY : minY;
    return true;
  };
  std::int64_t ax = 0, ay = 0, bxm = 0, bym = 0;
  // Omitted corners that agree in x or y would mean triangles that overlap instead of tiling the
  // box.
  if (minX == maxX || minY == maxY || !missing(*this, ax, ay) || !missing(o, bxm, bym) || ax == bxm || ay == bym)
    return false;
  // The rectangle's pixels by the fill rule: centres in [minX, maxX) × (minY, maxY]. Its
  // bounding box is each triangle's, so the clipped rows and columns start where theirs do.
  const int r0 = int(std::max<std::int64_t>(rowLo, FloorDiv(minY - kHalf, kSub) + 1));
  // For a box from 2.5 to 6.5 both ways, the rows are 3 to 6 and the columns 2 to 5: the top and
  // left borders are kept, the bottom and right ones are not.
  const int r1 = int(std::min<std::int64_t>(rowHi, FloorDiv(maxY - kHalf, kSub)));
  // The inner min and the max on the next line take the wider of the two spans, since Prepare may
  // have narrowed just one triangle by a vertical edge.
  const int c0 = std::max(std::min(spanLo, o.spanLo), int(std::clamp<std::int64_t>(CeilDiv(minX - kHalf, kSub), INT32_MIN, INT32_MAX)));
  const int c1 = std::min(std::max(spanHi, o.spanHi), int(std::clamp<std::int64_t>(CeilDiv(maxX - kHalf, kSub) - 1, INT32_MIN, INT32_MAX)));
  rect = true;
  rowLo = r0;
  rowHi = r1;
  spanLo = c0;
  spanHi = c1;
  return true;
}

namespace {

// The pixels [x0, x1) of row y, with the triangle's planes.
void DrawSpan(const Surface& surface, const DrawState& state, const PreparedTriangle& t, int y, int x0, int x1) {
  const TextureView& tex = state.texture;
  const int W = surface.width;
  Color32* dst = surface.pixels + std::size_t(y) * std::size_t(W);
  std::int64_t u = 0, vv = 0, du = 0, dv = 0;
  if (t.textured) {
    u = At(t.pu, x0, y, t.bx, t.by);
    vv = At(t.pv, x0, y, t.bx, t.by);
    du = t.pu.dx;
    dv = t.pv.dx;
  }
  const Color32 flat = t.flat;
  if (t.simple) {
    if (t.copyRows) {
      // Texels one to one: a run of the texture's row, when the whole run lies inside it.
      const std::int64_t ix = u >> kUvBits, iy = vv >> kUvBits;
      // A run that leaves the texture needs wrapping or clamping for each texel, so it falls
      // through to Sample: 10 pixels from texel 60 of a 64-wide row would end at 70.
      if (ix >= 0 && iy >= 0 && iy < tex.height && ix + (x1 - x0) <= tex.width) {
        const std::uint8_t* src = tex.data + (std::size_t(iy) * std::size_t(tex.width) + std::size_t(ix)) * 4;
        // BlendRunOpaque takes the destination alpha as 255, so other surfaces go through
        // BlendPixel, which reads it.
        if (surface.opaque)
          BlendRunOpaque(dst + x0, src, x1 - x0, flat);
        else
          for (int x = x0; x < x1; ++x, src += 4)
            dst[x] = BlendPixel(Modulate(Color32{src[0], src[1], src[2], src[3]}, flat), dst[x]);
        return;
      }
    }
    if (!t.textured) {
      for (int x = x0; x < x1; ++x) dst[x] = BlendPixel(flat, dst[x]);
    } else {
      for (int x = x0; x < x1; ++x, u += du, vv += dv) dst[x] = BlendPixel(Modulate(Sample(tex, u, vv), flat), dst[x]);
    }
    return;
  }
  const bool persp = t.persp, textured = t.textured, needDepth = t.needDepth, gouraud = t.gouraud;
  const bool stencilTest = t.stencilTest, stencilWrite = t.stencilWrite;
  std::int64_t qq = persp && textured ? At(t.pq, x0, y, t.bx, t.by) : 0;
  std::int64_t z = needDepth ? At(t.pz, x0, y, t.bx, t.by) : 0;
  std::int64_t c[4] = {0, 0, 0, 0};
  if (gouraud)
    for (int ch = 0; ch < 4; ++ch) c[ch] = At(t.pc[ch], x0, y, t.bx, t.by);
  std::uint8_t* sten = surface.stencil ? surface.stencil + std::size_t(y) * std::size_t(W) : nullptr;
  std::uint32_t* depth = surface.depth ? surface.depth + std::size_t(y) * std::size_t(W) : nullptr;
  for (int x = x0; x < x1; ++x) {
    // The current values are copied and the planes stepped before any test, so a continue below
    // skips a pixel without putting the rest of the span out of step.
    const std::int64_t cu = u, cv = vv, cq = qq, cz = z;
    const std::int64_t c0 = c[0], c1 = c[1], c2 = c[2], c3 = c[3];
    u += du;
    vv += dv;
    if (persp && textured) qq += t.pq.dx;
    if (needDepth) z += t.pz.dx;
    if (gouraud)
      for (int ch = 0; ch < 4; ++ch) c[ch] += t.pc[ch].dx;
    if (stencilTest && sten[x] < state.stencilRef) continue;
    std::uint32_t zv = 0;
    if (needDepth) {
      // The far end, 2^24, clamps to the value Clear stores. The test below rejects only greater
      // depths, so geometry at the far limit still draws over a cleared buffer.
      zv = std::uint32_t(std::clamp<std::int64_t>(cz, 0, kFarDepth));
      if (state.depthTest && zv > depth[x]) continue;
    }
    Color32 texel{255, 255, 255, 255};
    if (textured) {
      if (persp) {
        // q is a divisor, so a value of zero or less cannot give a texel; the pixel is skipped
        // before any buffer is written.
        if (cq <= 0) continue;
        const double inv = 1.0 / double(cq);
        // cu is u * q * 2^24 and cq is q * 2^30, so the factor 2^30 restores u in kUvBits. For u =
        // 3 and q = 0.5, 1.5 * 2^24 / 2^29 * 2^30 is 3 * 2^24.
        texel = Sample(tex, std::llrint(double(cu) * inv * double(std::int64_t{1} << 30)),
                       std::llrint(double(cv) * inv * double(std::int64_t{1} << 30)));
      } else {
        texel = Sample(tex, cu, cv);
      }
    }
    const Color32 m =
        gouraud ? Modulate(Color32{ClampColour(c0), ClampColour(c1), ClampColour(c2), ClampColour(c3)}, state.tint)
                : flat;
    const Color32 out = Modulate(texel, m);
    // Does not depend on colorWrite, so a mask can be drawn without showing. Pixels of alpha 0
    // write neither stencil nor depth, so a texture's clear parts stay out of the mask.
    if (stencilWrite && out.a > 0) sten[x] = std::uint8_t(state.stencilWrite);
    if (state.colorWrite) dst[x] = BlendPixel(out, dst[x]);
    if (needDepth && state.depthWrite && out.a > 0) depth[x] = zv;
  }
}

}  // namespace

void PreparedTriangle::Draw(const Surface& surface, const DrawState& state, int rowBegin, int rowEnd) const {
  // rowHi is inclusive and rowEnd exclusive, hence the - 1.
  const int r0 = std::max(rowLo, rowBegin), r1 = std::min(rowHi, rowEnd - 1);
  if (rect) {
    if (spanLo > spanHi) return;
    for (int y = r0; y <= r1; ++y) DrawSpan(surface, state, *this, y, spanLo, spanHi + 1);
    return;
  }
  for (int row = r0; row <= r1; ++row) {
    const std::int64_t py = std::int64_t{row} * kSub + kHalf;
    std::int64_t lo = spanLo, hi = spanHi;
    for (int i = 0; i < 3; ++i) {
      if (!rowEdge[i]) continue;
      const Edge& ed = e[i];
      const std::int64_t A = -ed.dy;
      // The same inequality as for vertical edges in Prepare, with K now depending on the row. For
      // the edge from (10,0) to (0,10) and row 3, K = 4259839 and -R = 3932159; divided by 655360
      // that gives hi = 5. Column 6 has its centre exactly on the edge and is left out.
      const std::int64_t K = ed.dx * (py - ed.ay) + ed.dy * ed.ax + ed.bias;
      const std::int64_t R = -K - kHalf * A;
      if (A > 0) {
        lo = std::max(lo, CeilDiv(R, kSub * A));
      } else if (A < 0) {
        hi = std::min(hi, FloorDiv(-R, -kSub * A));
      } else if (K < 0) {
        // A horizontal edge has no x term, so the sign of K decides the whole row. A centre
        // exactly on a bottom edge gives K = -1 and empties the span; on a top edge K is 0 and the
        // row stays.
        lo = hi + 1;
      }
      if (lo > hi) break;
    }
    if (lo > hi) continue;
    DrawSpan(surface, state, *this, row, int(lo), int(hi) + 1);
  }
}

void DrawTriangle(const Surface& surface, const DrawState& state, const RasterVertex& a, const RasterVertex& b,
                  const RasterVertex& c, int rowBegin, int rowEnd) {
  PreparedTriangle t;
  if (t.Prepare(surface, state, a, b, c)) t.Draw(surface, state, rowBegin, rowEnd);
}

void PopStencil(const Surface& surface, PixelRect rect, std::uint8_t level, int rowBegin, int rowEnd) {
  // Level 0 has no level beneath it: level - 1 would wrap to 255 in eight bits.
  if (!surface.stencil || level == 0) return;
  PixelRect r = PixelRect::Intersect(surface.bounds(), rect);
  r.y0 = std::max(r.y0, rowBegin);
  r.y1 = std::min(r.y1, rowEnd);
  for (int y = r.y0; y < r.y1; ++y) {
    std::uint8_t* row = surface.stencil + std::size_t(y) * std::size_t(surface.width);
    for (int x = r.x0; x < r.x1; ++x)
      if (row[x] == level) row[x] = std::uint8_t(level - 1);
  }
}

void Clear(const Surface& surface, PixelRect rect, Color32 color, bool colour, bool depthAndStencil, int rowBegin,
           int rowEnd) {
  PixelRect r = PixelRect::Intersect(surface.bounds(), rect);
  r.y0 = std::max(r.y0, rowBegin);
  r.y1 = std::min(r.y1, rowEnd);
  // Must come before the width is used: n is unsigned, so a negative width would become a huge
  // fill count.
  if (r.empty()) return;
  const std::size_t W = std::size_t(surface.width), n = std::size_t(r.x1 - r.x0);
  for (int y = r.y0; y < r.y1; ++y) {
    const std::size_t at = std::size_t(y) * W + std::size_t(r.x0);
    // Overwrites without blending, so on a surface marked opaque the colour needs an alpha of 255
    // to keep that promise true.
    if (colour && surface.pixels) std::fill_n(surface.pixels + at, n, color);
    if (depthAndStencil && surface.depth) std::fill_n(surface.depth + at, n, kFarDepth);
    if (depthAndStencil && surface.stencil) std::memset(surface.stencil + at, 0, n);
  }
}

}  // namespace engine::render
