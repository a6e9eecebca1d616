#pragma once
// JPGEncoder: pixels to the bytes of a baseline JPEG file (sequential DCT, Huffman coding,
// 8-bit samples, JFIF header): Y, Cb and Cr at full resolution (4:4:4), the example
// quantisation tables of T.81 Annex K scaled by the quality, and its example Huffman tables.
// Synchronous and in memory. One encoder per image: the encoding releases the pixels. The
// tables and steps are public so that they can be checked one by one. One thread at a time.

#include <array>
#include <cstdint>
#include <vector>

#include "effects/jpeg/BitmapData.h"

namespace hostcore {

class JPGEncoder {
 public:
  // Quality is held to 1..100; nothing is encoded yet.
  JPGEncoder(std::vector<engine::Color> pixels, int width, int height, float quality);
  JPGEncoder(const engine::Texture2D& texture, float quality);

  // Builds the tables and encodes. A size of 0 or less or above 65535, or fewer pixels than
  // width × height, is refused with an error line and nothing encoded.
  void doEncoding();
  // Every byte written; before a finished encoding an error line and a single 0 byte.
  std::vector<std::uint8_t> GetBytes() const;
  bool isDone = false;

  // The per-block arithmetic in AVX2 where the processor has it (the default), or scalar; both
  // give the same bytes. For every encoder from then on.
  static void UseVectorUnits(bool on);
  static bool VectorUnits();

  // ---- tables (built by doEncoding) ----
  static const std::array<int, 64> ZigZag;  // natural position → zig-zag position
  static const std::array<int, 17> std_dc_luminance_nrcodes, std_ac_luminance_nrcodes, std_dc_chrominance_nrcodes,
      std_ac_chrominance_nrcodes;
  static const std::array<int, 12> std_dc_luminance_values, std_dc_chrominance_values;
  static const std::array<int, 162> std_ac_luminance_values, std_ac_chrominance_values;

  int sf = 0;
  std::array<int, 64> YTable{}, UVTable{};  // zig-zag order
  std::array<float, 64> fdtbl_Y{}, fdtbl_UV{};
  std::vector<BitString> YDC_HT, YAC_HT, UVDC_HT, UVAC_HT;  // 256 each
  std::vector<BitString> bitcode;                          // 65535, at 32767 + v
  std::vector<int> category;                               // 65535, at 32767 + v

  void initQuantTables(int scale);
  static std::vector<BitString> computeHuffmanTbl(const int* nrcodes, const int* values);
  void initHuffmanTbl();
  void initCategoryfloat();

  // ---- coding ----
  int bytenew = 0;
  int bytepos = 7;
  ByteArray byteout;
  std::array<int, 64> DU{};
  std::array<float, 64> YDU{}, UDU{}, VDU{};

  void writeBits(const BitString& bs);
  void writeByte(int value) { byteout.writeByte(static_cast<std::uint8_t>(value)); }
  void writeWord(int value) {
    writeByte((value >> 8) & 0xFF);
    writeByte(value & 0xFF);
  }
  // The float AAN forward DCT of one block (natural order, in place) and its quantisation
  // (× fdtbl, rounded to nearest, ties to even) into `out`.
  static void fDCTQuant(std::array<float, 64>& data, const std::array<float, 64>& fdtbl, std::array<int, 64>& out);
  // Codes one block; answers the new DC predictor.
  int processDU(std::array<float, 64>& block, const std::array<float, 64>& fdtbl, int DC,
                const std::vector<BitString>& HTDC, const std::vector<BitString>& HTAC);
  // processDU after the transform: the quantised block (natural order) into DU and its codes.
  int codeDU(const std::array<int, 64>& coeff, int DC, const std::vector<BitString>& HTDC,
             const std::vector<BitString>& HTAC);
  void RGB2YUV(int xpos, int ypos);
  void writeAPP0();
  void writeSOF0(int width, int height);
  void writeDQT();
  void writeDHT();
  void writeSOS();
  void encode();

 private:
  // The codes of a quantised block (natural order) whose non-zero coefficients are the set bits
  // of `nonzero`, by natural position.
  int codeBlock(const int* coeff, std::uint64_t nonzero, int DC, const std::vector<BitString>& HTDC,
                const std::vector<BitString>& HTAC);

  BitmapData image_;
  float quality_ = 1;
};

}  // namespace hostcore
