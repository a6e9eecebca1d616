#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

constexpr int kK1[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                         14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                         18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                         49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

// A smooth picture (gradients and a soft ring), rows from the bottom as the encoder reads them.
std::vector<Color> Picture(int w, int h) {
  std::vector<Color> p(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fx = w > 1 ? float(x) / float(w - 1) : 0.5f, fy = h > 1 ? float(y) / float(h - 1) : 0.5f;
      const float d = std::hypot(fx - 0.5f, fy - 0.5f);
      p[std::size_t(y) * std::size_t(w) + std::size_t(x)] = {fx, fy, 0.5f + 0.5f * std::cos(d * 12.0f), 1};
    }
  return p;
}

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
      const Color& c = src[std::size_t(d.height - 1 - y) * std::size_t(d.width) + std::size_t(x)];
      const std::uint8_t* o = &d.rgb[(std::size_t(y) * std::size_t(d.width) + std::size_t(x)) * 3];
      const double e[3] = {c.r * 255.0 - o[0], c.g * 255.0 - o[1], c.b * 255.0 - o[2]};
      se += e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
    }
  const double mse = se / (3.0 * d.width * d.height);
  return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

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
    EXPECT_EQ(enc.sf, r.sf) << r.quality;
    enc.initQuantTables(enc.sf);
    EXPECT_EQ(enc.YTable[0], r.first) << r.quality;
    for (int i = 0; i < 64; ++i) {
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
  EXPECT_EQ(code(enc.YAC_HT[0x00]), std::pair(4, 0b1010));
  EXPECT_EQ(code(enc.YAC_HT[0x01]), std::pair(2, 0b00));
  EXPECT_EQ(code(enc.YAC_HT[0xF0]), std::pair(11, 0b11111111001));
  EXPECT_EQ(code(enc.UVDC_HT[0]), std::pair(2, 0));
  EXPECT_EQ(code(enc.UVAC_HT[0x00]), std::pair(2, 0));

  // A whole FF byte is followed by a stuffed 0; bits fill from the most significant.
  enc.writeBits({4, 0b1111});
  enc.writeBits({6, 0b111101});
  enc.writeBits({6, 0b010101});
  EXPECT_EQ(enc.byteout.bytes(), (std::vector<std::uint8_t>{0xFF, 0x00, 0x55}));
  EXPECT_EQ(enc.bytepos, 7);
}

TEST(JPGEncoder, HeaderAndSegments) {
  const auto bytes = Encode(Picture(300, 2), 300, 2, 50);
  const std::vector<std::uint8_t> head = {
      0xFF, 0xD8,                                                                         // SOI
      0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0,           // APP0
      0xFF, 0xDB, 0x00, 0x84, 0x00, 16, 11, 12, 14, 12, 10, 16, 14};                       // DQT...
  ASSERT_GT(bytes.size(), 700u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(head.size())), head);
  std::size_t at = 2 + 18 + 4 + 65 + 65;
  EXPECT_EQ(bytes[20 + 4 + 65], 0x01);  // chrominance table id
  const std::vector<std::uint8_t> sof = {0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x02, 0x01, 0x2C, 0x03,
                                         0x01, 0x11, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01};
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + sof.size())), sof);
  at += sof.size();
  EXPECT_EQ(bytes[at], 0xFF);
  EXPECT_EQ(bytes[at + 1], 0xC4);
  EXPECT_EQ(bytes[at + 2], 0x01);
  EXPECT_EQ(bytes[at + 3], 0xA2);
  EXPECT_EQ(bytes[at + 4], 0x00);  // DC 0, then its 16 counts
  EXPECT_EQ(bytes[at + 4 + 1 + 16 + 12], 0x10);
  at += 2 + 0x01A2;
  const std::vector<std::uint8_t> sos = {0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00};
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + sos.size())), sos);
  EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
  EXPECT_EQ(bytes.back(), 0xD9);
}

TEST(JPGEncoder, DecodesWithTheRightSizeAndQuality) {
  struct Row {
    int w, h;
  } rows[] = {{1, 1}, {8, 8}, {9, 9}, {17, 3}, {1280, 720}};
  for (const Row& r : rows) {
    const auto src = Picture(r.w, r.h);
    const Decoded d = Decode(Encode(src, r.w, r.h, 90));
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
  EXPECT_EQ(enc.processDU(flat, enc.fdtbl_Y, 0, enc.YDC_HT, enc.YAC_HT), 0);
  // "00" then "1010": six bits, nothing complete yet.
  EXPECT_TRUE(enc.byteout.bytes().empty());
  EXPECT_EQ(enc.bytepos, 1);
  EXPECT_EQ(enc.bytenew, 0b00101000);
}

TEST(JPGEncoder, ABlockEndingAtCoefficient63HasNoEndOfBlock) {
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
  std::vector<Color> tame = {{1, 0, 0, 1}, {1, 0, 0.5f, 1}, {0, 0, 0, 0}, {0.25f, 1, 0, 1}};
  const auto a = Encode(wild, 2, 2, 80);
  EXPECT_EQ(a, Encode(tame, 2, 2, 80));
  EXPECT_TRUE(Decode(a).ok);
}

TEST(JPGEncoder, RandomSizesAndColoursDecodeStrictly) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 40; ++round) {
    const int w = 1 + int(rng() % 40), h = 1 + int(rng() % 40);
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

TEST(JPGEncoder, ReadsATexture) {
  engine::Texture2D tex(3, 2);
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
