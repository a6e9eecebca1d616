// The rich-text markup on arbitrary bytes: Parse with rich text on and off must give the input
// (with "<r>" as a line break when on) plus "\n", a mask as long as it whose every mark is a
// known kind standing at a tag of that length, the same marks as the fifteen patterns run by
// PCRE2; then the layout of the result on the synthetic face must end with finite positions.
// Input: a flag byte (anchor, wrap, truncate, outline), width, height, then the text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/rich_text/Pcre2Markup.h"
#include "tests/support/SyntheticFace.h"
#include "ui/rich_text/RichText.h"
#include "ui/rich_text/RichTextParser.h"

namespace {

using hostui::RichTextParser;

bool KnownCode(int code) {
  for (int k = 0; k < 15; ++k)
    if (RichTextParser::CodeOf(hostui::RichTextPattern(k)) == code) return true;
  return false;
}

void CheckParse(std::string_view input, bool rich) {
  hostui::RichTextMask mask;
  hostui::RichTextParams param;
  hostui::PreloadMap preload;
  const std::u32string source = RichTextParser::Decode(input);
  const std::u32string parsed = RichTextParser::Parse(std::u32string_view(source), mask, param, preload, rich);
  std::u32string expect;
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (rich && source.compare(i, 3, U"<r>") == 0) {
      expect += U'\n';
      i += 2;
    } else {
      expect += source[i];
    }
  }
  expect += U'\n';
  if (parsed != expect || mask.size() != parsed.size()) std::abort();
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (!mask[i]) continue;
    if (!rich) std::abort();
    const int code = mask[i] / 100 * 100, len = mask[i] - code;
    if (!KnownCode(code) || len < 3 || i + std::size_t(len) > parsed.size()) std::abort();
    if (parsed[i] != U'<' || parsed[i + std::size_t(len) - 1] != U'>' || !param.count(int(i))) std::abort();
  }
  if (rich) {
    static richtest::Pcre2Markup reference;
    hostui::RichTextMask refMask;
    hostui::RichTextParams refParam;
    hostui::PreloadMap refPreload;
    reference.Mark(RichTextParser::Encode(parsed), refMask, refParam, refPreload);
    if (refMask != mask || refParam != param || refPreload.size() != preload.size()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 3), std::min<size_t>(size - 3, 2048));
  CheckParse(text, true);
  CheckParse(text, false);

  // Never torn down: the canvas registry's statics may go first at exit.
  static engine::Engine* eng = new engine::Engine();
  (void)eng;
  static hostui::RichText* rich = [] {
    engine::Node* canvas = engine::Node::New("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* t = engine::Node::New("Rich", canvas)->AddComponent<hostui::RichText>();
    t->SetFont(halltest::MakeSyntheticFont());
    t->SetFontSize(10);
    return t;
  }();
  const uint8_t flags = data[0];
  rich->SetAlignment(engine::TextAnchor(flags % 9));
  rich->SetHorizontalOverflow((flags & 0x10) ? engine::HorizontalWrapMode::Overflow : engine::HorizontalWrapMode::Wrap);
  rich->SetVerticalOverflow((flags & 0x20) ? engine::VerticalWrapMode::Overflow : engine::VerticalWrapMode::Truncate);
  rich->SetIsNeedOutLine(flags & 0x40);
  rich->SetEnableRichText(!(flags & 0x80));
  rich->rectTransform()->SetSizeDelta({float(data[1]) * 2, float(data[2]) * 2});
  rich->SetText(std::string(text));
  for (const auto& line : rich->lines()) {
    if (!std::isfinite(line->x) || !std::isfinite(line->y) || !std::isfinite(line->height)) std::abort();
    for (const auto& c : line->charDatas)
      for (const auto& v : c.vertices)
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) std::abort();
    for (const auto& a : line->assetDatas)
      if (!std::isfinite(a.x) || !std::isfinite(a.y)) std::abort();
  }
  return 0;
}
