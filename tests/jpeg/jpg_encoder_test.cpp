/*
 * Tests the JPEG encoder from its tables and bit writer up to whole files. The low-level tests
 * call single stages directly, after running the init methods that fill the tables those stages
 * read. The whole-file tests go through Encode and pass the bytes to Decode, where a libjpeg
 * warning counts as a failure. The closing group sends the same input down two paths, vector
 * against scalar units or codeDU against a code-by-code writer, and demands identical results,
 * down to the bits of the unfinished byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "JpegDecode.h"
#include "effects/jpeg/JPGEncoder.h"
#include "engine/Texture2D.h"
#include "tests/support/LogCapture.h"

namespace jpegtest {
namespace {

using engine::Color;
using hostcore::BitString;
using hostcore::JPGEncoder;

// The luminance table of Annex K in natural order, row by row. The encoder's YTable is in zig-zag
// order, so the two are compared through JPGEncoder::ZigZag.
constexpr int kK1[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                         14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                         18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                         49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

// A smooth picture (gradients and a soft ring), rows from the bottom as the encoder reads them.
std::vector<Color> Picture(int w, int h) {
  std::vector<Color> p(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A side of one pixel takes the middle value, as x / (w - 1) would divide zero by zero.
      const float fx = w > 1 ? float(x) / float(w - 1) : 0.5f, fy = h > 1 ? float(y) / float(h - 1) : 0.5f;
      const float d = std::hypot(fx - 0.5f, fy - 0.5f);
      p[std::size_t(y) * std::size_t(w) + std::size_t(x)] = {fx, fy, 0.5f + 0.5f * std::cos(d * 12.0f), 1};
    }
  return p;
}

// doEncoding has to come before GetBytes, which otherwise returns a single zero byte.
std::vector<std::uint8_t> Encode(std::vector<Color> pixels, int w, int h, float quality) {
  JPGEncoder enc(std::move(pixels), w, h, quality);
  enc.doEncoding();
  return enc.GetBytes();
}

// PSNR over RGB of the decoded picture against the source (source rows bottom-up).
double Psnr(const std::vector<Color>& src, const Decoded& d) {
  double se = 0;
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) {
      // Decoded rows run from the top and source rows from the bottom, so in a picture of height 2
      // decoded row 0 is compared with source row 1. src must have the decoded size.
      const Color& c = src[std::size_t(d.height - 1 - y) * std::size_t(d.width) + std::size_t(x)];
      const std::uint8_t* o = &d.rgb[(std::size_t(y) * std::size_t(d.width) + std::size_t(x)) * 3];
      const double e[3] = {c.r * 255.0 - o[0], c.g * 255.0 - o[1], c.b * 255.0 - o[2]};
      se += e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
    }
  const double mse = se / (3.0 * d.width * d.height);
  // Identical pictures have no error to divide by, so they get a fixed high score.
  return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// The rows show quality held to 1..100, with NaN treated as 1. The scale is 5000 at quality 1, 100
// at 50, 50 at 75 and 0 at 100. At scale 50 the first entry is (50 * 16 + 50) / 100 = 8. At 5000
// even the smallest K.1 entry, 10, passes 255 and is clamped to it, and at 0 the entries come out
// as 0 and are raised to 1.
TEST(JPGEncoder, QualityGivesTheScaleAndTables) {
  struct Row {
    float quality;
    int sf;
    int first;  // YTable[0]
    int all;    // every Y and UV value, or 0 for "the scaled K tables"
  } rows[] = {{-5, 5000, 255, 255}, {0, 5000, 255, 255}, {1, 5000, 255, 255}, {50, 100, 16, 0},
              {100, 0, 1, 1},       {150, 0, 1, 1},      {std::numeric_limits<float>::quiet_NaN(), 5000, 255, 255},
              {75, 50, 8, 0}};
  for (const Row& r : rows) {
    JPGEncoder enc({}, 1, 1, r.quality);
    // The constructor has already set sf from the quality; the tables are filled by the call
    // below.
    EXPECT_EQ(enc.sf, r.sf) << r.quality;
    enc.initQuantTables(enc.sf);
    EXPECT_EQ(enc.YTable[0], r.first) << r.quality;
    for (int i = 0; i < 64; ++i) {
      // ZigZag maps a natural index to its zig-zag position, for example 8 to 2 and 3 to 6.
      const int z = JPGEncoder::ZigZag[i];
      if (r.all) {
        EXPECT_EQ(enc.YTable[z], r.all);
        EXPECT_EQ(enc.UVTable[z], r.all);
      } else {
        EXPECT_EQ(enc.YTable[z], std::clamp((r.sf * kK1[i] + 50) / 100, 1, 255)) << r.quality << " at " << i;
      }
    }
  }
  // Quality 50 writes K.1 and K.2 themselves, in zig-zag order.
  JPGEncoder enc({}, 1, 1, 50);
  enc.initQuantTables(enc.sf);
  EXPECT_EQ(enc.YTable[1], 11);   // natural 1
  EXPECT_EQ(enc.YTable[2], 12);   // natural 8
  EXPECT_EQ(enc.YTable[63], 99);  // natural 63
  EXPECT_EQ(enc.UVTable[0], 17);
  EXPECT_EQ(enc.UVTable[2], 18);
  EXPECT_EQ(enc.UVTable[6], 47);  // natural 3
}

TEST(JPGEncoder, CategoriesHuffmanCodesAndBitOutput) {
  JPGEncoder enc({}, 1, 1, 50);
  enc.initCategoryfloat();
  enc.initHuffmanTbl();
  // The category is the number of bits in the absolute value. A positive value is written as it
  // is, and a negative one as v + 2^category - 1, so -3 becomes 0 (bits 00) and -2 becomes 1 (bits
  // 01). Both tables are indexed by 32767 + v, which puts -32767 at index 0.
  struct Row {
    int v, category, len, bits;
  } rows[] = {{3, 2, 2, 0b11}, {-3, 2, 2, 0b00}, {-1, 1, 1, 0}, {1, 1, 1, 1}, {2, 2, 2, 0b10},
              {-2, 2, 2, 0b01}, {32767, 15, 15, 32767}, {-32767, 15, 15, 0}, {1024, 11, 11, 1024}};
  for (const Row& r : rows) {
    EXPECT_EQ(enc.category[std::size_t(32767 + r.v)], r.category) << r.v;
    EXPECT_EQ(enc.bitcode[std::size_t(32767 + r.v)].len, r.len) << r.v;
    EXPECT_EQ(enc.bitcode[std::size_t(32767 + r.v)].val, r.bits) << r.v;
  }
  // Canonical codes of Annex K: DC 0 is "00", DC 1 "010"; AC end-of-block "1010", sixteen
  // zeros "11111111001"; chrominance DC 0 "00", AC end-of-block "00".
  auto code = [](const BitString& b) { return std::pair(b.len, b.val); };
  EXPECT_EQ(code(enc.YDC_HT[0]), std::pair(2, 0));
  EXPECT_EQ(code(enc.YDC_HT[1]), std::pair(3, 0b010));
  EXPECT_EQ(code(enc.YDC_HT[11]), std::pair(9, 0b111111110));
  // AC codes are indexed by zero run * 16 + category: 0x01 is a category 1 value with no zeros
  // before it, and 0xF0 stands for sixteen zeros with no value.
  EXPECT_EQ(code(enc.YAC_HT[0x00]), std::pair(4, 0b1010));
  EXPECT_EQ(code(enc.YAC_HT[0x01]), std::pair(2, 0b00));
  EXPECT_EQ(code(enc.YAC_HT[0xF0]), std::pair(11, 0b11111111001));
  EXPECT_EQ(code(enc.UVDC_HT[0]), std::pair(2, 0));
  EXPECT_EQ(code(enc.UVAC_HT[0x00]), std::pair(2, 0));

  // A whole FF byte is followed by a stuffed 0; bits fill from the most significant.
  enc.writeBits({4, 0b1111});
  enc.writeBits({6, 0b111101});
  enc.writeBits({6, 0b010101});
  // The first write and four bits of the second complete FF, which brings its 00. The remaining 01
  // and the six bits of the third write make 01010101, or 0x55. bytepos is the next bit to fill,
  // so 7 means that the current byte is empty.
  EXPECT_EQ(enc.byteout.bytes(), (std::vector<std::uint8_t>{0xFF, 0x00, 0x55}));
  EXPECT_EQ(enc.bytepos, 7);
}

TEST(JPGEncoder, HeaderAndSegments) {
  const auto bytes = Encode(Picture(300, 2), 300, 2, 50);
  const std::vector<std::uint8_t> head = {
      0xFF, 0xD8,                                                                         // SOI
      0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0,           // APP0
      0xFF, 0xDB, 0x00, 0x84, 0x00, 16, 11, 12, 14, 12, 10, 16, 14};                       // DQT...
  // Fatal on failure, because the fixed offsets below reach past byte 600.
  ASSERT_GT(bytes.size(), 700u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(head.size())), head);
  // Start of the frame header: 2 bytes of SOI, 18 of APP0, 4 of DQT marker and length, then two
  // tables of one id byte and 64 values each.
  std::size_t at = 2 + 18 + 4 + 65 + 65;
  EXPECT_EQ(bytes[20 + 4 + 65], 0x01);  // chrominance table id
  // Height comes before width, so 00 02 is 2 and 01 2C is 300. The 0x11 of each of the three
  // components means 1x1 sampling, so chrominance is stored at full resolution.
  const std::vector<std::uint8_t> sof = {0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x02, 0x01, 0x2C, 0x03,
                                         0x01, 0x11, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01};
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + sof.size())), sof);
  at += sof.size();
  EXPECT_EQ(bytes[at], 0xFF);
  EXPECT_EQ(bytes[at + 1], 0xC4);
  // The length 0x01A2 is 418: 2 for itself, two DC tables of 1 + 16 + 12 bytes and two AC tables
  // of 1 + 16 + 162. The step past the segment adds 2 for the marker, which the length leaves out.
  EXPECT_EQ(bytes[at + 2], 0x01);
  EXPECT_EQ(bytes[at + 3], 0xA2);
  EXPECT_EQ(bytes[at + 4], 0x00);  // DC 0, then its 16 counts
  // The first DC table takes 29 bytes, so the next table's id, 0x10 for AC table 0, follows it.
  EXPECT_EQ(bytes[at + 4 + 1 + 16 + 12], 0x10);
  at += 2 + 0x01A2;
  const std::vector<std::uint8_t> sos = {0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00};
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + sos.size())), sos);
  EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
  EXPECT_EQ(bytes.back(), 0xD9);
}

TEST(JPGEncoder, DecodesWithTheRightSizeAndQuality) {
  // 1x1, 9x9 and 17x3 leave blocks that reach past the picture's edge, while 8x8 and 1280x720
  // divide into whole blocks.
  struct Row {
    int w, h;
  } rows[] = {{1, 1}, {8, 8}, {9, 9}, {17, 3}, {1280, 720}};
  for (const Row& r : rows) {
    const auto src = Picture(r.w, r.h);
    const Decoded d = Decode(Encode(src, r.w, r.h, 90));
    // Fatal on failure, since Psnr indexes both pictures by the decoded size.
    ASSERT_TRUE(d.ok) << r.w << "x" << r.h << ": " << d.error;
    EXPECT_EQ(d.width, r.w);
    EXPECT_EQ(d.height, r.h);
    EXPECT_GT(Psnr(src, d), 33.0) << r.w << "x" << r.h;
  }
}

TEST(JPGEncoder, TheTopSourceRowDecodesOnTop) {
  // Bottom row black, top row white (rows run bottom-up in the source).
  std::vector<Color> p(8, Color::black());
  for (int x = 4; x < 8; ++x) p[std::size_t(x)] = Color::white();
  const Decoded d = Decode(Encode(p, 4, 2, 100));
  ASSERT_TRUE(d.ok) << d.error;
  // Index 0 is the red of the first pixel in the top decoded row, and index 4 * 3 that of the
  // first pixel in the row below. The bounds leave room for coding loss at the hard edge.
  EXPECT_GT(d.rgb[0], 200);
  EXPECT_LT(d.rgb[std::size_t(4 * 3)], 55);
}

TEST(JPGEncoder, ABlockWithoutACIsItsDCAndTheEndOfBlock) {
  JPGEncoder enc({}, 1, 1, 50);
  enc.initCategoryfloat();
  enc.initHuffmanTbl();
  enc.initQuantTables(enc.sf);
  std::array<float, 64> flat;
  flat.fill(0.0f);
  // The DC value 0 equals the predictor 0, so the difference has category 0 and no magnitude bits
  // follow its code.
  EXPECT_EQ(enc.processDU(flat, enc.fdtbl_Y, 0, enc.YDC_HT, enc.YAC_HT), 0);
  // "00" then "1010": six bits, nothing complete yet.
  EXPECT_TRUE(enc.byteout.bytes().empty());
  // Six bits fill positions 7 to 2, which leaves 1 as the next position and the two low bits at 0.
  EXPECT_EQ(enc.bytepos, 1);
  EXPECT_EQ(enc.bytenew, 0b00101000);
}

TEST(JPGEncoder, ABlockEndingAtCoefficient63HasNoEndOfBlock) {
  // Quality 100 makes the table entries 1, so the single coefficient is not rounded away by a
  // large divisor.
  JPGEncoder enc({}, 1, 1, 100);
  enc.initCategoryfloat();
  enc.initHuffmanTbl();
  enc.initQuantTables(enc.sf);
  // The (7, 7) cosine basis: its transform is coefficient 63 alone.
  std::array<float, 64> block;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      block[std::size_t(y * 8 + x)] =
          40.0f * float(std::cos((2 * x + 1) * 7 * M_PI / 16) * std::cos((2 * y + 1) * 7 * M_PI / 16));
  enc.processDU(block, enc.fdtbl_Y, 0, enc.YDC_HT, enc.YAC_HT);
  for (int i = 0; i < 63; ++i) EXPECT_EQ(enc.DU[std::size_t(i)], 0) << i;
  const int last = enc.DU[63];
  ASSERT_NE(last, 0);
  const int cat = enc.category[std::size_t(32767 + last)];
  // DC "00", three runs of sixteen zeros, then (14 zeros, category) and the magnitude bits.
  const int expected = 2 + 3 * 11 + enc.YAC_HT[std::size_t(14 * 16 + cat)].len + cat;
  const auto& out = enc.byteout.bytes();
  const int stuffed = int(std::count(out.begin(), out.end(), std::uint8_t(0xFF)));
  // Each FF in the output carries a stuffed zero byte that holds no code bits, so those bytes are
  // taken off. The bits waiting in the current byte, 7 - bytepos of them, are added.
  const int written = (int(out.size()) - stuffed) * 8 + (7 - enc.bytepos);
  EXPECT_EQ(written, expected);
}

TEST(JPGEncoder, GetBytesBeforeEncodingAndRefusedSizes) {
  halltest::LogCapture log;
  JPGEncoder early(Picture(2, 2), 2, 2, 50);
  EXPECT_EQ(early.GetBytes(), std::vector<std::uint8_t>{0});
  EXPECT_TRUE(log.Contains("JPEGEncoder not complete, cannot get bytes!"));
  struct Row {
    int w, h;
    std::size_t pixels;
  } rows[] = {{0, 4, 0}, {4, 0, 0}, {-1, 4, 4}, {65536, 1, 65536}, {1, 65536, 65536}, {2, 2, 3}};
  for (const Row& r : rows) {
    // Cleared for each row, so a message left by an earlier row cannot satisfy the check.
    log.Clear();
    JPGEncoder enc(std::vector<Color>(r.pixels), r.w, r.h, 50);
    enc.doEncoding();
    EXPECT_FALSE(enc.isDone) << r.w << "x" << r.h;
    EXPECT_TRUE(log.Contains("JPGEncoder: cannot encode")) << r.w << "x" << r.h;
    EXPECT_EQ(enc.GetBytes(), std::vector<std::uint8_t>{0});
  }
  // The largest side encodes (the reference decoder stops at 65500, so it checks a smaller one).
  JPGEncoder widest(std::vector<Color>(65535, Color(0.2f, 0.4f, 0.6f)), 65535, 1, 50);
  widest.doEncoding();
  EXPECT_TRUE(widest.isDone);
  const Decoded wide = Decode(Encode(std::vector<Color>(65500, Color(0.2f, 0.4f, 0.6f)), 65500, 1, 50));
  ASSERT_TRUE(wide.ok) << wide.error;
  EXPECT_EQ(wide.width, 65500);
}

TEST(JPGEncoder, OutOfRangeChannelsEncodeAsTheirClampedValues) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Color> wild = {{2.0f, -1.0f, nan, 1}, {1e30f, -1e30f, 0.5f, 1}, {nan, nan, nan, nan}, {0.25f, 7, -0.1f, 1}};
  // NaN becomes 0, values below 0 become 0 and values above 1 become 1. Alpha differs in two of
  // the pixels without changing the bytes, as the file has no alpha channel.
  std::vector<Color> tame = {{1, 0, 0, 1}, {1, 0, 0.5f, 1}, {0, 0, 0, 0}, {0.25f, 1, 0, 1}};
  const auto a = Encode(wild, 2, 2, 80);
  EXPECT_EQ(a, Encode(tame, 2, 2, 80));
  EXPECT_TRUE(Decode(a).ok);
}

TEST(JPGEncoder, RandomSizesAndColoursDecodeStrictly) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 40; ++round) {
    const int w = 1 + int(rng() % 40), h = 1 + int(rng() % 40);
    // Ranges from -10 to 109, so values beyond both ends of the quality scale are drawn too. Noise
    // at low quality loses much of its detail, so size and strict decoding are checked but not
    // PSNR.
    const float quality = float(rng() % 120) - 10.0f;
    std::vector<Color> p(std::size_t(w) * std::size_t(h));
    std::uniform_real_distribution<float> u(0, 1);
    for (Color& c : p) c = {u(rng), u(rng), u(rng), 1};
    const Decoded d = Decode(Encode(p, w, h, quality));
    ASSERT_TRUE(d.ok) << w << "x" << h << " q" << quality << ": " << d.error;
    EXPECT_EQ(d.width, w);
    EXPECT_EQ(d.height, h);
  }
}

// The encoder's vector units switched for one scope.
class VectorUnits {
 public:
  explicit VectorUnits(bool on) : was_(JPGEncoder::VectorUnits()) { JPGEncoder::UseVectorUnits(on); }
  ~VectorUnits() { JPGEncoder::UseVectorUnits(was_); }

 private:
  bool was_;
};

// An encoder ready for processDU and codeDU. It holds no pixels, which is enough because those
// calls take their block as an argument.
JPGEncoder CodingEncoder(float quality) {
  JPGEncoder enc({}, 1, 1, quality);
  enc.initCategoryfloat();
  enc.initHuffmanTbl();
  enc.initQuantTables(enc.sf);
  return enc;
}

// Channels a colour conversion must treat alike on both paths: NaN, −0, out of range.
float WildChannel(std::mt19937& rng) {
  switch (rng() % 8) {
    case 0: return std::numeric_limits<float>::quiet_NaN();
    case 1: return -0.0f;
    case 2: return std::uniform_real_distribution<float>(-3, 4)(rng);
    default: return std::uniform_real_distribution<float>(0, 1)(rng);
  }
}

TEST(JPGEncoder, VectorAndScalarUnitsAgreeBitForBit) {
  // With vector units off from the start, both sides would run the scalar path and the comparison
  // would prove nothing.
  if (!JPGEncoder::VectorUnits()) GTEST_SKIP() << "no AVX2 here";
  std::mt19937 rng(99);
  // Compares raw bytes, because == on floats calls NaN unequal to itself and -0 equal to 0.
  auto bits = [](const auto& a) { return std::vector<std::uint8_t>(reinterpret_cast<const std::uint8_t*>(a.data()),
                                                                   reinterpret_cast<const std::uint8_t*>(a.data() + a.size())); };
  // The transform and quantisation, straight and through processDU, on level-shifted samples
  // and on values far outside them.
  JPGEncoder vec = CodingEncoder(90), scalar = CodingEncoder(90);
  for (int round = 0; round < 300; ++round) {
    // Every third round draws from ±5000 instead of the ±128 of level-shifted samples.
    const float range = round % 3 == 0 ? 5000.0f : 128.0f;
    std::uniform_real_distribution<float> u(-range, range);
    std::array<float, 64> block;
    for (float& f : block) f = u(rng);
    // Both paths read the table of vec, so a difference in the results can come just from the
    // units.
    const auto& fdtbl = round % 2 ? vec.fdtbl_Y : vec.fdtbl_UV;
    std::array<float, 64> a = block, b = block;
    std::array<int, 64> qa, qb;
    {
      VectorUnits on(true);
      JPGEncoder::fDCTQuant(a, fdtbl, qa);
    }
    {
      VectorUnits off(false);
      JPGEncoder::fDCTQuant(b, fdtbl, qb);
    }
    ASSERT_EQ(bits(a), bits(b)) << "round " << round;
    ASSERT_EQ(qa, qb) << "round " << round;
    // The transform works in place, so both copies are restored before the second pass.
    a = block;
    b = block;
    int dcA = 0, dcB = 0;
    {
      VectorUnits on(true);
      // The two encoders live through all rounds, so their output grows and a block can start in a
      // partly filled byte. The predictor stays at 5 in each round.
      dcA = vec.processDU(a, fdtbl, 5, vec.YDC_HT, vec.YAC_HT);
    }
    {
      VectorUnits off(false);
      dcB = scalar.processDU(b, fdtbl, 5, scalar.YDC_HT, scalar.YAC_HT);
    }
    ASSERT_EQ(dcA, dcB);
    ASSERT_EQ(bits(a), bits(b));
    ASSERT_EQ(vec.DU, scalar.DU);
    ASSERT_EQ(vec.byteout.bytes(), scalar.byteout.bytes());
    ASSERT_EQ(std::pair(vec.bytenew, vec.bytepos), std::pair(scalar.bytenew, scalar.bytepos));
  }
  // The colour conversion, edge blocks included, and whole files.
  for (int round = 0; round < 30; ++round) {
    const int w = 1 + int(rng() % 30), h = 1 + int(rng() % 30);
    const float quality = float(rng() % 100) + 1;
    std::vector<Color> p(std::size_t(w) * std::size_t(h));
    for (Color& c : p) c = {WildChannel(rng), WildChannel(rng), WildChannel(rng), 1};
    JPGEncoder ea(p, w, h, quality), eb(p, w, h, quality);
    // Block corners step by 8 from 0, so unless a side is a multiple of 8 its last block reaches
    // past the picture.
    for (int y = 0; y < h; y += 8)
      for (int x = 0; x < w; x += 8) {
        {
          VectorUnits on(true);
          ea.RGB2YUV(x, y);
        }
        {
          VectorUnits off(false);
          eb.RGB2YUV(x, y);
        }
        ASSERT_EQ(bits(ea.YDU), bits(eb.YDU)) << w << "x" << h << " at " << x << "," << y;
        ASSERT_EQ(bits(ea.UDU), bits(eb.UDU)) << w << "x" << h << " at " << x << "," << y;
        ASSERT_EQ(bits(ea.VDU), bits(eb.VDU)) << w << "x" << h << " at " << x << "," << y;
      }
    std::vector<std::uint8_t> fileA, fileB;
    {
      VectorUnits on(true);
      fileA = Encode(p, w, h, quality);
    }
    {
      VectorUnits off(false);
      fileB = Encode(p, w, h, quality);
    }
    ASSERT_EQ(fileA, fileB) << w << "x" << h << " q" << quality;
  }
}

// Codes one block code by code through writeBits, as the baseline procedure reads.
int CodeBitByBit(JPGEncoder& enc, const std::array<int, 64>& coeff, int dc, const std::vector<BitString>& HTDC,
                 const std::vector<BitString>& HTAC) {
  std::array<int, 64> du;
  // coeff is in natural order and du in zig-zag order, the order in which the codes are written.
  for (int i = 0; i < 64; ++i) du[std::size_t(JPGEncoder::ZigZag[i])] = coeff[std::size_t(i)];
  auto magnitude = [&](int v) { return enc.bitcode[std::size_t(32767 + v)]; };
  auto cat = [&](int v) { return enc.category[std::size_t(32767 + v)]; };
  // DC is coded as the difference from the previous block's DC. The function returns du[0] so that
  // the caller can pass it in for the next block.
  const int diff = du[0] - dc;
  enc.writeBits(HTDC[std::size_t(cat(diff))]);
  if (diff != 0) enc.writeBits(magnitude(diff));
  // Finds the last non-zero coefficient, or 0 when there is no AC value. The run loop below needs
  // no bound of its own, since it stops at du[end] at the latest.
  int end = 63;
  while (end > 0 && du[std::size_t(end)] == 0) --end;
  for (int i = 1; i <= end; ++i) {
    int run = 0;
    for (; du[std::size_t(i)] == 0; ++i) ++run;
    // A run of 35 zeros writes the sixteen-zero code twice and leaves 3 for the combined code.
    for (; run >= 16; run -= 16) enc.writeBits(HTAC[0xF0]);
    enc.writeBits(HTAC[std::size_t(run * 16 + cat(du[std::size_t(i)]))]);
    enc.writeBits(magnitude(du[std::size_t(i)]));
  }
  // A block whose last value sits at 63 is already complete, so it gets no end-of-block code.
  if (end != 63) enc.writeBits(HTAC[0x00]);
  return du[0];
}

TEST(JPGEncoder, TheBlockCoderWritesWhatBitByBitWritingDoes) {
  // Runs of blocks, so each starts where the last left a partial byte; sparse blocks with runs
  // of 16 and more zeros, blocks ending at coefficient 63 or not, and large all-ones magnitudes
  // that make FF bytes to stuff.
  std::mt19937 rng(2024);
  JPGEncoder coder = CodingEncoder(50), reference = CodingEncoder(50);
  int dcA = 0, dcB = 0;
  int stuffed = 0;
  for (int block = 0; block < 400; ++block) {
    std::array<int, 64> coeff{};
    // A coefficient is filled with a chance of density / 64, so low densities give the long zero
    // runs.
    const int density = 1 + int(rng() % 64);
    for (int i = 0; i < 64; ++i) {
      if (int(rng() % 64) >= density) continue;
      const int cat = 1 + int(rng() % 10);
      // About half the magnitudes are all ones: category 10 gives 1023, ten one bits in a row.
      // Negated, the same value is written as ten zeros.
      const int v = rng() % 2 ? (1 << cat) - 1 : int(rng() % (1u << cat));
      coeff[std::size_t(i)] = rng() % 2 ? v : -v;
    }
    coeff[0] = int(rng() % 4095) - 2047 + dcA / 2;
    if (block % 5 == 0) coeff[63] = 1023;
    const bool chroma = block % 3 != 0;
    dcA = coder.codeDU(coeff, dcA, chroma ? coder.UVDC_HT : coder.YDC_HT, chroma ? coder.UVAC_HT : coder.YAC_HT);
    dcB = CodeBitByBit(reference, coeff, dcB, chroma ? reference.UVDC_HT : reference.YDC_HT,
                       chroma ? reference.UVAC_HT : reference.YAC_HT);
    ASSERT_EQ(dcA, dcB);
    ASSERT_EQ(coder.byteout.bytes(), reference.byteout.bytes()) << "block " << block;
    // Equal finished bytes are not enough: a difference in the pending bits would otherwise show
    // up a block later.
    ASSERT_EQ(std::pair(coder.bytenew, coder.bytepos), std::pair(reference.bytenew, reference.bytepos)) << block;
  }
  const auto& out = coder.byteout.bytes();
  // Counts FF 00 pairs, to prove that the random blocks did exercise the stuffing.
  for (std::size_t i = 0; i + 1 < out.size(); ++i) stuffed += out[i] == 0xFF && out[i + 1] == 0;
  EXPECT_GT(stuffed, 20);
}

TEST(JPGEncoder, ReadsATexture) {
  engine::Texture2D tex(3, 2);
  // Sets the left pixel of the upper row, which should come out as the first decoded pixel.
  tex.SetPixel(0, 1, Color::white());
  JPGEncoder enc(tex, 100);
  enc.doEncoding();
  const Decoded d = Decode(enc.GetBytes());
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.width, 3);
  EXPECT_GT(d.rgb[0], 180);  // texture row 1 is the top row
}

}  // namespace
}  // namespace jpegtest
