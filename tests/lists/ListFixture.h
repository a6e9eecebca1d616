#pragma once
// What the recycling-list tests share: an engine, the bundle "prefab" with the cell template
// "cell" (a 100 × 50 rect whose preferred height is 50), and a vertical list of a 400-unit
// view over a content that a vertical layout group and a size fitter lay out. The fill
// callback names each cell by its index; both callbacks keep a record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRebuildRegistry.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "startup/ResourceManager.h"
#include "tests/support/Assets.h"
#include "tests/support/LogCapture.h"
#include "ui/lists/ResourceItem.h"
#include "ui/lists/WendleRect.h"

namespace liststest {

inline const char* kCell = R"({"name": "Cell", "components": [
  {"type": "RectTransform", "fields": {"sizeDelta": [100, 50], "anchorMin": [0, 1], "anchorMax": [0, 1],
                                       "pivot": [0.5, 1]}},
  {"type": "LayoutElement", "fields": {"preferredHeight": 50, "preferredWidth": 100}}]})";

inline std::vector<std::uint8_t> Bytes(const char* s) { return {s, s + std::char_traits<char>::length(s)}; }

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetResolution(1280, 720, true);
    hostui::WendleRect::rectDic().Clear();
    bundle = halltest::MemoryBundle({{"assets/prefab/cell.node.json", Bytes(kCell)}});
    ASSERT_TRUE(bundle);
    hostcore::ResourceManager::AddBundle("prefab", bundle, false);
    canvasNode = engine::Node::New("Canvas");
    canvasNode->AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    hostcore::ResourceManager::UnloadHallAssetBundles();
    hostcore::ResourceManager::UnloadGameAssetBundles();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    hostui::WendleRect::rectDic().Clear();
  }

  engine::RectTransform* Rect(const std::string& name, engine::Node* parent, engine::Vector2 size) {
    engine::Node* n = engine::Node::New(name, parent);
    auto* r = n->AddComponent<engine::RectTransform>();
    r->SetSizeDelta(size);
    return r;
  }

  // A vertical list of `total` items (a grid of `columns` when above 1).
  hostui::WendleVerticalRect* MakeList(int total, int columns = 1) {
    engine::RectTransform* view = Rect("List", canvasNode, {400, 400});
    list = view->node()->AddComponent<hostui::WendleVerticalRect>();
    engine::RectTransform* content = Rect("Content", view->node(), {0, 0});
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    if (columns > 1) {
      auto* g = content->node()->AddComponent<engine::GridLayoutGroup>();
      g->SetCellSize({100, 50});
      g->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
      g->SetConstraintCount(columns);
    } else {
      auto* v = content->node()->AddComponent<engine::VerticalLayoutGroup>();
      v->SetChildControlHeight(false);
      v->SetChildForceExpandHeight(false);
    }
    auto* fit = content->node()->AddComponent<engine::SizeFitter>();
    fit->SetVerticalFit(engine::SizeFitter::Fit::PreferredSize);
    list->content.Set(content);
    list->prefabSource = std::make_shared<hostui::WendlePrefabSource>();
    list->prefabSource->prefabName = "cell";
    list->totalCount = total;
    list->_handle = [this](engine::RectTransform* cell, int index) {
      cell->node()->SetName(std::to_string(index));
      filled.push_back(index);
    };
    list->_ToPoolObjhandle = [this](engine::Transform*, int index) { returned.push_back(index); };
    return list;
  }

  engine::RectTransform* content() { return list->content.Get(*list); }
  // The data indices the content's children show, in order (from their names).
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (engine::Node* c : content()->node()->children()) out.push_back(c->name());
    return out;
  }
  void Frame(float dt = 1.0f / 60) { eng.Step(dt); }

  engine::Engine eng;
  engine::AssetBundle* bundle = nullptr;
  engine::Node* canvasNode = nullptr;
  hostui::WendleVerticalRect* list = nullptr;
  std::vector<int> filled, returned;
};

}  // namespace liststest
