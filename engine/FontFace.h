#pragma once
// Glyph metrics of a TrueType font (stb_truetype), for laying out UI text without a renderer.
// Sizes are pixel heights (ascent to descent). Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FontFace {
 public:
  FontFace();
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Takes the font file's bytes; false with `error` set when they hold no usable font.
  bool Load(std::vector<uint8_t> bytes, std::string& error);

  bool HasGlyph(uint32_t codepoint) const;
  float Ascent(float pixelHeight) const;
  float Descent(float pixelHeight) const;  // negative: below the baseline
  float LineGap(float pixelHeight) const;
  float Advance(uint32_t codepoint, float pixelHeight) const;
  float Kerning(uint32_t left, uint32_t right, float pixelHeight) const;

 private:
  float Scale(float pixelHeight) const;

  struct Info;
  std::unique_ptr<Info> info_;
  std::vector<uint8_t> bytes_;  // the metrics read from here
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace engine
