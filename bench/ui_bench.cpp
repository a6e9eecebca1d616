// UI text: a 1,000-character paragraph laid out by the text generator (rich text on, wrapped at
// 400 px, size 24, glyphs already in the atlas: the steady state of a text that changes) beside
// a bare stb_truetype loop over the same characters that only looks up each glyph, its advance
// and the kerning with the one before (the floor of any layout). Goal: at most 3x the bare loop.
#include <benchmark/benchmark.h>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <string>
#include <vector>

#include "engine/Font.h"
#include "engine/Utf8.h"
#include "engine/ui/TextGenerator.h"

namespace {

std::string Paragraph() {
  const std::string words[] = {"lobby", "room", "chips", "bonus", "jackpot", "spin", "win", "table",
                               "player", "coins", "daily", "reward", "event", "Friends", "Shop"};
  std::string text;
  for (std::size_t i = 0; text.size() < 1000; ++i) {
    text += words[(i * 7 + 3) % 15];
    text += (i % 11 == 10) ? ". " : " ";
  }
  text.resize(1000);
  return text;
}

void BM_TextGenerator(benchmark::State& state) {
  const std::string text = Paragraph();
  auto font = engine::Font::GetBuiltin(engine::Font::kBuiltinName);
  engine::TextGenerationSettings s;
  s.font = font.get();
  s.fontSize = 24;
  s.generationExtents = {400, 4000};
  engine::TextGenerator gen;
  gen.Populate(text, s);  // warms the atlas
  for (auto _ : state) {
    gen.Invalidate();
    gen.Populate(text, s);
    benchmark::DoNotOptimize(gen.verts().data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(text.size()));
  state.counters["quads"] = double(gen.characterCountVisible());
  state.counters["lines"] = double(gen.lineCount());
}
BENCHMARK(BM_TextGenerator);

void BM_BareAdvanceAndKern(benchmark::State& state) {
  const std::string text = Paragraph();
  std::vector<char32_t> cps;
  for (std::size_t pos = 0; pos < text.size();) cps.push_back(engine::NextUtf8(text, pos));
  const unsigned char* face = engine::Font::BuiltinData().data();
  stbtt_fontinfo info{};
  if (!stbtt_InitFont(&info, face, stbtt_GetFontOffsetForIndex(face, 0))) {
    state.SkipWithError("built-in font did not load");
    return;
  }
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, 24);
  for (auto _ : state) {
    float x = 0;
    int prev = 0;
    for (char32_t c : cps) {
      const int g = stbtt_FindGlyphIndex(&info, int(c));
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(&info, g, &advance, &bearing);
      if (prev) x += float(stbtt_GetGlyphKernAdvance(&info, prev, g)) * scale;
      x += float(advance) * scale;
      prev = g;
    }
    benchmark::DoNotOptimize(x);
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(cps.size()));
}
BENCHMARK(BM_BareAdvanceAndKern);

}  // namespace

BENCHMARK_MAIN();
