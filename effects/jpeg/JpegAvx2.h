#pragma once
// The JPEG encoder's per-block arithmetic eight lanes wide, for processors with AVX2. Each lane
// does exactly the scalar encoder's float operations in the same order (this unit is built
// without fused multiply-adds), so both give the same bits. A transposed block ("T") holds
// element (row r, column k) at [k * 8 + r]: one image row per lane, the layout the DCT's row
// pass wants.

#include <cstdint>

#include "engine/Math.h"

namespace hostcore::jpeg_avx2 {

// The processor has AVX2 (false off x86-64).
bool Available();

// Y, Cb and Cr, transposed, of the 8 × 8 block whose top-left is (xpos, ypos) counted from the
// top, in a picture stored bottom row first; pixels past the edges repeat the last ones.
// Transposed blocks are 32-byte aligned.
void BlockToYuvT(const engine::Color* pixels, int width, int height, int xpos, int ypos, float* y, float* u,
                 float* v);
// A transposed block to natural order, or back.
void Transpose(const float* in, float* out);
// The forward DCT of a transposed block: the result (natural order) into `data`, and it × fdtbl
// rounded to nearest, ties to even, into `out`. Answers bit i set where out[i] is not 0.
std::uint64_t DctQuantT(const float* t, float* data, const float* fdtbl, int* out);

}  // namespace hostcore::jpeg_avx2
