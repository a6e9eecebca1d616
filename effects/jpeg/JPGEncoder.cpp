/*
 * Turns an array of colours into a complete JPEG byte stream in memory. doEncoding checks the size
 * and builds the Huffman, magnitude and quantisation tables; encode then writes the header
 * segments, the coded blocks and the end marker into byteout. Each 8 × 8 block is converted to Y,
 * Cb and Cr, transformed, quantised and entropy coded. The unfinished output byte travels between
 * blocks in bytenew and bytepos, and each component's DC value predicts that of its next block, so
 * blocks must be coded in order. One process-wide switch selects scalar or AVX2 arithmetic.
 */
#include "effects/jpeg/JPGEncoder.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <string>

#include "effects/jpeg/JpegAvx2.h"
#include "engine/Log.h"

namespace hostcore {

namespace {

// T.81 Tables K.1 and K.2, natural order.
constexpr int kLuminanceQ[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                 14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                 18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr int kChrominanceQ[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                   24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                   99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                   99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// s[0] = 1, s[k] = √2 · cos(kπ/16).
constexpr double kAanScale[8] = {1.0, 1.387039845, 1.306562965, 1.175875602, 1.0, 0.785694958, 0.541196100, 0.275899379};

// The frame header stores each side in 16 bits, so a longer side cannot be written.
constexpr int kMaxSide = 65535;

// A channel as the tables can code it: 0..1, NaN as 0.
inline float Channel(float c) { return c >= 0.0f ? (c <= 1.0f ? c : 1.0f) : 0.0f; }

// Created on first use, so the processor check has run before anyone reads the switch. It is
// atomic because encoders on different threads share it.
std::atomic<bool>& VectorUnitsOn() {
  static std::atomic<bool> on{jpeg_avx2::Available()};
  return on;
}

// A block's codes gathered in a 64-bit accumulator and written out whole bytes at a time; it
// starts from and ends in the writer's byte-wise state (bytenew, bytepos), so the bytes and
// that state are those of writeBits code by code.
class BlockBits {
 public:
  // Moves the bits already in the top of bytenew down to the bottom of the accumulator. With
  // bytenew 0xA0 and bytepos 4, three bits are taken: 0xA0 >> 5 = 101 and n_ = 3.
  BlockBits(int bytenew, int bytepos) : acc_(static_cast<unsigned>(bytenew) >> (bytepos + 1)), n_(7 - bytepos) {}

  // The low `len` bits of `code`, most significant first; len ≤ 32.
  void Put(std::uint32_t code, int len) {
    // At most 31 bits are waiting here, so 32 more fit into 64. Bits already written stay above
    // the waiting ones and are dropped by the 32-bit cast below. `code` must have nothing set
    // above `len`, or it would change bits queued before it.
    acc_ = (acc_ << len) | code;
    n_ += len;
    if (n_ >= 32) {
      n_ -= 32;
      const auto w = static_cast<std::uint32_t>(acc_ >> n_);
      // A zero byte in ~w is an FF byte in w, and this test is non-zero exactly when there is one:
      // w = 0x12FF3456 gives 0x00800000. Such a word goes byte by byte so that each FF gets its
      // 00.
      if ((((~w) - 0x01010101u) & w & 0x80808080u) == 0) {  // no FF byte
        buf_[size_] = std::uint8_t(w >> 24);
        buf_[size_ + 1] = std::uint8_t(w >> 16);
        buf_[size_ + 2] = std::uint8_t(w >> 8);
        buf_[size_ + 3] = std::uint8_t(w);
        size_ += 4;
      } else {
        for (int s = 24; s >= 0; s -= 8) Byte(std::uint8_t(w >> s));
      }
    }
  }
  void Put(const BitString& b) { Put(static_cast<std::uint32_t>(b.val), b.len); }

  void Finish(ByteArray& out, int& bytenew, int& bytepos) {
    // Up to 31 bits may be waiting, so as many as three whole bytes still have to go out before
    // the buffer is appended.
    for (; n_ >= 8; n_ -= 8) Byte(std::uint8_t(acc_ >> (n_ - 8)));
    out.writeBytes(buf_, size_);
    // The reverse of the constructor: the 0 to 7 bits left over return to the top of bytenew,
    // where the next block or writeBits continues.
    bytenew = static_cast<int>((acc_ << (8 - n_)) & 0xFF);
    bytepos = 7 - n_;
  }

 private:
  void Byte(std::uint8_t b) {
    buf_[size_++] = b;
    // In entropy-coded data a decoder takes FF for the start of a marker unless 00 follows it.
    if (b == 0xFF) buf_[size_++] = 0;
  }

  std::uint64_t acc_;
  int n_;  // bits in acc_ not yet written, below 32 between calls
  std::size_t size_ = 0;
  // A block is at most 69 codes of at most 31 bits, each byte possibly stuffed.
  std::uint8_t buf_[640];
};

}  // namespace

// Asking for vector units where AVX2 is absent leaves the scalar path on.
void JPGEncoder::UseVectorUnits(bool on) { VectorUnitsOn() = on && jpeg_avx2::Available(); }
bool JPGEncoder::VectorUnits() { return VectorUnitsOn(); }

const std::array<int, 64> JPGEncoder::ZigZag = {0,  1,  5,  6,  14, 15, 27, 28, 2,  4,  7,  13, 16, 26, 29, 42,
                                                3,  8,  12, 17, 25, 30, 41, 43, 9,  11, 18, 24, 31, 40, 44, 53,
                                                10, 19, 23, 32, 39, 45, 52, 54, 20, 22, 33, 38, 46, 51, 55, 60,
                                                21, 34, 37, 47, 50, 56, 59, 61, 35, 36, 48, 49, 57, 58, 62, 63};

// Entry n of an nrcodes array is the number of codes n bits long, and entry 0 is unused. The
// values array lists the symbols in the order in which their codes are handed out.
const std::array<int, 17> JPGEncoder::std_dc_luminance_nrcodes = {0, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
const std::array<int, 12> JPGEncoder::std_dc_luminance_values = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const std::array<int, 17> JPGEncoder::std_ac_luminance_nrcodes = {0, 0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
// An AC symbol holds the run of zeros in its high four bits and the magnitude's bit length in its
// low four. 0xF0 stands for sixteen zeros and 0x00 ends the block.
const std::array<int, 162> JPGEncoder::std_ac_luminance_values = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71, 0x14,
    0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09,
    0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a,
    0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65,
    0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88,
    0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9,
    0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca,
    0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea,
    0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
const std::array<int, 17> JPGEncoder::std_dc_chrominance_nrcodes = {0, 0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
const std::array<int, 12> JPGEncoder::std_dc_chrominance_values = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const std::array<int, 17> JPGEncoder::std_ac_chrominance_nrcodes = {0, 0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
const std::array<int, 162> JPGEncoder::std_ac_chrominance_values = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22, 0x32,
    0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16,
    0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39,
    0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64,
    0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x82, 0x83, 0x84, 0x85, 0x86,
    0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7,
    0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8,
    0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9,
    0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

JPGEncoder::JPGEncoder(std::vector<engine::Color> pixels, int width, int height, float quality)
    : image_(std::move(pixels), width, height) {
  // NaN counts as "0 or less".
  quality_ = quality > 0 ? std::min(quality, 100.0f) : 1.0f;
  // Lifts a quality between 0 and 1 to 1, which also bounds the division below.
  quality_ = std::max(quality_, 1.0f);
  // A percentage applied to the example tables: quality 25 gives 200, 50 gives 100, 75 gives 50
  // and 100 gives 0. The two formulas meet at 50.
  sf = quality_ < 50 ? static_cast<int>(5000.0f / quality_) : static_cast<int>(200.0f - quality_ * 2.0f);
}

JPGEncoder::JPGEncoder(const engine::Texture2D& texture, float quality) : JPGEncoder({}, 0, 0, quality) {
  image_ = BitmapData(texture);
}

// Fills the tables in the two orders their readers need: YTable and UVTable in zig-zag order, as
// writeDQT sends them, and the fdtbl multipliers in natural order, as the transform leaves its
// coefficients.
void JPGEncoder::initQuantTables(int scale) {
  for (int i = 0; i < 64; ++i) {
    // Adding 50 rounds the percentage to nearest: at scale 50 the first entry is (50 × 16 + 50) /
    // 100 = 8. The clamp keeps a step within one byte and above zero, since scale 0 would
    // otherwise give 0 and a division by zero below.
    const int y = std::clamp((scale * kLuminanceQ[i] + 50) / 100, 1, 255);
    YTable[static_cast<std::size_t>(ZigZag[i])] = y;
    const int uv = std::clamp((scale * kChrominanceQ[i] + 50) / 100, 1, 255);
    UVTable[static_cast<std::size_t>(ZigZag[i])] = uv;
  }
  for (int r = 0, i = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c, ++i) {
      const auto z = static_cast<std::size_t>(ZigZag[i]);
      // The AAN transform leaves each coefficient too large by its row factor, its column factor
      // and 8, so one multiplication both corrects that and divides by the step. A block of all
      // 64s sums to 4096; with step 16 the multiplier is 1/128 and the DC value is 32.
      fdtbl_Y[i] = static_cast<float>(1.0 / (kAanScale[r] * YTable[z] * kAanScale[c] * 8.0));
      fdtbl_UV[i] = static_cast<float>(1.0 / (kAanScale[r] * UVTable[z] * kAanScale[c] * 8.0));
    }
}

// Assigns canonical codes: consecutive numbers within a length, then doubled for the next length.
// For luminance DC, symbol 0 gets 00, symbols 1 to 5 get 010 to 110, and symbol 6 gets 1110. The
// table is indexed by symbol, and symbols without a code keep length 0. The counts must not add up
// to more than the values supplied.
std::vector<BitString> JPGEncoder::computeHuffmanTbl(const int* nrcodes, const int* values) {
  std::vector<BitString> table(256);
  int code = 0, pos = 0;
  for (int len = 1; len <= 16; ++len) {
    for (int j = 0; j < nrcodes[len]; ++j) table[static_cast<std::size_t>(values[pos++])] = {len, code++};
    code *= 2;
  }
  return table;
}

void JPGEncoder::initHuffmanTbl() {
  YDC_HT = computeHuffmanTbl(std_dc_luminance_nrcodes.data(), std_dc_luminance_values.data());
  UVDC_HT = computeHuffmanTbl(std_dc_chrominance_nrcodes.data(), std_dc_chrominance_values.data());
  YAC_HT = computeHuffmanTbl(std_ac_luminance_nrcodes.data(), std_ac_luminance_values.data());
  UVAC_HT = computeHuffmanTbl(std_ac_chrominance_nrcodes.data(), std_ac_chrominance_values.data());
}

// Precomputes the bit length and magnitude bits of the values −32767 to 32767, stored at 32767 + v
// so that negative values can index the table. Value 0 keeps length 0 and so adds no bits after
// its code.
void JPGEncoder::initCategoryfloat() {
  bitcode.assign(65535, {});
  category.assign(65535, 0);
  int lo = 1, hi = 2;
  for (int k = 1; k <= 15; ++k) {
    for (int v = lo; v < hi; ++v) {
      category[static_cast<std::size_t>(32767 + v)] = k;
      bitcode[static_cast<std::size_t>(32767 + v)] = {k, v};
    }
    // Negative values are stored as v + 2^k − 1, which makes their top bit 0 and lets a decoder
    // tell the sign: 5 is 101 and −5 is 010.
    for (int v = -(hi - 1); v <= -lo; ++v) {
      category[static_cast<std::size_t>(32767 + v)] = k;
      bitcode[static_cast<std::size_t>(32767 + v)] = {k, hi - 1 + v};
    }
    lo <<= 1;
    hi <<= 1;
  }
}

void JPGEncoder::writeBits(const BitString& bs) {
  // Whole runs of bits at a time; the bytes are those of setting them one by one.
  int left = bs.len;
  // With three places free, the five bits 10110 split into 101, which completes the byte, and 10,
  // which becomes the top of the next one. A length of 0 writes nothing.
  while (left > 0) {
    const int room = bytepos + 1;
    const int take = std::min(room, left);
    const int bits = (bs.val >> (left - take)) & ((1 << take) - 1);
    bytenew |= bits << (room - take);
    left -= take;
    bytepos -= take;
    if (bytepos < 0) {
      writeByte(bytenew);
      if (bytenew == 0xFF) writeByte(0);
      bytepos = 7;
      bytenew = 0;
    }
  }
}

// Both paths leave the unquantised coefficients in `data` and the quantised ones in `out`, in
// natural order.
void JPGEncoder::fDCTQuant(std::array<float, 64>& data, const std::array<float, 64>& fdtbl, std::array<int, 64>& out) {
  if (VectorUnits()) {
    // DctQuantT wants its input transposed and loads it with aligned reads, hence the aligned
    // copy.
    alignas(32) std::array<float, 64> t;
    jpeg_avx2::Transpose(data.data(), t.data());
    jpeg_avx2::DctQuantT(t.data(), data.data(), fdtbl.data(), out.data());
    return;
  }
  // Rows, then columns: stride 1 within a row, 8 within a column.
  for (int pass = 0; pass < 2; ++pass) {
    const int step = pass == 0 ? 1 : 8;
    const int next = pass == 0 ? 8 : 1;
    for (int line = 0; line < 8; ++line) {
      float* d = data.data() + line * next;
      auto at = [&](int k) -> float& { return d[k * step]; };
      // All eight inputs are read into temporaries before the first write, which is what allows
      // the line to be transformed in place.
      const float tmp0 = at(0) + at(7), tmp7 = at(0) - at(7);
      const float tmp1 = at(1) + at(6), tmp6 = at(1) - at(6);
      const float tmp2 = at(2) + at(5), tmp5 = at(2) - at(5);
      const float tmp3 = at(3) + at(4), tmp4 = at(3) - at(4);
      // Even part.
      float tmp10 = tmp0 + tmp3, tmp13 = tmp0 - tmp3;
      float tmp11 = tmp1 + tmp2, tmp12 = tmp1 - tmp2;
      at(0) = tmp10 + tmp11;
      at(4) = tmp10 - tmp11;
      const float z1 = (tmp12 + tmp13) * 0.707106781f;
      at(2) = tmp13 + z1;
      at(6) = tmp13 - z1;
      // Odd part.
      tmp10 = tmp4 + tmp5;
      tmp11 = tmp5 + tmp6;
      tmp12 = tmp6 + tmp7;
      // z5 is shared by both rotated terms, which brings the line down to five multiplications.
      // The order of operations matches DctPass; regrouping them here alone could change the
      // rounding, and with it the output bytes.
      const float z5 = (tmp10 - tmp12) * 0.382683433f;
      const float z2 = 0.541196100f * tmp10 + z5;
      const float z4 = 1.306562965f * tmp12 + z5;
      const float z3 = tmp11 * 0.707106781f;
      const float z11 = tmp7 + z3, z13 = tmp7 - z3;
      at(5) = z13 + z2;
      at(3) = z13 - z2;
      at(1) = z11 + z4;
      at(7) = z11 - z4;
    }
  }
  // nearbyint follows the current rounding mode as the vector conversion does. Rounding halves
  // away from zero would turn 2.5 into 3 here but 2 there.
  for (int i = 0; i < 64; ++i) out[static_cast<std::size_t>(i)] = static_cast<int>(std::nearbyint(data[static_cast<std::size_t>(i)] * fdtbl[static_cast<std::size_t>(i)]));
}

// Overwrites `block` with its unquantised coefficients. The result must be passed as DC with the
// next block of the same component.
int JPGEncoder::processDU(std::array<float, 64>& block, const std::array<float, 64>& fdtbl, int DC,
                          const std::vector<BitString>& HTDC, const std::vector<BitString>& HTAC) {
  if (!VectorUnits()) {
    std::array<int, 64> coeff;
    fDCTQuant(block, fdtbl, coeff);
    return codeDU(coeff, DC, HTDC, HTAC);
  }
  alignas(32) std::array<float, 64> t;
  alignas(32) std::array<int, 64> coeff;
  jpeg_avx2::Transpose(block.data(), t.data());
  const std::uint64_t nonzero = jpeg_avx2::DctQuantT(t.data(), block.data(), fdtbl.data(), coeff.data());
  // Coding reads `coeff` directly; DU is filled so that it holds the zig-zag result on this path
  // as on the scalar one.
  for (int i = 0; i < 64; ++i) DU[static_cast<std::size_t>(ZigZag[i])] = coeff[static_cast<std::size_t>(i)];
  return codeBlock(coeff.data(), nonzero, DC, HTDC, HTAC);
}

int JPGEncoder::codeDU(const std::array<int, 64>& coeff, int DC, const std::vector<BitString>& HTDC,
                       const std::vector<BitString>& HTAC) {
  std::uint64_t nonzero = 0;
  for (int i = 0; i < 64; ++i) {
    DU[static_cast<std::size_t>(ZigZag[i])] = coeff[static_cast<std::size_t>(i)];
    nonzero |= std::uint64_t(coeff[static_cast<std::size_t>(i)] != 0) << i;
  }
  return codeBlock(coeff.data(), nonzero, DC, HTDC, HTAC);
}

// Works from the bit mask instead of scanning 64 coefficients, so the cost follows the number of
// non-zero ones. It needs the tables from initHuffmanTbl and initCategoryfloat, and it takes up
// and leaves behind the bit position in bytenew and bytepos.
int JPGEncoder::codeBlock(const int* coeff, std::uint64_t nonzero, int DC, const std::vector<BitString>& HTDC,
                          const std::vector<BitString>& HTAC) {
  // Natural positions to zig-zag ones a row (eight bits) at a time, and back.
  struct Tables {
    // zig[r][b] is the set of zig-zag positions for the bits b of row r. Row 1 with only its first
    // column set is natural position 8, which gives bit 2.
    std::uint64_t zig[8][256];
    int natural[64];
  };
  static const Tables tables = [] {
    Tables t{};
    for (int i = 0; i < 64; ++i) t.natural[ZigZag[static_cast<std::size_t>(i)]] = i;
    for (int r = 0; r < 8; ++r)
      for (int b = 0; b < 256; ++b)
        for (int c = 0; c < 8; ++c)
          if (b >> c & 1) t.zig[r][b] |= std::uint64_t(1) << ZigZag[static_cast<std::size_t>(r * 8 + c)];
    return t;
  }();
  std::uint64_t zig = 0;
  for (int r = 0; r < 8; ++r) zig |= tables.zig[r][(nonzero >> (r * 8)) & 0xFF];

  BlockBits out(bytenew, bytepos);
  // Points at the entry for 0, so a negative v indexes backwards into the table; v must stay
  // within ±32767.
  const BitString* magnitude = bitcode.data() + 32767;  // its length is the category
  // A code and its magnitude bits go out as one run.
  auto coded = [&](const BitString* table, int run, int v) {
    const BitString bits = magnitude[v];
    const BitString code = table[run * 16 + bits.len];
    // A code has at most 16 bits and a magnitude at most 15, so the run fits in 32. A luminance DC
    // difference of 5 has code 100 and bits 101, and goes out as the six bits 100101.
    out.Put((static_cast<std::uint32_t>(code.val) << bits.len) | static_cast<std::uint32_t>(bits.val), code.len + bits.len);
  };
  // DC is coded as the difference from the component's previous block, with a run of 0 so that the
  // symbol is just the bit length.
  coded(HTDC.data(), 0, coeff[0] - DC);
  // Each non-zero AC coefficient with the run of zeros before it, sixteen at a time.
  int last = 0;
  // Bit 0 is the DC value, already coded. Clearing the lowest set bit each time visits the others
  // in rising zig-zag order.
  for (std::uint64_t ac = zig & ~std::uint64_t(1); ac != 0; ac &= ac - 1) {
    const int i = std::countr_zero(ac);
    // With coefficients at positions 1 and 20, the second has 18 zeros before it: one 0xF0 code,
    // then a symbol with run 2.
    int zeros = i - last - 1;
    for (; zeros >= 16; zeros -= 16) out.Put(HTAC[0xF0]);
    coded(HTAC.data(), zeros, coeff[tables.natural[i]]);
    last = i;
  }
  // The end-of-block code stands for the trailing zeros, so it is left out when position 63 itself
  // was coded.
  if (last != 63) out.Put(HTAC[0x00]);
  out.Finish(byteout, bytenew, bytepos);
  return coeff[0];
}

// Fills YDU, UDU and VDU in natural order on either path, so processDU can follow whichever one
// ran.
void JPGEncoder::RGB2YUV(int xpos, int ypos) {
  if (VectorUnits()) {
    // BlockToYuvT stores with aligned writes, which the member arrays are not declared to allow.
    alignas(32) std::array<float, 64> ty, tu, tv;
    jpeg_avx2::BlockToYuvT(image_.pixels.data(), image_.width, image_.height, xpos, ypos, ty.data(), tu.data(),
                           tv.data());
    jpeg_avx2::Transpose(ty.data(), YDU.data());
    jpeg_avx2::Transpose(tu.data(), UDU.data());
    jpeg_avx2::Transpose(tv.data(), VDU.data());
    return;
  }
  for (int y = 0, pos = 0; y < 8; ++y) {
    // JPEG rows run from the top down and the image's from the bottom up. Past the lower edge the
    // row goes negative and is clamped: with height 10 and ypos 8, y = 2 gives −1, which repeats
    // row 0.
    const int row = image_.height - 1 - (ypos + y);
    for (int x = 0; x < 8; ++x, ++pos) {
      const engine::Color& c = image_.getPixelColor(xpos + x, row);
      const float R = Channel(c.r) * 255.0f, G = Channel(c.g) * 255.0f, B = Channel(c.b) * 255.0f;
      const auto p = static_cast<std::size_t>(pos);
      YDU[p] = 0.29900f * R + 0.58700f * G + 0.11400f * B - 128.0f;
      // Unlike Y, the chroma values are already centred on zero, so no 128 is subtracted.
      UDU[p] = -0.16874f * R - 0.33126f * G + 0.50000f * B;
      VDU[p] = 0.50000f * R - 0.41869f * G - 0.08131f * B;
    }
  }
}

// As in the other segments, the length counts its own two bytes but not the marker.
void JPGEncoder::writeAPP0() {
  writeWord(0xFFE0);
  writeWord(16);
  for (int c : {0x4A, 0x46, 0x49, 0x46, 0}) writeByte(c);  // "JFIF"
  writeByte(1);  // version 1.01
  writeByte(1);
  writeByte(0);  // no density units
  writeWord(1);
  writeWord(1);
  writeByte(0);  // no thumbnail
  writeByte(0);
}

// Height comes before width. Each component has an id, sampling factors 1 × 1 and a quantisation
// table: 0 for Y, 1 for both chroma components.
void JPGEncoder::writeSOF0(int width, int height) {
  writeWord(0xFFC0);
  writeWord(17);
  writeByte(8);
  writeWord(height);
  writeWord(width);
  writeByte(3);
  for (int id = 1; id <= 3; ++id) {
    writeByte(id);
    writeByte(0x11);
    writeByte(id == 1 ? 0 : 1);
  }
}

// The length is 2 + 2 × (1 + 64) = 132. Each table is led by its id, whose zero high bits announce
// one-byte entries.
void JPGEncoder::writeDQT() {
  writeWord(0xFFDB);
  writeWord(132);
  writeByte(0);
  for (int v : YTable) writeByte(v);
  writeByte(1);
  for (int v : UVTable) writeByte(v);
}

// 0x01A2 is 418: two length bytes, four tables with an id and 16 counts each, and 2 × (12 + 162)
// symbols. An id's high four bits are 1 for AC, its low four the table number.
void JPGEncoder::writeDHT() {
  writeWord(0xFFC4);
  writeWord(0x01A2);
  auto table = [&](int id, const std::array<int, 17>& counts, const int* values, int n) {
    writeByte(id);
    for (int i = 1; i <= 16; ++i) writeByte(counts[static_cast<std::size_t>(i)]);
    for (int i = 0; i < n; ++i) writeByte(values[i]);
  };
  table(0x00, std_dc_luminance_nrcodes, std_dc_luminance_values.data(), 12);
  table(0x10, std_ac_luminance_nrcodes, std_ac_luminance_values.data(), 162);
  table(0x01, std_dc_chrominance_nrcodes, std_dc_chrominance_values.data(), 12);
  table(0x11, std_ac_chrominance_nrcodes, std_ac_chrominance_values.data(), 162);
}

// The component ids repeat those in writeSOF0. 0x11 selects DC and AC table 1 for chroma, and 0 to
// 0x3F covers all 64 coefficients in a single scan.
void JPGEncoder::writeSOS() {
  writeWord(0xFFDA);
  writeWord(12);
  writeByte(3);
  writeByte(1);
  writeByte(0);
  writeByte(2);
  writeByte(0x11);
  writeByte(3);
  writeByte(0x11);
  writeByte(0);
  writeByte(0x3F);
  writeByte(0);
}

// Needs the tables built and the size checked, as doEncoding does. The coded blocks must directly
// follow the scan header from writeSOS.
void JPGEncoder::encode() {
  byteout.Clear();
  bytenew = 0;
  bytepos = 7;
  const int width = image_.width, height = image_.height;
  // About a byte per pixel for photographs; fewer for flat pictures.
  byteout.Reserve(std::size_t(600) + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) / 2);
  writeWord(0xFFD8);
  writeAPP0();
  writeDQT();
  writeSOF0(width, height);
  writeDHT();
  writeSOS();
  // One predictor per component, each starting at 0 as a decoder assumes.
  int DCY = 0, DCU = 0, DCV = 0;
  if (VectorUnits()) {
    // The colour conversion hands the transform its blocks transposed, one row per lane; the
    // coder reads the coefficients where they lie instead of through DU.
    alignas(32) std::array<float, 64> ty, tu, tv;
    alignas(32) std::array<int, 64> coeff;
    for (int ypos = 0; ypos < height; ypos += 8)
      for (int xpos = 0; xpos < width; xpos += 8) {
        jpeg_avx2::BlockToYuvT(image_.pixels.data(), width, height, xpos, ypos, ty.data(), tu.data(), tv.data());
        // YDU only receives the unquantised coefficients here; the quantised ones go to `coeff`.
        std::uint64_t nonzero = jpeg_avx2::DctQuantT(ty.data(), YDU.data(), fdtbl_Y.data(), coeff.data());
        DCY = codeBlock(coeff.data(), nonzero, DCY, YDC_HT, YAC_HT);
        nonzero = jpeg_avx2::DctQuantT(tu.data(), UDU.data(), fdtbl_UV.data(), coeff.data());
        DCU = codeBlock(coeff.data(), nonzero, DCU, UVDC_HT, UVAC_HT);
        nonzero = jpeg_avx2::DctQuantT(tv.data(), VDU.data(), fdtbl_UV.data(), coeff.data());
        DCV = codeBlock(coeff.data(), nonzero, DCV, UVDC_HT, UVAC_HT);
      }
  } else {
    for (int ypos = 0; ypos < height; ypos += 8)
      for (int xpos = 0; xpos < width; xpos += 8) {
        RGB2YUV(xpos, ypos);
        DCY = processDU(YDU, fdtbl_Y, DCY, YDC_HT, YAC_HT);
        DCU = processDU(UDU, fdtbl_UV, DCU, UVDC_HT, UVAC_HT);
        DCV = processDU(VDU, fdtbl_UV, DCV, UVDC_HT, UVAC_HT);
      }
  }
  // Always written, so a byte-aligned stream ends with a stuffed FF 00.
  writeBits({bytepos + 1, (1 << (bytepos + 1)) - 1});
  // Written past writeBits, since a marker's FF must not be followed by a stuffed 00.
  writeWord(0xFFD9);
}

void JPGEncoder::doEncoding() {
  // Cleared first, so after a refused call GetBytes reports an error instead of returning earlier
  // bytes.
  isDone = false;
  const int w = image_.width, h = image_.height;
  // The product is taken in size_t because 65535 × 65535 does not fit in an int.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide ||
      image_.pixels.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
    engine::Log::Error("JPGEncoder: cannot encode a " + std::to_string(w) + " x " + std::to_string(h) + " image from " +
                       std::to_string(image_.pixels.size()) + " pixels");
    return;
  }
  initHuffmanTbl();
  initCategoryfloat();
  initQuantTables(sf);
  encode();
  isDone = true;
  // Frees the pixels. A second doEncoding then sees a 0 × 0 image and is refused.
  image_ = BitmapData{};
}

std::vector<std::uint8_t> JPGEncoder::GetBytes() const {
  if (!isDone) {
    engine::Log::Error("JPEGEncoder not complete, cannot get bytes!");
    return {0};
  }
  return byteout.GetAllBytes();
}

}  // namespace hostcore
