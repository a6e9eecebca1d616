#pragma once
// A table-driven glyph source for exact text tests: every glyph is a solid box, and every value
// is given in font units at `unitsPerEm`, so at a size equal to unitsPerEm the table's numbers
// come out unchanged (boxes round outwards, advances to nearest at other sizes).

#include <memory>
#include <string>
#include <vector>

#include "engine/Font.h"
#include "engine/GlyphSource.h"

namespace halltest {

struct SyntheticGlyph {
  char32_t ch = 0;
  int advance = 0;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
};

struct SyntheticKern {
  char32_t left = 0, right = 0;
  int units = 0;
};

class SyntheticFace final : public engine::GlyphSource {
 public:
  SyntheticFace(int unitsPerEm, engine::FaceMetrics metrics, std::vector<SyntheticGlyph> glyphs,
                SyntheticGlyph missing, std::vector<SyntheticKern> kerning = {});

  // The tests' shared table, 10 units per em: ascent 8, descent −2, no line gap (line height
  // 10 at size 10); printable ASCII advance 6, box x 1..5, y 0..7, except "i" (advance 3, box
  // 1..2), "g" (y −2..5) and "W" (advance 9, box 0..9); space and U+00A0 advance 3 with no box;
  // "中" advance 10, box 0..10 × −1..8; the missing glyph advance 5, box 1..4 × 0..6; A-V kerns −1.
  static std::unique_ptr<SyntheticFace> Standard();

  int GlyphIndex(char32_t codepoint) const override;
  engine::FaceMetrics Metrics(int size) const override;
  engine::GlyphBox Box(int glyph, int size) const override;
  void Rasterize(int glyph, int size, std::uint8_t* coverage, int stride) const override;
  float Kerning(int left, int right, int size) const override;

 private:
  const SyntheticGlyph& GlyphAt(int glyph) const;

  int unitsPerEm_;
  engine::FaceMetrics metrics_;
  std::vector<SyntheticGlyph> glyphs_;  // glyph i + 1
  SyntheticGlyph missing_;              // glyph 0
  std::vector<SyntheticKern> kerning_;
};

// A font over SyntheticFace::Standard().
std::shared_ptr<engine::Font> MakeSyntheticFont(std::string name = "Synthetic");

}  // namespace halltest
