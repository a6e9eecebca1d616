/*
 * Answers metric, kerning and bitmap queries by scaling stb_truetype's font units to pixels. Until
 * Load succeeds, the queries return zeros and Rasterize writes nothing. Scale fits ascent to
 * descent into a height while EmScale fits the em square, so results of the two families do not
 * mix.
 */
#include "engine/FontFace.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <cmath>

namespace engine {

// Defined here so the header needs no stb_truetype; the constructor and destructor follow it
// because unique_ptr needs the complete type.
struct FontFace::Info {
  stbtt_fontinfo font{};
};

FontFace::FontFace() = default;
FontFace::~FontFace() = default;

bool FontFace::Load(std::vector<uint8_t> bytes, std::string& error) {
  // stb_truetype keeps a pointer into bytes_, so the old info_ goes before they are replaced. A
  // failed load leaves no font loaded.
  info_.reset();
  bytes_ = std::move(bytes);
  // The table directory must at least be there before stb_truetype walks it.
  if (bytes_.size() < 12) {
    error = "not a font: too short";
    return false;
  }
  int offset = stbtt_GetFontOffsetForIndex(bytes_.data(), 0);
  auto info = std::make_unique<Info>();
  if (offset < 0 || !stbtt_InitFont(&info->font, bytes_.data(), offset)) {
    error = "not a usable TrueType font";
    return false;
  }
  stbtt_GetFontVMetrics(&info->font, &ascent_, &descent_, &lineGap_);
  info_ = std::move(info);
  return true;
}

// With ascent 1500 and descent -500, a height of 20 gives 20 / 2000 = 0.01, so Ascent is 15 and
// Descent -5.
float FontFace::Scale(float pixelHeight) const {
  return info_ ? stbtt_ScaleForPixelHeight(&info_->font, pixelHeight) : 0.f;
}

bool FontFace::HasGlyph(uint32_t codepoint) const {
  return info_ && stbtt_FindGlyphIndex(&info_->font, int(codepoint)) != 0;
}

float FontFace::Ascent(float pixelHeight) const { return float(ascent_) * Scale(pixelHeight); }
float FontFace::Descent(float pixelHeight) const { return float(descent_) * Scale(pixelHeight); }
float FontFace::LineGap(float pixelHeight) const { return float(lineGap_) * Scale(pixelHeight); }

float FontFace::Advance(uint32_t codepoint, float pixelHeight) const {
  if (!info_) return 0.f;
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&info_->font, int(codepoint), &advance, &bearing);
  return float(advance) * Scale(pixelHeight);
}

float FontFace::Kerning(uint32_t left, uint32_t right, float pixelHeight) const {
  if (!info_) return 0.f;
  return float(stbtt_GetCodepointKernAdvance(&info_->font, int(left), int(right))) * Scale(pixelHeight);
}

// With 2048 units per em, size 16 gives 1/128, so an advance of 1024 units is 8 pixels.
float FontFace::EmScale(int size) const {
  return info_ ? stbtt_ScaleForMappingEmToPixels(&info_->font, float(size)) : 0.f;
}

int FontFace::GlyphIndex(char32_t codepoint) const {
  return info_ ? stbtt_FindGlyphIndex(&info_->font, int(codepoint)) : 0;
}

FaceMetrics FontFace::Metrics(int size) const {
  const float s = EmScale(size);
  return {float(ascent_) * s, float(descent_) * s, float(lineGap_) * s};
}

GlyphBox FontFace::Box(int glyph, int size) const {
  GlyphBox box;
  if (!info_) return box;
  const float s = EmScale(size);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info_->font, glyph, s, s, &x0, &y0, &x1, &y1);
  // Rows y0 = -12 to y1 = 3 become minY = -3, maxY = 12. A glyph without ink, such as a space,
  // keeps an empty box but still gets its advance.
  if (x1 > x0 && y1 > y0) box = {x0, x1, -y1, -y0, 0};  // stb's boxes grow downwards
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info_->font, glyph, &advance, &bearing);
  box.advance = int(std::lround(float(advance) * s));
  return box;
}

void FontFace::Rasterize(int glyph, int size, std::uint8_t* coverage, int stride) const {
  if (!info_) return;
  // The same box the caller sizes its buffer from, so both must use the same glyph and size.
  const GlyphBox box = Box(glyph, size);
  if (box.width() <= 0 || box.height() <= 0) return;
  const float s = EmScale(size);
  stbtt_MakeGlyphBitmap(&info_->font, coverage, box.width(), box.height(), stride, s, s, glyph);
}

// Takes glyph indices, not code points like the overload above.
float FontFace::Kerning(int left, int right, int size) const {
  if (!info_) return 0.f;
  return float(stbtt_GetGlyphKernAdvance(&info_->font, left, right)) * EmScale(size);
}

}  // namespace engine
