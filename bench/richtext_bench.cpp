// Rich text: a 1,000-character tagged chat text (colour and gradient runs, bold, italic, sizes,
// underlines, strike-throughs, links). The parse (UTF-8 in, the parsed text out with its mask
// and maps) beside the same job with the fifteen patterns run by PCRE2-JIT (goal: at most 1x); parse + layout + mesh of a RichText beside the engine's text
// generator laying out the text's visible characters on the same font and size, wrapped at the
// same width (goal: at most 2x, well under 1 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Font.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRebuildRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGenerator.h"
#include "tests/rich_text/Pcre2Markup.h"
#include "ui/rich_text/RichText.h"
#include "ui/rich_text/RichTextParser.h"

namespace {

// The tagged text and its visible characters, both cut at 1,000 code points of markup.
struct Chat {
  std::string tagged, visible;
};

const Chat& ChatText() {
  static const Chat chat = [] {
    struct Piece {
      const char* tagged;
      const char* visible;
    };
    const Piece pieces[] = {
        {"<color=FFCC00FF>玩家小明</color>: ", "玩家小明: "},
        {"<b>恭喜</b>获得 <color=FF0000FFFFFF00FF>大奖</color> ", "恭喜获得 大奖 "},
        {"<url=room:12>进入房间</url> ", "进入房间 "},
        {"<u>today only</u> <i>bonus</i> ", "today only bonus "},
        {"<size=30>x2</size> <d>old price</d><r>", "x2 old price\n"},
        {"<b><i>jackpot</i></b> spin and win ", "jackpot spin and win "},
    };
    Chat c;
    std::size_t cps = 0;
    for (std::size_t i = 0; cps < 1000; ++i) {
      const Piece& p = pieces[i % 6];
      c.tagged += p.tagged;
      c.visible += p.visible;
      cps = hostui::RichTextParser::Decode(c.tagged).size();
    }
    return c;
  }();
  return chat;
}

void BM_RichTextParse(benchmark::State& state) {
  const std::string& text = ChatText().tagged;
  hostui::RichTextMask mask;
  hostui::RichTextParams param;
  hostui::PreloadMap preload;
  for (auto _ : state) {
    std::string parsed = hostui::RichTextParser::Parse(text, mask, param, preload, true);
    benchmark::DoNotOptimize(parsed.data());
  }
  state.counters["tags"] = double(param.size());
}
BENCHMARK(BM_RichTextParse);

// The same job with the patterns run by PCRE2: "<r>" replaced and "\n" added, then the marks.
void BM_Pcre2JitPatterns(benchmark::State& state) {
  const std::string& text = ChatText().tagged;
  hostui::RichTextMask mask;
  hostui::RichTextParams param;
  hostui::PreloadMap preload;
  richtest::Pcre2Markup reference;
  for (auto _ : state) {
    std::string parsed;
    parsed.reserve(text.size() + 1);
    std::size_t from = 0;
    for (std::size_t at = text.find("<r>"); at != std::string::npos; at = text.find("<r>", from)) {
      parsed.append(text, from, at - from);
      parsed += '\n';
      from = at + 3;
    }
    parsed.append(text, from);
    parsed += '\n';
    reference.Mark(parsed, mask, param, preload);
    benchmark::DoNotOptimize(mask.data());
  }
  state.counters["tags"] = double(param.size());
}
BENCHMARK(BM_Pcre2JitPatterns);

void BM_RichTextParseLayoutMesh(benchmark::State& state) {
  engine::Engine eng;
  engine::Node* canvas = engine::Node::New("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* rich = engine::Node::New("Rich", canvas)->AddComponent<hostui::RichText>();
  rich->rectTransform()->SetSizeDelta({400, 100000});
  rich->SetFont(engine::Font::GetBuiltin(engine::Font::kBuiltinName));
  rich->SetFontSize(24);
  rich->SetOffCharX(0);
  const std::string& text = ChatText().tagged;
  rich->SetText(text);  // warms the atlas
  engine::CanvasRebuildRegistry::UpdateNow();
  for (auto _ : state) {
    rich->SetText(text);
    engine::CanvasRebuildRegistry::UpdateNow();
    benchmark::DoNotOptimize(rich->mesh().vertices().data());
  }
  state.counters["lines"] = double(rich->lines().size());
  state.counters["quads"] = double(rich->mesh().vertexCount() / 4);
}
BENCHMARK(BM_RichTextParseLayoutMesh)->Unit(benchmark::kMicrosecond);

void BM_TextGeneratorVisible(benchmark::State& state) {
  const std::string& text = ChatText().visible;
  auto font = engine::Font::GetBuiltin(engine::Font::kBuiltinName);
  engine::TextGenerationSettings s;
  s.font = font.get();
  s.fontSize = 24;
  s.richText = false;
  s.generationExtents = {400, 100000};
  engine::TextGenerator gen;
  gen.Populate(text, s);  // warms the atlas
  for (auto _ : state) {
    gen.Invalidate();
    gen.Populate(text, s);
    benchmark::DoNotOptimize(gen.verts().data());
  }
  state.counters["lines"] = double(gen.lineCount());
  state.counters["quads"] = double(gen.characterCountVisible());
}
BENCHMARK(BM_TextGeneratorVisible)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
