#pragma once
// GlyphSource: where a Font takes its glyph outlines from: a TrueType face (FontFace), or a
// table-driven face in tests. Sizes are pixels per em; boxes are whole pixels relative to the
// pen position and the baseline, y up. Main thread only.

#include <cstdint>

namespace engine {

struct FaceMetrics {
  float ascent = 0;   // above the baseline
  float descent = 0;  // negative: below the baseline
  float lineGap = 0;
};

struct GlyphBox {
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  int advance = 0;
  int width() const { return maxX - minX; }
  int height() const { return maxY - minY; }
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  // The glyph of a code point; 0 is the face's missing-glyph box.
  virtual int GlyphIndex(char32_t codepoint) const = 0;
  virtual FaceMetrics Metrics(int size) const = 0;
  virtual GlyphBox Box(int glyph, int size) const = 0;
  // Coverage (0..255) of Box(glyph, size), `stride` bytes per row, top row first.
  virtual void Rasterize(int glyph, int size, std::uint8_t* coverage, int stride) const = 0;
  virtual float Kerning(int left, int right, int size) const = 0;
};

}  // namespace engine
