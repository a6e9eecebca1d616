#pragma once
// Glyph metrics and outlines of a TrueType font (stb_truetype). The layout queries below take
// pixel heights (ascent to descent); the GlyphSource side, which the dynamic atlas rasterises
// from, takes pixels per em. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/GlyphSource.h"

namespace engine {

class FontFace final : public GlyphSource {
 public:
  FontFace();
  ~FontFace() override;
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Takes the font file's bytes; false with `error` set when they hold no usable font.
  bool Load(std::vector<uint8_t> bytes, std::string& error);
  bool loaded() const { return info_ != nullptr; }

  bool HasGlyph(uint32_t codepoint) const;
  float Ascent(float pixelHeight) const;
  float Descent(float pixelHeight) const;  // negative: below the baseline
  float LineGap(float pixelHeight) const;
  float Advance(uint32_t codepoint, float pixelHeight) const;
  float Kerning(uint32_t left, uint32_t right, float pixelHeight) const;

  // GlyphSource (sizes in pixels per em).
  int GlyphIndex(char32_t codepoint) const override;
  FaceMetrics Metrics(int size) const override;
  GlyphBox Box(int glyph, int size) const override;
  void Rasterize(int glyph, int size, std::uint8_t* coverage, int stride) const override;
  float Kerning(int left, int right, int size) const override;

 private:
  float Scale(float pixelHeight) const;
  float EmScale(int size) const;

  struct Info;
  std::unique_ptr<Info> info_;
  std::vector<uint8_t> bytes_;  // the metrics read from here
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace engine
