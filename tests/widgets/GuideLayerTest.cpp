// The guide overlay's holes and the raycast filters, through the event system's raycast.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRebuildRegistry.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/widgets/WidgetsFixture.h"
#include "ui/Empty4Raycast.h"
#include "ui/GuideLayer.h"
#include "ui/ImageColor.h"

namespace {

using engine::Vector2;
using hostui::GuideLayer;

class GuideLayerTest : public WidgetsFixture {
 protected:
  void SetUp() override {
    WidgetsFixture::SetUp();
    canvasNode_ = NodeNamed("Canvas");
    canvasNode_->AddComponent<engine::Canvas>();
    canvasNode_->AddComponent<engine::GraphicRaycaster>();
    system_ = engine::Node::New("EventSystem")->AddComponent<engine::EventSystem>();
    Picture("Button", canvasNode_, {100, 100});
    overlay_ = Picture("Overlay", canvasNode_, {1280, 720});
    material_ = std::make_shared<engine::Material>("Guide");
    overlay_->SetMaterial(material_);
    guide_ = overlay_->node()->AddComponent<GuideLayer>();
  }
  template <class G = engine::Image>
  G* Picture(const char* name, engine::Node* parent, Vector2 size) {
    engine::Node* n = NodeNamed(name, parent);
    n->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
    return n->AddComponent<G>();
  }
  // The front hit at the screen's middle plus (dx, dy).
  std::string FrontAt(float dx, float dy = 0) {
    engine::CanvasRebuildRegistry::UpdateNow();
    engine::PointerData p;
    p.position = kMid + Vector2{dx, dy};
    std::vector<engine::RaycastResult> hits;
    system_->RaycastAll(p, hits);
    return hits.empty() ? "" : hits.front().node->name();
  }
  static constexpr Vector2 kMid{640, 360};
  engine::Node* canvasNode_ = nullptr;
  engine::EventSystem* system_ = nullptr;
  engine::Image* overlay_ = nullptr;
  std::shared_ptr<engine::Material> material_;
  GuideLayer* guide_ = nullptr;
};

TEST_F(GuideLayerTest, HoleEdges) {
  EXPECT_EQ(FrontAt(0), "Overlay");  // no hole yet
  guide_->SetCircleShape(kMid.x, kMid.y, 50);
  EXPECT_EQ(FrontAt(49), "Button");
  EXPECT_EQ(FrontAt(0, -49), "Button");
  EXPECT_EQ(FrontAt(50), "Overlay");
  EXPECT_EQ(FrontAt(36, 36), "Overlay");  // 50.9 away
  EXPECT_EQ(material_->GetFloat("_RoundMode"), 0);
  EXPECT_EQ(material_->GetFloat("_Radius"), 50);

  guide_->SetRectangleShape(kMid.x, kMid.y, 100, 40, 8);
  EXPECT_EQ(FrontAt(50, 20), "Button");  // on the edge: through
  EXPECT_EQ(FrontAt(-50, -20), "Button");
  EXPECT_EQ(FrontAt(51, 0), "Overlay");
  EXPECT_EQ(FrontAt(0, 21), "Overlay");
  EXPECT_EQ(material_->GetFloat("_Width"), 100);
  EXPECT_EQ(material_->GetFloat("_Radius"), 8);

  // Three circles: drawn, but the overlay takes the taps inside them too.
  guide_->SetMultiCircle(kMid.x, kMid.y, 30, kMid.x + 200, kMid.y, 20, kMid.x - 200, kMid.y + 100, 10);
  EXPECT_EQ(FrontAt(0), "Overlay");
  EXPECT_EQ(material_->GetFloat("_RoundMode"), 2);
  EXPECT_EQ(material_->GetFloat("_CenterX2"), 200);
  EXPECT_EQ(material_->GetFloat("_CenterY3"), 100);
  EXPECT_EQ(material_->GetFloat("_Radius3"), 10);
  EXPECT_EQ(guide_->centerPos, Vector2(-200, 100));

  guide_->Reset();
  EXPECT_EQ(guide_->shape, -1);
  EXPECT_EQ(FrontAt(0), "Overlay");
  EXPECT_EQ(material_->GetFloat("_RoundMode"), 2);  // kept
  EXPECT_EQ(material_->GetFloat("_Radius"), 0);
  EXPECT_EQ(material_->GetFloat("_Radius2"), 20);
}

TEST_F(GuideLayerTest, NoImageOrMaterialKeepsTheHitTest) {
  engine::Node* bare = NodeNamed("Bare", canvasNode_);
  bare->AddComponent<engine::RectTransform>()->SetSizeDelta({1280, 720});
  auto* g = bare->AddComponent<GuideLayer>();
  EXPECT_EQ(g->guideMaterial(), nullptr);
  g->SetCircleShape(kMid.x, kMid.y, 50);  // nothing to write to: no failure
  EXPECT_FALSE(g->Accepts(kMid, nullptr));
  EXPECT_TRUE(g->Accepts(kMid + Vector2{60, 0}, nullptr));
}

TEST_F(GuideLayerTest, IgnoreRaycastOnAParentAndAnEmptyGraphicThatStillTakesTaps) {
  overlay_->node()->SetActive(false);
  engine::Node* parent = NodeNamed("Glass", canvasNode_);
  parent->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 300});
  parent->AddComponent<hostui::IgnoreRaycast>();
  Picture("Pane", parent, {300, 300});
  EXPECT_EQ(FrontAt(0), "Button");
  auto* empty = Picture<hostui::Empty4Raycast>("Catcher", canvasNode_, {60, 60});
  EXPECT_EQ(FrontAt(0), "Catcher");
  EXPECT_EQ(empty->mesh().vertexCount(), 0);
  EXPECT_EQ(FrontAt(40), "Button");
}

TEST_F(GuideLayerTest, ImageColorDimsItsNumWhileHeld) {
  auto* pad = Picture("Pad", canvasNode_, {80, 80});
  auto* num = Picture("Num", pad->node(), {10, 10});
  num->SetRaycastTarget(false);
  pad->node()->AddComponent<hostui::ImageColor>();
  overlay_->node()->SetActive(false);
  Step();
  system_->InjectPress(kMid);
  Step();
  EXPECT_FLOAT_EQ(num->color().a, 0.4f);
  system_->InjectRelease(kMid);
  Step();
  EXPECT_FLOAT_EQ(num->color().a, 1);
  // Without a "Num" child nothing happens.
  Picture("Other", canvasNode_, {80, 80})->node()->AddComponent<hostui::ImageColor>();
  Step();
  system_->InjectPress(kMid);
  Step();
  system_->InjectRelease(kMid);
  Step();
}

TEST_F(GuideLayerTest, ScriptsCutAHoleAndAskTheRaycastTest) {
  Global("overlay", overlay_->node());
  Run(R"(
    local g = overlay:GetComponent(GuideLayer)
    g:SetCircleShape(640, 360, 50)
    inside = g:Accepts(Vector2(680, 360), nil)
    outside = g:Accepts(Vector2(700, 360), nil)
    g:Reset()
    after = g:Accepts(Vector2(640, 360), nil)
    local i = overlay:AddComponent(IgnoreRaycast)
    ignored = i:Accepts(Vector2(0, 0), nil)
  )");
  EXPECT_FALSE(Eval<bool>("inside"));
  EXPECT_TRUE(Eval<bool>("outside"));
  EXPECT_TRUE(Eval<bool>("after"));
  EXPECT_FALSE(Eval<bool>("ignored"));
}

}  // namespace
