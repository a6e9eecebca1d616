/*
 * Does the encoder's per-block arithmetic eight floats at a time with AVX2. BlockToYuvT delivers a
 * block already transposed, which is the layout DctQuantT needs for its row pass, so only one
 * transpose is left before the column pass. DctQuantT also returns a mask of the non-zero
 * coefficients, which lets the entropy coder skip the zeros. The operations keep the order of the
 * scalar code so that results round the same way. On other platforms or compilers the functions
 * are empty and Available answers false, so it must be asked first.
 */
#include "effects/jpeg/JpegAvx2.h"

#include <algorithm>

#include "engine/CpuFeatures.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

namespace hostcore::jpeg_avx2 {

// Enables AVX2 for the marked functions alone, so the rest of the program can still run on
// processors without it. Being always inlined, they may be called only from functions with the
// same target.
#define HALL_AVX2 __attribute__((target("avx2"), always_inline)) inline

namespace {

// Swaps rows and columns in three steps: pairs, groups of four, then 128-bit halves. With rows a
// to h, s0 holds a0 b0 c0 d0 | a4 b4 c4 d4 and s4 the same for e to h; their low halves make v[0]
// and their high halves v[4].
HALL_AVX2 void Transpose8(__m256 (&v)[8]) {
  const __m256 t0 = _mm256_unpacklo_ps(v[0], v[1]), t1 = _mm256_unpackhi_ps(v[0], v[1]);
  const __m256 t2 = _mm256_unpacklo_ps(v[2], v[3]), t3 = _mm256_unpackhi_ps(v[2], v[3]);
  const __m256 t4 = _mm256_unpacklo_ps(v[4], v[5]), t5 = _mm256_unpackhi_ps(v[4], v[5]);
  const __m256 t6 = _mm256_unpacklo_ps(v[6], v[7]), t7 = _mm256_unpackhi_ps(v[6], v[7]);
  const __m256 s0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 s1 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
  const __m256 s2 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 s3 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
  const __m256 s4 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 s5 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(3, 2, 3, 2));
  const __m256 s6 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 s7 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(3, 2, 3, 2));
  v[0] = _mm256_permute2f128_ps(s0, s4, 0x20);
  v[1] = _mm256_permute2f128_ps(s1, s5, 0x20);
  v[2] = _mm256_permute2f128_ps(s2, s6, 0x20);
  v[3] = _mm256_permute2f128_ps(s3, s7, 0x20);
  v[4] = _mm256_permute2f128_ps(s0, s4, 0x31);
  v[5] = _mm256_permute2f128_ps(s1, s5, 0x31);
  v[6] = _mm256_permute2f128_ps(s2, s6, 0x31);
  v[7] = _mm256_permute2f128_ps(s3, s7, 0x31);
}

// One AAN pass over eight lines at once: v[k] holds element k of each line.
HALL_AVX2 void DctPass(__m256 (&v)[8]) {
  // The steps mirror the scalar loop in JPGEncoder::fDCTQuant, with multiplications and additions
  // kept separate. A change to one must be made in the other, or the two paths may give different
  // bytes.
  const __m256 tmp0 = _mm256_add_ps(v[0], v[7]), tmp7 = _mm256_sub_ps(v[0], v[7]);
  const __m256 tmp1 = _mm256_add_ps(v[1], v[6]), tmp6 = _mm256_sub_ps(v[1], v[6]);
  const __m256 tmp2 = _mm256_add_ps(v[2], v[5]), tmp5 = _mm256_sub_ps(v[2], v[5]);
  const __m256 tmp3 = _mm256_add_ps(v[3], v[4]), tmp4 = _mm256_sub_ps(v[3], v[4]);
  // Even part.
  __m256 tmp10 = _mm256_add_ps(tmp0, tmp3), tmp13 = _mm256_sub_ps(tmp0, tmp3);
  __m256 tmp11 = _mm256_add_ps(tmp1, tmp2), tmp12 = _mm256_sub_ps(tmp1, tmp2);
  v[0] = _mm256_add_ps(tmp10, tmp11);
  v[4] = _mm256_sub_ps(tmp10, tmp11);
  const __m256 z1 = _mm256_mul_ps(_mm256_add_ps(tmp12, tmp13), _mm256_set1_ps(0.707106781f));
  v[2] = _mm256_add_ps(tmp13, z1);
  v[6] = _mm256_sub_ps(tmp13, z1);
  // Odd part.
  tmp10 = _mm256_add_ps(tmp4, tmp5);
  tmp11 = _mm256_add_ps(tmp5, tmp6);
  tmp12 = _mm256_add_ps(tmp6, tmp7);
  const __m256 z5 = _mm256_mul_ps(_mm256_sub_ps(tmp10, tmp12), _mm256_set1_ps(0.382683433f));
  const __m256 z2 = _mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(0.541196100f), tmp10), z5);
  const __m256 z4 = _mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(1.306562965f), tmp12), z5);
  const __m256 z3 = _mm256_mul_ps(tmp11, _mm256_set1_ps(0.707106781f));
  const __m256 z11 = _mm256_add_ps(tmp7, z3), z13 = _mm256_sub_ps(tmp7, z3);
  v[5] = _mm256_add_ps(z13, z2);
  v[3] = _mm256_sub_ps(z13, z2);
  v[1] = _mm256_add_ps(z11, z4);
  v[7] = _mm256_sub_ps(z11, z4);
}

// c ≥ 0 ? min(c, 1) : 0, so NaN reads as 0 and −0 stays −0, as the scalar channel read does.
HALL_AVX2 __m256 Channel255(__m256 c) {
  // For NaN the minimum returns its second operand, 1, but the ordered comparison is false there
  // and clears the lane to 0.
  const __m256 held = _mm256_and_ps(_mm256_cmp_ps(c, _mm256_setzero_ps(), _CMP_GE_OQ), _mm256_min_ps(c, _mm256_set1_ps(1.0f)));
  return _mm256_mul_ps(held, _mm256_set1_ps(255.0f));
}

}  // namespace

bool Available() { return engine::cpu::HasAvx2(); }

// Reads one 8 × 8 block of the image and writes column k of it to y, u and v at k × 8, with row r
// in lane r. The outputs must be 32-byte aligned, xpos and ypos must not be negative, and the
// image must not be empty.
__attribute__((target("avx2"))) void BlockToYuvT(const engine::Color* pixels, int width, int height, int xpos,
                                                 int ypos, float* y, float* u, float* v) {
  // The pixels are read as plain floats, four to a colour, so padding or another channel type
  // would break the offsets.
  static_assert(sizeof(engine::Color) == 4 * sizeof(float));
  const float* rows[8];
  // Counts rows from the top of a bottom-up image. Rows past the lower edge repeat row 0, matching
  // the clamp in getPixelColor.
  for (int r = 0; r < 8; ++r)
    rows[r] = reinterpret_cast<const float*>(pixels + static_cast<std::size_t>(std::max(height - 1 - (ypos + r), 0)) *
                                                          static_cast<std::size_t>(width));
  for (int k = 0; k < 8; ++k) {
    // Columns past the right edge repeat the last one; the factor 4 turns a pixel index into a
    // float index.
    const std::size_t x = static_cast<std::size_t>(std::min(xpos + k, width - 1)) * 4;
    // Rows r and r + 4 share a register; the 4 × 4 transposes in each half give R, G and B with
    // row r in lane r.
    const __m256 a0 = _mm256_set_m128(_mm_loadu_ps(rows[4] + x), _mm_loadu_ps(rows[0] + x));
    const __m256 a1 = _mm256_set_m128(_mm_loadu_ps(rows[5] + x), _mm_loadu_ps(rows[1] + x));
    const __m256 a2 = _mm256_set_m128(_mm_loadu_ps(rows[6] + x), _mm_loadu_ps(rows[2] + x));
    const __m256 a3 = _mm256_set_m128(_mm_loadu_ps(rows[7] + x), _mm_loadu_ps(rows[3] + x));
    // t0 starts with R0 R1 G0 G1 and t2 with R2 R3 G2 G3, so the shuffles below gather R0 to R3
    // and G0 to G3. The fourth channel is never extracted.
    const __m256 t0 = _mm256_unpacklo_ps(a0, a1), t1 = _mm256_unpackhi_ps(a0, a1);
    const __m256 t2 = _mm256_unpacklo_ps(a2, a3), t3 = _mm256_unpackhi_ps(a2, a3);
    const __m256 R = Channel255(_mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0)));
    const __m256 G = Channel255(_mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2)));
    const __m256 B = Channel255(_mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0)));
    // Terms are added in the same order as in RGB2YUV, because floating-point sums depend on the
    // order.
    const __m256 Y = _mm256_sub_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(0.29900f), R),
                                                               _mm256_mul_ps(_mm256_set1_ps(0.58700f), G)),
                                                 _mm256_mul_ps(_mm256_set1_ps(0.11400f), B)),
                                   _mm256_set1_ps(128.0f));
    const __m256 U = _mm256_add_ps(_mm256_sub_ps(_mm256_mul_ps(_mm256_set1_ps(-0.16874f), R),
                                                 _mm256_mul_ps(_mm256_set1_ps(0.33126f), G)),
                                   _mm256_mul_ps(_mm256_set1_ps(0.50000f), B));
    const __m256 V = _mm256_sub_ps(_mm256_sub_ps(_mm256_mul_ps(_mm256_set1_ps(0.50000f), R),
                                                 _mm256_mul_ps(_mm256_set1_ps(0.41869f), G)),
                                   _mm256_mul_ps(_mm256_set1_ps(0.08131f), B));
    _mm256_store_ps(y + k * 8, Y);
    _mm256_store_ps(u + k * 8, U);
    _mm256_store_ps(v + k * 8, V);
  }
}

// Neither pointer needs alignment. All input is loaded before anything is stored, so `in` and
// `out` may be the same block.
__attribute__((target("avx2"))) void Transpose(const float* in, float* out) {
  __m256 v[8];
  for (int k = 0; k < 8; ++k) v[k] = _mm256_loadu_ps(in + k * 8);
  Transpose8(v);
  for (int k = 0; k < 8; ++k) _mm256_storeu_ps(out + k * 8, v[k]);
}

// `t` is the transposed block and must be 32-byte aligned; the other pointers need no alignment.
// `data` receives the coefficients before quantisation and `out` the quantised ones, both in
// natural order. Bit r × 8 + c of the result is set when the coefficient at row r, column c is
// non-zero, so a block with only a DC value returns 1.
__attribute__((target("avx2"))) std::uint64_t DctQuantT(const float* t, float* data, const float* fdtbl, int* out) {
  __m256 v[8];
  for (int k = 0; k < 8; ++k) v[k] = _mm256_load_ps(t + k * 8);
  DctPass(v);  // the rows, one per lane
  Transpose8(v);
  DctPass(v);  // the columns, one per lane: v[k] is now row k
  std::uint64_t zero = 0;
  for (int k = 0; k < 8; ++k) {
    _mm256_storeu_ps(data + k * 8, v[k]);
    // The current rounding mode, as nearbyint: to nearest, ties to even.
    const __m256i q = _mm256_cvtps_epi32(_mm256_mul_ps(v[k], _mm256_loadu_ps(fdtbl + k * 8)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k * 8), q);
    // The comparison fills each zero coefficient's lane with ones, and movemask collects the
    // lanes' top bits, column 0 in bit 0.
    const int m = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(q, _mm256_setzero_si256())));
    zero |= static_cast<std::uint64_t>(static_cast<unsigned>(m)) << (k * 8);
  }
  // The loop gathered the zeros, so the mask is inverted.
  return ~zero;
}

#undef HALL_AVX2

}  // namespace hostcore::jpeg_avx2

#else

namespace hostcore::jpeg_avx2 {
// Keeps the encoder's switch off for good, since UseVectorUnits also combines its request with
// this answer. The empty bodies below are therefore not reached from the encoder.
bool Available() { return false; }
void BlockToYuvT(const engine::Color*, int, int, int, int, float*, float*, float*) {}
void Transpose(const float*, float*) {}
std::uint64_t DctQuantT(const float*, float*, const float*, int*) { return 0; }
}  // namespace hostcore::jpeg_avx2

#endif
