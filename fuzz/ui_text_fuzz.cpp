// The UI text generator on arbitrary UTF-8 with rich text on, through the built-in font: it
// must not crash, must give four vertices per quad and at most one quad per code point, and
// with vertical truncation every kept line must lie inside the rectangle.
// Input: anchor and wrap flags, width, height, font size, then the text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Font.h"
#include "engine/Utf8.h"
#include "engine/ui/TextGenerator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static const auto font = engine::Font::GetBuiltin(engine::Font::kBuiltinName);
  engine::TextGenerationSettings s;
  s.font = font.get();
  s.textAnchor = engine::TextAnchor(data[0] % 9);
  s.horizontalOverflow = (data[0] & 0x10) ? engine::HorizontalWrapMode::Overflow : engine::HorizontalWrapMode::Wrap;
  s.verticalOverflow = (data[0] & 0x20) ? engine::VerticalWrapMode::Overflow : engine::VerticalWrapMode::Truncate;
  s.scaleFactor = (data[0] & 0x40) ? 1.5f : 1.f;
  s.generationExtents = {float(data[1]) * 4, float(data[2]) * 2};
  s.fontSize = 1 + data[3] % 64;
  s.pivot = {0.5f, 0.5f};
  const std::string_view text(reinterpret_cast<const char*>(data + 4), std::min<size_t>(size - 4, 4096));

  engine::TextGenerator gen;
  if (!gen.Populate(text, s)) std::abort();
  std::size_t codepoints = 0;
  for (std::size_t pos = 0; pos < text.size(); ++codepoints) engine::NextUtf8(text, pos);
  if (gen.vertexCount() % 4 != 0 || std::size_t(gen.characterCountVisible()) > codepoints) std::abort();
  if (std::size_t(gen.characterCount()) != codepoints + 1) std::abort();
  for (const auto& v : gen.verts())
    if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) std::abort();
  if (s.verticalOverflow == engine::VerticalWrapMode::Truncate) {
    const float h = s.generationExtents.y * s.scaleFactor, top = h / 2, bottom = -h / 2;
    for (const auto& line : gen.lines())
      if (line.topY > top + 0.05f || line.topY - line.height < bottom - 0.05f) std::abort();
  }
  return 0;
}
