// UI frame (the event and control half of the UI layer's benchmarks; the text half is bench_ui).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRebuildRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiVertex.h"

namespace {

// A frame of a UI screen: 500 images on an overlay canvas (a 25 x 20 grid), 50 of them changed
// (colour), the rebuild (their meshes and the draw order) and one press and release through the
// event system (two raycasts over every graphic, the button's click) beside a bare loop that
// writes the same 50 quads' vertices and makes the same 2 x 500 rect tests, keeping the
// front-most hit. Goal: at most 3x the bare loop.
constexpr int kColumns = 25, kRows = 20, kGraphics = kColumns * kRows, kDirty = 50;

void BM_UiFrame(benchmark::State& state) {
  engine::Engine eng;
  engine::Screen::SetResolution(1280, 720, true);
  engine::Node* canvas = engine::Node::New("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::GraphicRaycaster>();
  auto* system = engine::Node::New("EventSystem")->AddComponent<engine::EventSystem>();
  std::vector<engine::Image*> images;
  for (int i = 0; i < kGraphics; ++i) {
    auto* im = engine::Node::New("Cell", canvas)->AddComponent<engine::Image>();
    im->rectTransform()->SetAnchoredPosition({float(i % kColumns) * 50 - 600, float(i / kColumns) * 34 - 340});
    im->rectTransform()->SetSizeDelta({48, 32});
    images.push_back(im);
  }
  auto* button = images[10 * kColumns + 12]->node()->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick.AddListener([&clicks] { ++clicks; });
  eng.Step(1.0f / 60);
  const engine::Vector2 at{640 + 0 * 50.0f + 10, 360 + 10};  // over the middle cell
  int next = 0, frame = 0;
  for (auto _ : state) {
    // A colour new to each image every frame, so each of the 50 really rebuilds.
    const float shade = float(++frame % 1000) / 1000;
    for (int i = 0; i < kDirty; ++i, next = (next + 7) % kGraphics)
      images[std::size_t(next)]->SetColor({shade, 0.5f, 0.5f, 1});
    engine::CanvasRebuildRegistry::UpdateNow();
    system->InjectPress(at);
    system->InjectRelease(at);
  }
  state.counters["clicks/frame"] = double(clicks) / double(state.iterations());
}
BENCHMARK(BM_UiFrame);

void BM_BareFrame(benchmark::State& state) {
  std::vector<engine::Rect> rects;
  for (int i = 0; i < kGraphics; ++i)
    rects.emplace_back(float(i % kColumns) * 50 - 624 + 640, float(i / kColumns) * 34 - 356 + 360, 48, 32);
  std::vector<engine::UiVertex> verts(std::size_t(kGraphics) * 4);
  const engine::Vector2 at{650, 370};
  int next = 0;
  for (auto _ : state) {
    for (int i = 0; i < kDirty; ++i, next = (next + 7) % kGraphics) {
      const engine::Rect& r = rects[std::size_t(next)];
      const engine::Color32 c(std::uint8_t(i * 5), 128, 128, 255);
      engine::UiVertex* q = &verts[std::size_t(next) * 4];
      const engine::Vector3 corners[4] = {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0},
                                          {r.xMax(), r.yMin(), 0}};
      const engine::Vector4 uvs[4] = {{0, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}};
      for (int k = 0; k < 4; ++k) {
        q[k].position = corners[k];
        q[k].color = c;
        q[k].uv0 = uvs[k];
      }
    }
    int front = -1;
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < kGraphics; ++i)
        if (rects[std::size_t(i)].Contains(at)) front = i;
    benchmark::DoNotOptimize(verts.data());
    benchmark::DoNotOptimize(front);
  }
}
BENCHMARK(BM_BareFrame);

}  // namespace

BENCHMARK_MAIN();
