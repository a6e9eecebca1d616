// Widgets beside their floors: an emoji text's display text and mesh (40 emoji, 8 links in 400
// characters) beside the engine's UI text building the same display text; the input filter's
// per-unit hook beside a bare pcre2_match loop over the same compiled patterns.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <benchmark/benchmark.h>
#include <pcre2.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/TextAsset.h"
#include "engine/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/EmojiText.h"
#include "ui/InputEmojiFilter.h"

namespace {

// 400 visible-ish characters: 40 placeholders of the table, 8 links, words between.
std::string EmojiSource(char variant) {
  std::string s;
  for (int i = 0; i < 40; ++i) {
    s += "[e" + std::to_string(i % 10) + "]";
    s += i % 5 == 0 ? std::string("<a href=l") + std::to_string(i) + ">buy" + variant + "</a>" : "word";
  }
  return s;
}

struct Scene {
  engine::Engine engine;
  engine::Node* canvas;
  Scene() {
    canvas = engine::Node::New("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }
  template <class T>
  T* Add(const char* name) {
    engine::Node* n = engine::Node::New(name, canvas);
    n->AddComponent<engine::RectTransform>()->SetSizeDelta({600, 400});
    return n->AddComponent<T>();
  }
};

std::shared_ptr<engine::TextAsset> Table() {
  std::string t = "id\tkey\tname\tx\ty\tsize\n";
  for (int i = 0; i < 10; ++i) t += std::to_string(i) + "\t[e" + std::to_string(i) + "]\tn\t0.1\t0.1\t0.1\n";
  return std::make_shared<engine::TextAsset>("emoji", "emoji.txt", std::vector<uint8_t>(t.begin(), t.end()));
}

// Rebuilds `t`'s mesh from two texts in turn, so no layout is reused from the last one.
template <class T>
void Alternate(benchmark::State& state, T* t, const std::string& a, const std::string& b) {
  int i = 0;
  for (auto _ : state) {
    t->SetText(++i % 2 ? a : b);
    t->Rebuild(engine::CanvasUpdate::PreRender);
    benchmark::DoNotOptimize(t->mesh().vertexCount());
  }
}

void EmojiMeshBuild(benchmark::State& state) {
  Scene scene;
  auto* t = scene.Add<hostui::EmojiText>("emoji");
  t->SetEmoji(Table());
  Alternate(state, t, EmojiSource('a'), EmojiSource('b'));
  hostui::EmojiText::ResetEmojiIndex();
}
BENCHMARK(EmojiMeshBuild);

void PlainTextSameDisplayText(benchmark::State& state) {
  Scene scene;
  auto* e = scene.Add<hostui::EmojiText>("emoji");
  e->SetEmoji(Table());
  e->SetText(EmojiSource('a'));
  const std::string a = e->outputText();
  e->SetText(EmojiSource('b'));
  const std::string b = e->outputText();
  Alternate(state, scene.Add<engine::Text>("plain"), a, b);
  hostui::EmojiText::ResetEmojiIndex();
}
BENCHMARK(PlainTextSameDisplayText);

// A typical typed line: letters, CJK, a dingbat and an emoji's two halves.
std::u16string TypedUnits() { return engine::Utf8ToUtf16("hello 你好 world \xE2\x9C\x85 \xF0\x9F\x98\x80 again 123"); }

void FilterHookPerUnit(benchmark::State& state) {
  Scene scene;
  engine::Node* n = engine::Node::New("field");
  auto* filter = n->AddComponent<hostui::InputEmojiFilter>();
  const std::u16string units = TypedUnits();
  const std::string text;
  for (auto _ : state)
    for (char16_t u : units) benchmark::DoNotOptimize(filter->MyOnValidateInput(text, 0, u));
  state.SetItemsProcessed(state.iterations() * static_cast<long>(units.size()));
}
BENCHMARK(FilterHookPerUnit);

void BarePcre2MatchPerUnit(benchmark::State& state) {
  std::vector<pcre2_code*> codes;
  for (const char16_t* p : {u"\\p{Cs}", u"[\\u2702-\\u27B0]"}) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    codes.push_back(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(p), PCRE2_ZERO_TERMINATED, PCRE2_ALT_BSUX | PCRE2_UCP,
                                  &error, &offset, nullptr));
  }
  pcre2_match_data* data = pcre2_match_data_create(1, nullptr);
  const std::u16string units = TypedUnits();
  for (auto _ : state)
    for (char16_t u : units) {
      bool hit = false;
      for (pcre2_code* c : codes)
        if (pcre2_match(c, reinterpret_cast<PCRE2_SPTR>(&u), 1, 0, 0, data, nullptr) >= 0) {
          hit = true;
          break;
        }
      benchmark::DoNotOptimize(hit);
    }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(units.size()));
  pcre2_match_data_free(data);
  for (pcre2_code* c : codes) pcre2_code_free(c);
}
BENCHMARK(BarePcre2MatchPerUnit);

}  // namespace

BENCHMARK_MAIN();
