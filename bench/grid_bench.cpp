// The virtual grid and the list scroller beside their floors.
//   Grid: 100,000 items, 3 per line, cells 100 high in a 500-high view (18 cells), scrolled
//   37 units a frame through 10,000 frames by the scroll view's change report; the floor is a
//   bare loop that moves and renames the same cells when a line enters. Nodes made after the
//   build are counted (they must stay 0).
//   Scroller: 100,000 cells of varied lengths; a reload (sizes asked of the data source, running
//   offsets, the cells in view placed) beside std::partial_sum over the same sizes, and a jump
//   to a data index beside std::upper_bound over the offsets.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/scroller/ListCellView.h"
#include "engine/scroller/ListDataSource.h"
#include "engine/scroller/ListScroller.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "ui/lists/UIGridView.h"

namespace {

// 100,000 items at 3 per line make 33,334 lines, far more than one pass scrolls: the last frame
// stands at 9,999 * 37 = 369,963 units, so lines up to about 3,704 come into view and the end of
// the list is never reached.
constexpr int kItems = 100000;
constexpr int kFrames = 10000;
constexpr float kStep = 37;

engine::RectTransform* Rect(const std::string& name, engine::Node* parent, engine::Vector2 size) {
  auto* r = engine::Node::New(name, parent)->AddComponent<engine::RectTransform>();
  r->Set({0, 1}, {0, 1}, {0, 1}, {0, 0}, size);
  return r;
}

// The engine member is built before the constructor body runs, so the screen and node calls there
// already have a live engine. ScrollerScene derives from this to find the canvas ready in its own
// constructor.
struct Scene {
  engine::Engine engine;
  engine::Node* canvas = nullptr;
  Scene() {
    engine::Screen::SetResolution(1280, 720, true);
    canvas = engine::Node::New("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }
};

void BM_GridScroll(benchmark::State& state) {
  Scene scene;
  engine::RectTransform* view = Rect("Grid", scene.canvas, {300, 500});
  auto* scroll = view->node()->AddComponent<engine::ScrollView>();
  engine::RectTransform* content = Rect("Content", view->node(), {});
  scroll->content.Set(content);
  auto* grid = view->node()->AddComponent<hostui::UIGridView>();
  grid->viewPort = {300, 500};
  grid->maxPerLine = 3;
  grid->childCount = kItems;
  grid->item.Set(Rect("Item", scene.canvas, {100, 100})->node());
  long filled = 0;
  grid->AddChangeItemListener([&filled](engine::Transform*, int) { ++filled; });
  // One step outside the timing lets the grid build its cells. The child count read right after it
  // is the baseline for nodesMade, so it has to be taken before the first scroll.
  scene.engine.Step(1.0f / 60);
  const int cells = content->node()->childCount();
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) {
      content->SetAnchoredPosition({0, kStep * static_cast<float>(f)});
      scroll->onValueChanged.Invoke({});
    }
    // Returns to the top within the timed part, so each iteration begins its scroll from the same
    // place.
    grid->BackTop();
  }
  state.counters["cells"] = cells;
  state.counters["nodesMade"] = content->node()->childCount() - cells;
  // The listener counts across the whole run; kAvgIterations divides that sum by the iterations,
  // giving fills per 10,000-frame pass.
  state.counters["fills"] = benchmark::Counter(static_cast<double>(filled), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_GridScroll)->Unit(benchmark::kMillisecond);

// The floor: the same 18 cells, moved and renamed by hand as their lines enter.
void BM_GridScrollFloor(benchmark::State& state) {
  Scene scene;
  engine::RectTransform* content = Rect("Content", scene.canvas, {300, 100 * kItems / 3.0f});
  std::vector<engine::Transform*> cells;
  for (int i = 0; i < 18; ++i) cells.push_back(Rect(std::to_string(i), content->node(), {100, 100}));
  long filled = 0;
  for (auto _ : state) {
    int line = 0;
    for (int f = 0; f < kFrames; ++f) {
      content->SetAnchoredPosition({0, kStep * static_cast<float>(f)});
      // The index of the line at the top edge: offset 74 gives 0, offset 111 gives 1. A step of 37
      // crosses at most one line per frame, but the loop below would also catch up over several.
      const int now = static_cast<int>(std::floor(content->anchoredPosition().y / 100));
      for (int l = line; l < now; ++l)  // line l leaves, line l + 6 enters
        for (int p = 0; p < 3; ++p) {
          const int index = (l + 6) * 3 + p;
          engine::Transform* t = cells[static_cast<std::size_t>(index % 18)];
          t->SetLocalPosition({static_cast<float>(p) * 100, -static_cast<float>(l + 6) * 100, 0});
          t->node()->SetName(std::to_string(index));
          ++filled;
        }
      line = now;
    }
    benchmark::DoNotOptimize(filled);
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_GridScrollFloor)->Unit(benchmark::kMillisecond);

std::vector<float> Sizes() {
  std::vector<float> sizes(kItems);
  // Lengths cycle through 50, 60, up to 110 and back to 50. The scroller and its floors all take
  // their sizes from here, so they work on equal data.
  for (int i = 0; i < kItems; ++i) sizes[static_cast<std::size_t>(i)] = 50 + static_cast<float>(i % 7) * 10;
  return sizes;
}

struct Source : engine::ListDataSource {
  std::vector<float> sizes = Sizes();
  engine::ListCellView* prefab = nullptr;
  int GetNumberOfCells(engine::ListScroller&) override { return static_cast<int>(sizes.size()); }
  float GetCellViewSize(engine::ListScroller&, int i) override { return sizes[static_cast<std::size_t>(i)]; }
  engine::ListCellView* GetCellView(engine::ListScroller& s, int, int) override {
    engine::ListCellView* v = s.GetCellView(prefab);
    // The prefab's node is switched off in ScrollerScene, so the view is switched on here before
    // the scroller gets it.
    v->node()->SetActive(true);
    return v;
  }
};

struct ScrollerScene : Scene {
  engine::ListScroller* scroller = nullptr;
  Source source;
  ScrollerScene() {
    engine::RectTransform* view = Rect("Scroller", canvas, {300, 500});
    scroller = view->node()->AddComponent<engine::ListScroller>();
    scroller->content.Set(Rect("Content", view->node(), {}));
    scroller->spacing = 4;
    engine::RectTransform* cell = Rect("Cell", canvas, {300, 60});
    cell->node()->SetActive(false);
    source.prefab = cell->node()->AddComponent<engine::ListCellView>();
    // The scroller is given the address of a member, so the scene must stay where it is. The
    // prefab is set first because ReloadData may ask the source for views, and GetCellView passes
    // the prefab on.
    scroller->SetDataSource(&source);
    scroller->ReloadData(0);
  }
};

void BM_ScrollerReload(benchmark::State& state) {
  ScrollerScene s;
  for (auto _ : state) s.scroller->ReloadData(0.5f);
  state.counters["views"] = s.scroller->createdCount();
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_ScrollerReload)->Unit(benchmark::kMicrosecond);

void BM_ScrollerReloadFloor(benchmark::State& state) {
  const std::vector<float> sizes = Sizes();
  std::vector<double> starts(sizes.size());
  for (auto _ : state) {
    // Yields the end offset of each cell with the spacing of 4 between cells: 50, then 50 + 60 + 4
    // = 114, then 188. partial_sum keeps its running total in the input's element type, float; the
    // total of about 8.4 million whole units stays below 2^24, so no unit is lost.
    std::partial_sum(sizes.begin(), sizes.end(), starts.begin(), [](double a, float b) { return a + b + 4; });
    benchmark::DoNotOptimize(starts.data());
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_ScrollerReloadFloor)->Unit(benchmark::kMicrosecond);

void BM_ScrollerJump(benchmark::State& state) {
  ScrollerScene s;
  unsigned seed = 1;
  for (auto _ : state) {
    // Unsigned arithmetic wraps, so the sequence is well defined, and the floor starts from the
    // same seed to visit the same indexes. The first seed becomes 1,015,568,748, which picks index
    // 68,748.
    seed = seed * 1664525u + 1013904223u;
    s.scroller->JumpToDataIndex(static_cast<int>(seed % kItems));
  }
  state.counters["views"] = s.scroller->createdCount();
}
BENCHMARK(BM_ScrollerJump)->Unit(benchmark::kNanosecond);

void BM_ScrollerJumpFloor(benchmark::State& state) {
  const std::vector<float> sizes = Sizes();
  std::vector<double> starts(sizes.size());
  std::partial_sum(sizes.begin(), sizes.end(), starts.begin(), [](double a, float b) { return a + b + 4; });
  unsigned seed = 1;
  for (auto _ : state) {
    seed = seed * 1664525u + 1013904223u;
    const double at = starts[seed % kItems];
    // The offsets strictly increase, so searching for one of them finds the entry right after it,
    // or end() for the last index.
    benchmark::DoNotOptimize(std::upper_bound(starts.begin(), starts.end(), at));
  }
}
BENCHMARK(BM_ScrollerJumpFloor)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
