// Which graphics a pointer hits on real canvases, front to back: sorting, siblings, groups,
// masks and filters on parents.

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/SortingLayer.h"

namespace uitest {
namespace {

using engine::Image;
using engine::Node;
using engine::Vector2;

// Refuses every point left of the screen's middle.
class RightHalfOnly : public engine::Behaviour, public engine::RaycastFilter {
 public:
  bool Accepts(Vector2 p, const engine::Camera*) const override { return p.x >= 640; }
};

class RaycastTest : public UiTest {
 protected:
  RaycastTest() {
    canvasNode->AddComponent<engine::GraphicRaycaster>();
    system = Node::New("EventSystem")->AddComponent<engine::EventSystem>();
  }
  // An image `w` x `h` centred at the screen's middle plus `at`.
  Image* Picture(const std::string& name, Node* parent, Vector2 at = {}, Vector2 size = {100, 100}) {
    Image* im = Add<Image>(name, parent);
    im->rectTransform()->SetAnchoredPosition(at);
    im->rectTransform()->SetSizeDelta(size);
    return im;
  }
  std::vector<std::string> HitsAt(Vector2 screen) {
    engine::CanvasRebuildRegistry::UpdateNow();
    engine::PointerData p;
    p.position = screen;
    std::vector<engine::RaycastResult> hits;
    system->RaycastAll(p, hits);
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.node->name());
    return names;
  }
  engine::EventSystem* system = nullptr;
};

TEST_F(RaycastTest, OrderAndFiltersTable) {
  struct Case {
    const char* name;
    std::function<void()> build;
    Vector2 at;
    std::vector<std::string> hits;
  };
  const Vector2 mid{640, 360};
  const std::vector<Case> cases = {
      {"later sibling in front",
       [this] {
         Picture("A", nullptr);
         Picture("B", nullptr);
       },
       mid, {"B", "A"}},
      {"child in front of parent, outside both nothing",
       [this] { Picture("Child", Picture("Parent", nullptr)->node()); }, mid, {"Child", "Parent"}},
      {"not a raycast target, inactive, or outside its rect",
       [this] {
         Picture("Off", nullptr)->SetRaycastTarget(false);
         Picture("Hidden", nullptr)->node()->SetActive(false);
         Picture("Aside", nullptr, {300, 0});
         Picture("Hit", nullptr);
       },
       mid, {"Hit"}},
      {"a higher sorting order wins over a later sibling",
       [this] {
         Node* front = Node::New("Front", canvasNode);
         auto* c = front->AddComponent<engine::Canvas>();
         c->SetOverrideSorting(true);
         c->SetSortingOrder(5);
         front->AddComponent<engine::GraphicRaycaster>();
         Picture("InFront", front);
         Picture("Behind", nullptr);
       },
       mid, {"InFront", "Behind"}},
      {"a sorting layer after Default wins over a higher order",
       [this] {
         const int top = engine::SortingLayer::Add("Top");
         Node* a = Node::New("Layered", canvasNode);
         auto* c = a->AddComponent<engine::Canvas>();
         c->SetOverrideSorting(true);
         c->SetSortingLayerID(top);
         a->AddComponent<engine::GraphicRaycaster>();
         Node* b = Node::New("Ordered", canvasNode);
         auto* d = b->AddComponent<engine::Canvas>();
         d->SetOverrideSorting(true);
         d->SetSortingOrder(50);
         b->AddComponent<engine::GraphicRaycaster>();
         Picture("OnTop", a);
         Picture("High", b);
       },
       mid, {"OnTop", "High"}},
      {"a group that does not block raycasts hides its subtree, one ignoring parents does not help",
       [this] {
         Image* panel = Picture("Panel", nullptr);
         panel->node()->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
         Image* inner = Picture("Inner", panel->node());
         inner->node()->AddComponent<engine::CanvasGroup>()->SetIgnoreParentGroups(true);
         Picture("Free", nullptr);
       },
       mid, {"Free", "Inner"}},
      {"a mask refuses points outside its rect",
       [this] {
         Image* frame = Picture("Frame", nullptr, {}, {100, 100});
         frame->node()->AddComponent<engine::Mask>();
         Picture("Wide", frame->node(), {}, {400, 100});
       },
       {640 + 120, 360}, {}},
      {"inside the mask both are hit",
       [this] {
         Image* frame = Picture("Frame", nullptr, {}, {100, 100});
         frame->node()->AddComponent<engine::Mask>();
         Picture("Wide", frame->node(), {}, {400, 100});
       },
       mid, {"Wide", "Frame"}},
      {"a parent's filter refuses, but not across an override-sorting canvas",
       [this] {
         Image* left = Picture("Filtered", nullptr, {}, {400, 100});
         left->node()->AddComponent<RightHalfOnly>();
         Image* child = Picture("Below", left->node(), {}, {400, 100});
         Node* own = Node::New("Own", left->node());
         auto* c = own->AddComponent<engine::Canvas>();
         c->SetOverrideSorting(true);
         own->AddComponent<engine::GraphicRaycaster>();
         Picture("Shielded", own, {}, {400, 100});
         (void)child;
       },
       {600, 360}, {"Shielded"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Node* n : canvasNode->children()) engine::Object::DestroyImmediate(n);
    engine::SortingLayer::ResetToDefault();
    c.build();
    EXPECT_EQ(HitsAt(c.at), c.hits);
  }
}

TEST_F(RaycastTest, PressAndReleaseOnAnImageReachTheButtonThroughTheCanvas) {
  Image* im = Picture("Ok", nullptr);
  auto* button = im->node()->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Frame();  // the draw order the raycaster reads
  system->InjectPress({645, 365});
  system->InjectRelease({645, 365});
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(false);
  system->InjectPress({645, 365});
  system->InjectRelease({645, 365});
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(true);
  im->node()->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
  system->InjectPress({645, 365});
  system->InjectRelease({645, 365});
  EXPECT_EQ(clicks, 1) << "an enclosing group's flag counts too";
}

}  // namespace
}  // namespace uitest
