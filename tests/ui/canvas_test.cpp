/*
 * Checks what ends up in the draw records of graphics: their canvas, draw order, clip rect and
 * inherited alpha. The tests build a small tree, run a frame and then read the records, because
 * changes to the tree show there only after the next frame. Two further tests cover the components
 * a kind brings along and the fields a template sets. Sorting layers outlive a single test, so the
 * fixture resets them.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/Json.h"
#include "engine/NodeTemplate.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/SortingLayer.h"
#include "tests/support/LogCapture.h"

namespace uitest {
namespace {

using engine::Canvas;
using engine::Graphic;
using engine::Node;
using engine::Vector2;

class Canvases : public UiTest {
 protected:
  // Without this reset the "Top" layer added by one test would still be there for the tests that
  // run after it.
  ~Canvases() override { engine::SortingLayer::ResetToDefault(); }
  // The object is a MaskedGraphic although the return type is its base; the mask test relies on
  // this when it casts back with static_cast.
  Graphic* Quad(const std::string& name, Node* parent = nullptr) {
    auto* g = Add<engine::MaskedGraphic>(name, parent);
    g->rectTransform()->SetSizeDelta({100, 100});
    return g;
  }
};

TEST_F(Canvases, OverrideSortingStartsItsOwnDrawOrder) {
  const int top = engine::SortingLayer::Add("Top");
  Graphic* a = Quad("A");
  Node* popup = NewRect("Popup")->node();
  auto* nested = popup->AddComponent<Canvas>();
  Graphic* inNested = Quad("InPopup", popup);
  Graphic* b = Quad("B");
  Frame();
  // Without override sorting the nested canvas draws within its parent's order.
  EXPECT_EQ(a->drawRecord().depth, 0);
  // Depth counts graphics in tree order through the nested canvas: A is 0, InPopup 1 and B 2.
  EXPECT_EQ(inNested->drawRecord().depth, 1);
  EXPECT_EQ(b->drawRecord().depth, 2);
  EXPECT_EQ(inNested->drawRecord().canvas, canvas);
  EXPECT_FALSE(nested->isRootCanvas());
  EXPECT_EQ(nested->rootCanvas(), canvas);

  nested->SetOverrideSorting(true);
  nested->SetSortingLayerName("Top");
  Frame();
  // The nested canvas now counts from 0 on its own. InPopup no longer takes a place in the
  // parent's order, so B moves up from 2 to 1.
  EXPECT_EQ(inNested->drawRecord().depth, 0);
  EXPECT_EQ(inNested->drawRecord().canvas, nested);
  EXPECT_EQ(b->drawRecord().depth, 1);
  EXPECT_EQ(nested->sortingLayerID(), top);
  EXPECT_GT(nested->renderOrder(), canvas->renderOrder());  // a later layer draws later
  // This value is the layer's place in the list, not its id: "Default" is 0 and "Top", added after
  // it, is 1.
  EXPECT_EQ(nested->sortingLayerValue(), 1);

  // Layers: "Default" first, unknown names give it.
  EXPECT_EQ(engine::SortingLayer::layers().front().name, "Default");
  nested->SetSortingLayerName("NoSuchLayer");
  EXPECT_EQ(nested->sortingLayerID(), 0);
  // Adding a name that exists returns its id instead of making a second layer, and an empty name
  // gives the default layer's id.
  EXPECT_EQ(engine::SortingLayer::Add("Top"), top);
  EXPECT_EQ(engine::SortingLayer::Add(""), 0);
}

TEST_F(Canvases, MovingAPlainAncestorMovesWhatItHoldsInTheDrawOrder) {
  // Plain transforms (no rect) grouping graphics: their moves between frames decide the order too.
  Node* back = Node::New("Back", canvasNode);
  Node* front = Node::New("Front", canvasNode);
  // The test means nothing if these nodes carry a rect, so that is ruled out first.
  ASSERT_EQ(dynamic_cast<engine::RectTransform*>(back->transform()), nullptr);
  Graphic* a = Quad("A", back);
  Graphic* b = Quad("B", front);
  Frame();
  EXPECT_EQ(a->drawRecord().depth, 0);
  EXPECT_EQ(b->drawRecord().depth, 1);

  // Only the parent moves; A itself is untouched, yet its record must change because Back now
  // comes after Front.
  back->transform()->SetAsLastSibling();
  Frame();
  EXPECT_EQ(b->drawRecord().depth, 0);
  EXPECT_EQ(a->drawRecord().depth, 1);

  ASSERT_TRUE(front->SetParent(back, false));  // now after A, inside Back
  Frame();
  EXPECT_EQ(a->drawRecord().depth, 0);
  EXPECT_EQ(b->drawRecord().depth, 1);

  // To another canvas: what it holds belongs to that canvas from the next frame.
  Node* otherNode = Node::New("Other");
  auto* other = otherNode->AddComponent<Canvas>();
  // C is already in the other canvas, so it takes depth 0 there and B, arriving later, gets 1.
  Quad("C", otherNode);
  Frame();
  // Makes sure B still belonged to the first canvas before the move, so the change seen below
  // comes from SetParent.
  ASSERT_EQ(b->canvas(), canvas);
  ASSERT_TRUE(front->SetParent(otherNode, false));
  Frame();
  EXPECT_EQ(b->canvas(), other);
  EXPECT_EQ(b->drawRecord().canvas, other);
  EXPECT_EQ(b->drawRecord().depth, 1);
  EXPECT_EQ(a->drawRecord().depth, 0);
}

TEST_F(Canvases, MasksClipMaskableGraphicsAndGroupsMultiplyAlpha) {
  auto* maskRect = NewRect("Mask");
  maskRect->SetSizeDelta({200, 100});
  maskRect->SetAnchoredPosition({50, 0});
  maskRect->node()->AddComponent<engine::Mask>();
  auto* outerGroup = maskRect->node()->AddComponent<engine::CanvasGroup>();
  outerGroup->SetAlpha(0.5f);
  Graphic* inside = Quad("Inside", maskRect->node());
  auto* unmasked = static_cast<engine::MaskedGraphic*>(Quad("Unmasked", maskRect->node()));
  // This graphic sits under the mask like the others but opts out, so its record must show no
  // clipping.
  unmasked->SetMaskable(false);
  Node* alone = NewRect("Alone", maskRect->node())->node();
  auto* ownGroup = alone->AddComponent<engine::CanvasGroup>();
  ownGroup->SetAlpha(0.5f);
  // Both groups have alpha 0.5, so this flag makes the difference: multiplied with the parent the
  // result would be 0.25, alone it stays 0.5.
  ownGroup->SetIgnoreParentGroups(true);
  Graphic* loner = Quad("Loner", alone);
  Frame();

  const auto r = inside->drawRecord();
  ASSERT_TRUE(r.clipped);
  // The mask is 200x100 and centred at x = 50, so its left edge is 50 - 100 = -50 and its bottom 0
  // - 50 = -50.
  EXPECT_EQ(r.clipRect, engine::Rect(-50, -50, 200, 100));  // in the canvas's space
  EXPECT_FLOAT_EQ(r.inheritedAlpha, 0.5f);
  EXPECT_FALSE(unmasked->drawRecord().clipped);
  EXPECT_FLOAT_EQ(loner->drawRecord().inheritedAlpha, 0.5f);  // its own group alone
  EXPECT_FLOAT_EQ(engine::CanvasGroup::AlphaAt(*loner->node()), 0.5f);

  outerGroup->SetInteractable(false);
  EXPECT_FALSE(engine::CanvasGroup::InteractableAt(*inside->node()));
  EXPECT_TRUE(engine::CanvasGroup::InteractableAt(*loner->node()));  // ignores the parents
  // Only the group changes here; the graphic below it must still pick up the new alpha in the next
  // frame.
  outerGroup->SetAlpha(0.25f);
  Frame();
  EXPECT_FLOAT_EQ(inside->drawRecord().inheritedAlpha, 0.25f);

  // The mask refuses hits outside its rect (overlay: screen pixels are world units).
  auto* mask = maskRect->node()->GetComponent<engine::Mask>();
  // On screen the mask's centre is at x = 640 + 50 = 690 and it reaches 100 to each side, so 99 is
  // accepted and 101 refused.
  EXPECT_TRUE(mask->Accepts({640 + 50 + 99, 360}, nullptr));
  EXPECT_FALSE(mask->Accepts({640 + 50 + 101, 360}, nullptr));
}

TEST_F(Canvases, AKindAddsTheKindsItNeedsFirst) {
  Node* plain = Node::New("Plain");
  auto* scaler = plain->AddComponent<engine::CanvasScaler>();
  const auto components = plain->components();
  ASSERT_EQ(components.size(), 3u);  // the rect took the plain transform's place, then canvas, scaler
  EXPECT_NE(dynamic_cast<engine::RectTransform*>(components[0]), nullptr);
  EXPECT_NE(dynamic_cast<Canvas*>(components[1]), nullptr);
  EXPECT_EQ(components[2], scaler);
  // An image needs a rect too, but the node already has one, so no second is added.
  EXPECT_NE(plain->AddComponent<engine::Image>()->rectTransform(), nullptr);
  EXPECT_EQ(plain->GetComponents<engine::RectTransform>().size(), 1u);
}

TEST_F(Canvases, TemplatesSetTheCoreFields) {
  engine::Json tree;
  std::string error;
  // The tree sets a number, an array, a colour and a boolean field, and gives one value that is
  // out of range.
  ASSERT_TRUE(engine::Json::Parse(R"({
    "name": "Screen",
    "components": [
      {"type": "Canvas", "fields": {"sortingOrder": 3, "renderMode": 7}},
      {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [640, 360]}}
    ],
    "children": [
      {"name": "List", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20]}},
        {"type": "VerticalLayoutGroup", "fields": {"padding": [1, 2, 3, 4], "spacing": 6, "childAlignment": 4}},
        {"type": "Image", "fields": {"color": [1, 0, 0, 1], "preserveAspect": true}},
        {"type": "Shadow", "fields": {"effectDistance": [3, -3]}}
      ]}
    ]})", tree, error)) << error;
  halltest::LogCapture log;
  Node* screen = engine::NodeTemplate::Spawn(tree, nullptr, nullptr);
  ASSERT_NE(screen, nullptr);
  auto* c = screen->GetComponent<Canvas>();
  EXPECT_EQ(c->sortingOrder(), 3);
  EXPECT_EQ(c->renderMode(), engine::RenderMode::WorldSpace);  // 7 clamped to the last mode
  // The reference size of 640x360 fits the 1280x720 screen exactly twice in both directions, so
  // the scale is 2 whichever side decides.
  EXPECT_NEAR(c->scaleFactor(), 2, 1e-5);
  Node* list = screen->FindChild("List");
  // The static cast holds because the template gives this node a RectTransform, which takes the
  // place of the plain transform.
  auto* rt = static_cast<engine::RectTransform*>(list->transform());
  EXPECT_EQ(rt->sizeDelta(), Vector2(-20, -20));
  auto* group = list->GetComponent<engine::VerticalLayoutGroup>();
  EXPECT_EQ(*group->padding(), engine::RectOffset(1, 2, 3, 4));
  EXPECT_EQ(group->childAlignment(), engine::TextAnchor::MiddleCenter);
  EXPECT_FLOAT_EQ(group->spacing(), 6);
  EXPECT_TRUE(list->GetComponent<engine::Image>()->preserveAspect());
  EXPECT_EQ(list->GetComponent<engine::Shadow>()->effectDistance(), Vector2(3, -3));
  // Spawning must not have logged a line with this word, so a type or field reported as unknown
  // fails the test.
  EXPECT_EQ(log.Count("unknown"), 0);
}

}  // namespace
}  // namespace uitest
