// A fling through 100,000 items at 60 frames a second: the recycling list (a few pooled rows,
// refilled by the script callback) beside a naive list that makes each row from the template
// as it comes into view and destroys it as it leaves. One iteration is one whole frame.
// Each runs on a 1280x720 screen (argument 0) and on a 1x1 one (argument 1): the software
// renderer's fill of the screen stands in for a phone's GPU, costs the same on both sides and
// at full size hides the frame's own work.

#include <benchmark/benchmark.h>

#include <cstring>
#include <deque>
#include <string>

#include "engine/AssetBundle.h"
#include "engine/BundleWriter.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/NodeTemplate.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "startup/ResourceManager.h"
#include "ui/lists/ResourceItem.h"
#include "ui/lists/WendleRect.h"

namespace {

constexpr int kItems = 100000;
constexpr float kRow = 50, kView = 400, kSpeed = 3000;  // units per second
const char* kCell = R"({"components": [{"type": "RectTransform", "fields": {"sizeDelta": [380, 50],
  "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1]}},
  {"type": "LayoutElement", "fields": {"preferredHeight": 50}}, {"type": "Image"}]})";

struct Stage {
  engine::Engine eng;
  engine::Node* canvas = nullptr;
  engine::RectTransform* view = nullptr;
  engine::RectTransform* content = nullptr;
  explicit Stage(const benchmark::State& state) {
    if (state.range(0) == 1) engine::Screen::SetResolution(1, 1, false);
    else engine::Screen::SetResolution(1280, 720, true);
    std::string error;
    auto* bundle = engine::AssetBundle::LoadFromMemory(Zip(), error);
    hostcore::ResourceManager::AddBundle("prefab", bundle, false);
    canvas = engine::Node::New("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Node* v = engine::Node::New("List", canvas);
    view = v->AddComponent<engine::RectTransform>();
    view->SetSizeDelta({400, kView});
    engine::Node* c = engine::Node::New("Content", v);
    content = c->AddComponent<engine::RectTransform>();
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
  }
  ~Stage() {
    hostcore::ResourceManager::UnloadHallAssetBundles();
    engine::AssetBundle::UnloadAllAssetBundles(true);
  }
  static std::vector<uint8_t> Zip();
};

std::vector<uint8_t> Stage::Zip() {
  std::vector<engine::BundleWriter::Entry> entries;
  entries.emplace_back("assets/prefab/cell.node.json", std::vector<uint8_t>(kCell, kCell + std::strlen(kCell)));
  std::vector<uint8_t> out;
  std::string error;
  engine::BundleWriter::Build(entries, out, error);
  return out;
}

void BM_RecyclingListFling(benchmark::State& state) {
  Stage stage(state);
  engine::Node* c = stage.content->node();
  c->AddComponent<engine::VerticalLayoutGroup>()->SetChildControlHeight(false);
  c->AddComponent<engine::SizeFitter>()->SetVerticalFit(engine::SizeFitter::Fit::PreferredSize);
  auto* list = stage.view->node()->AddComponent<hostui::WendleVerticalRect>();
  list->content.Set(stage.content);
  list->prefabSource = std::make_shared<hostui::WendlePrefabSource>();
  list->prefabSource->prefabName = "cell";
  list->totalCount = kItems;
  list->_handle = [](engine::RectTransform* cell, int index) { cell->node()->SetName(std::to_string(index)); };
  list->RefillCells(0);
  stage.eng.Step(1.0f / 60);
  hostui::Pool* pool = hostui::ResourceItem::Instance()->FindPool("cell");
  const int made = pool->idleCount() + pool->objectsInUse();
  for (auto _ : state) {
    list->velocity = {0, kSpeed};
    stage.eng.Step(1.0f / 60);
    if (list->itemTypeEnd >= kItems - 1) list->RefillCells(0);
  }
  state.counters["nodesMadeAfterFill"] = pool->idleCount() + pool->objectsInUse() - made;
  state.counters["rows"] = list->itemTypeEnd - list->itemTypeStart;
}

// The peer: rows placed by hand at index × height, made from the template when they come into
// view and destroyed when they leave.
void BM_NaiveListFling(benchmark::State& state) {
  Stage stage(state);
  stage.content->SetSizeDelta({0, kItems * kRow});
  const auto* tpl = hostcore::ResourceManager::LoadAsset<engine::NodeTemplate>("prefab", "cell");
  std::deque<engine::Node*> rows;
  int first = 0;  // the index of rows.front()
  float offset = 0;
  const auto place = [&](int index) {
    engine::Node* n = tpl->Instantiate(stage.content->node());
    n->SetName(std::to_string(index));
    static_cast<engine::RectTransform*>(n->transform())->SetAnchoredPosition({0, -index * kRow});
    return n;
  };
  for (auto _ : state) {
    offset += kSpeed / 60;
    if (offset > (kItems - 10) * kRow) offset = 0;
    stage.content->SetAnchoredPosition({0, offset});
    const int want0 = int(offset / kRow), want1 = std::min(kItems, int((offset + kView) / kRow) + 1);
    while (!rows.empty() && (first < want0 || first >= want1)) {
      engine::Object::Destroy(rows.front());
      rows.pop_front();
      ++first;
    }
    if (rows.empty()) first = want0;
    while (first + int(rows.size()) < want1) rows.push_back(place(first + int(rows.size())));
    stage.eng.Step(1.0f / 60);
  }
  state.counters["rows"] = double(rows.size());
}

}  // namespace

BENCHMARK(BM_RecyclingListFling)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NaiveListFling)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
