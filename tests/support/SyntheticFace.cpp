/*
 * Serves glyph numbers, boxes, coverage and kerning from small tables, so text tests get values
 * that can be worked out by hand. A character becomes a glyph number in GlyphIndex, and GlyphAt
 * turns that number back into its table row for the other queries. Both must agree that row i is
 * glyph i + 1 and that 0 is the missing glyph. Nothing changes after construction, so queries may
 * come in any order.
 */
#include "tests/support/SyntheticFace.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace halltest {

SyntheticFace::SyntheticFace(int unitsPerEm, engine::FaceMetrics metrics, std::vector<SyntheticGlyph> glyphs,
                             SyntheticGlyph missing, std::vector<SyntheticKern> kerning)
    : unitsPerEm_(unitsPerEm), metrics_(metrics), glyphs_(std::move(glyphs)), missing_(missing),
      kerning_(std::move(kerning)) {}

std::unique_ptr<SyntheticFace> SyntheticFace::Standard() {
  std::vector<SyntheticGlyph> glyphs;
  for (char32_t c = 0x21; c < 0x7F; ++c) {
    SyntheticGlyph g{c, 6, 1, 5, 0, 7};
    if (c == 'i') g = {c, 3, 1, 2, 0, 7};
    if (c == 'g') g = {c, 6, 1, 5, -2, 5};
    if (c == 'W') g = {c, 9, 0, 9, 0, 7};
    glyphs.push_back(g);
  }
  glyphs.push_back({' ', 3, 0, 0, 0, 0});
  glyphs.push_back({0xA0, 3, 0, 0, 0, 0});
  glyphs.push_back({U'中', 10, 0, 10, -1, 8});
  return std::make_unique<SyntheticFace>(10, engine::FaceMetrics{8, -2, 0}, std::move(glyphs),
                                         SyntheticGlyph{0, 5, 1, 4, 0, 6},
                                         std::vector<SyntheticKern>{{'A', 'V', -1}});
}

int SyntheticFace::GlyphIndex(char32_t codepoint) const {
  for (std::size_t i = 0; i < glyphs_.size(); ++i)
    if (glyphs_[i].ch == codepoint) return int(i) + 1;
  return 0;
}

const SyntheticGlyph& SyntheticFace::GlyphAt(int glyph) const {
  return glyph >= 1 && std::size_t(glyph) <= glyphs_.size() ? glyphs_[std::size_t(glyph) - 1] : missing_;
}

engine::FaceMetrics SyntheticFace::Metrics(int size) const {
  const float s = float(size) / float(unitsPerEm_);
  return {metrics_.ascent * s, metrics_.descent * s, metrics_.lineGap * s};
}

engine::GlyphBox SyntheticFace::Box(int glyph, int size) const {
  // Whole-number arithmetic, so every size gives exact values.
  const SyntheticGlyph& g = GlyphAt(glyph);
  const long long e = unitsPerEm_;
  // Integer division truncates towards zero, so negatives need their own branch to round down: at
  // 10 units per em and size 15, -1 unit is -15 / 10 and gives -2. up mirrors it, so 5 units, or
  // 7.5, give 8.
  auto down = [&](int u) { const long long v = (long long)u * size; return int(v >= 0 ? v / e : -((-v + e - 1) / e)); };
  auto up = [&](int u) { return -down(-u); };
  engine::GlyphBox b;
  // A glyph without area, such as the space, keeps the default box but still gets its advance
  // below.
  if (g.maxX > g.minX && g.maxY > g.minY) b = {down(g.minX), up(g.maxX), down(g.minY), up(g.maxY), 0};
  // Rounds to nearest with halves going up: advance 3 at size 15 is (90 + 10) / 20 = 5.
  b.advance = int(((long long)g.advance * size * 2 + e) / (2 * e));
  return b;
}

void SyntheticFace::Rasterize(int glyph, int size, std::uint8_t* coverage, int stride) const {
  const engine::GlyphBox b = Box(glyph, size);
  for (int r = 0; r < b.height(); ++r) std::memset(coverage + std::size_t(r) * std::size_t(stride), 255, std::size_t(b.width()));
}

float SyntheticFace::Kerning(int left, int right, int size) const {
  const char32_t a = GlyphAt(left).ch, b = GlyphAt(right).ch;
  for (const SyntheticKern& k : kerning_)
    if (k.left == a && k.right == b) return float(k.units) * float(size) / float(unitsPerEm_);
  return 0.f;
}

std::shared_ptr<engine::Font> MakeSyntheticFont(std::string name) {
  return engine::Font::FromSource(std::move(name), SyntheticFace::Standard());
}

}  // namespace halltest
