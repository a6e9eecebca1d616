// Which graphics a pointer hits on real canvases, front to back: sorting, siblings, groups,
// masks and filters on parents.

#include <algorithm>
#include <functional>
#include <random>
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
#include "tests/support/Raycasts.h"

namespace uitest {
namespace {

using engine::Image;
using engine::Node;
using engine::Vector2;

// Refuses every point left of the screen's middle.
class RightHalfOnly : public engine::Behaviour, public engine::RaycastFilter {
 public:
  // The bound is inclusive: a point at x = 640 passes, while the table's point at x = 600 is
  // refused.
  bool Accepts(Vector2 p, const engine::Camera*) const override { return p.x >= 640; }
};

// Accepts every point after raycasting again from inside the filter, as script filters may.
class AsksAgain : public engine::Behaviour, public engine::RaycastFilter {
 public:
  // The raycast made here reaches this same filter again. On that nested call depth is already 1,
  // so it skips the query and just accepts; without the counter the two would call each other
  // without end. The last outermost call decides what inner holds.
  bool Accepts(Vector2 p, const engine::Camera*) const override {
    if (depth++ == 0) inner = halltest::HitNames(*system, p);
    --depth;
    return true;
  }
  // Must be set before the first raycast, because Accepts dereferences it.
  const engine::EventSystem* system = nullptr;
  // Mutable because Accepts is const; it is back at 0 once the outermost call returns.
  mutable int depth = 0;
  mutable std::vector<std::string> inner;
};

class RaycastTest : public UiTest {
 protected:
  // The raycaster sits on the canvas node itself and the event system on a node of its own, so
  // both survive the tables below, which destroy the canvas's children between cases.
  RaycastTest() {
    canvasNode->AddComponent<engine::GraphicRaycaster>();
    system = Node::New("EventSystem")->AddComponent<engine::EventSystem>();
  }
  // An image `w` x `h` centred at the screen's middle plus `at`.
  Image* Picture(const std::string& name, Node* parent, Vector2 at = {}, Vector2 size = {100, 100}) {
    // Tests pass a null parent for an image directly on the canvas. With the default place and
    // size it spans x 590 to 690 and y 310 to 410.
    Image* im = Add<Image>(name, parent);
    im->rectTransform()->SetAnchoredPosition(at);
    im->rectTransform()->SetSizeDelta(size);
    return im;
  }
  std::vector<std::string> HitsAt(Vector2 screen) { return halltest::HitNames(*system, screen); }
  engine::EventSystem* system = nullptr;
};

TEST_F(RaycastTest, OrderAndFiltersTable) {
  struct Case {
    const char* name;
    std::function<void()> build;
    Vector2 at;
    // Names from front to back, compared as a whole: a wrong order, an extra hit or a missing one
    // fails the case.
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
         // Spans x 890 to 990, so the middle misses it.
         Picture("Aside", nullptr, {300, 0});
         Picture("Hit", nullptr);
       },
       mid, {"Hit"}},
      {"a higher sorting order wins over a later sibling",
       [this] {
         // Front is the earlier sibling, so sibling order alone would put Behind first; the order
         // 5 on its own canvas turns that round.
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
         // Ordered is the later sibling and has the order 50, so both of those would favour High.
         // The layer alone puts OnTop first, which shows that layers are compared before orders.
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
         // This takes Panel out of the hits. Inner's own group ignores the groups above it, so
         // Inner stays in the expected list, behind the later sibling Free.
         panel->node()->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
         Image* inner = Picture("Inner", panel->node());
         inner->node()->AddComponent<engine::CanvasGroup>()->SetIgnoreParentGroups(true);
         Picture("Free", nullptr);
       },
       mid, {"Free", "Inner"}},
      {"a mask refuses points outside its rect",
       [this] {
         // Frame spans x 590 to 690 and Wide 440 to 840. The point at x = 760 lies in Wide's rect,
         // so it is the mask that keeps Wide out of the hits.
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
         // At x = 600 this refuses Filtered itself and also its child Below, though both rects (x
         // 440 to 840) contain the point.
         left->node()->AddComponent<RightHalfOnly>();
         Image* child = Picture("Below", left->node(), {}, {400, 100});
         Node* own = Node::New("Own", left->node());
         auto* c = own->AddComponent<engine::Canvas>();
         // With override sorting, the filter on Filtered no longer counts for graphics under this
         // canvas, so Shielded is hit at the same point.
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
    // Layers live outside the node tree, so destroying the children does not remove the "Top"
    // layer an earlier case added.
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
  // Switched on again so that the group added next is what holds back the click.
  button->SetInteractable(true);
  im->node()->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
  system->InjectPress({645, 365});
  system->InjectRelease({645, 365});
  EXPECT_EQ(clicks, 1) << "an enclosing group's flag counts too";
}

// The raycaster keeps its graphics and their screen bounds between raycasts: each change made
// after a raycast must show in the next one.
TEST_F(RaycastTest, ChangesAfterARaycastShowInTheNext) {
  struct Case {
    const char* name;
    // Gets two overlapping images, B in front of A, after a first raycast has already seen them.
    std::function<void(Image* a, Image* b)> change;
    Vector2 at;
    std::vector<std::string> hits;
  };
  const Vector2 mid{640, 360};
  const std::vector<Case> cases = {
      {"moved away", [](Image* a, Image*) { a->rectTransform()->SetAnchoredPosition({300, 0}); }, mid, {"B"}},
      {"moved under the point", [](Image* a, Image*) { a->rectTransform()->SetAnchoredPosition({300, 0}); },
       {940, 360}, {"A"}},
      {"grown to the point", [](Image* a, Image*) { a->rectTransform()->SetSizeDelta({700, 100}); }, {940, 360}, {"A"}},
      {"parent scaled", [](Image* a, Image*) { a->transform()->parent()->SetLocalScale({4, 4, 1}); }, {800, 360},
       {"B", "A"}},
      {"reordered", [](Image* a, Image*) { a->transform()->SetAsLastSibling(); }, mid, {"A", "B"}},
      {"destroyed", [](Image* a, Image*) { engine::Object::DestroyImmediate(a->node()); }, mid, {"B"}},
      {"a new one", [this](Image*, Image*) { Picture("C", nullptr); }, mid, {"C", "B", "A"}},
      {"moved under another parent",
       [this](Image* a, Image*) {
         // Passing false keeps A's local placement rather than its world place, so A lands on
         // Host's middle at x = 940 and, as its child, in front of it.
         a->transform()->SetParent(Picture("Host", nullptr, {300, 0})->transform(), false);
       },
       {940, 360}, {"A", "Host"}},
      {"rotated onto the point",
       [](Image* a, Image*) {
         // Unrotated, this rect spans y 350 to 370. Turned by 90 degrees it spans y 10 to 710 and
         // x 630 to 650, which takes in (640, 600); B ends at y 410.
         a->rectTransform()->SetSizeDelta({700, 20});
         a->transform()->SetLocalEulerAngles({0, 0, 90});
       },
       {640, 600}, {"A"}},
      {"scaled to nothing: the exact test takes every point of the plane",
       [](Image* a, Image*) { a->transform()->SetLocalScale({0, 0, 1}); }, {40, 40}, {"A"}},
      {"switched off", [](Image* a, Image*) { a->node()->SetActive(false); }, mid, {"B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Node* n : canvasNode->children()) engine::Object::DestroyImmediate(n);
    // The "parent scaled" case scales the canvas node itself, which outlives its destroyed
    // children, so the scale is put back before the next pair is built.
    canvasNode->transform()->SetLocalScale({1, 1, 1});
    Image* a = Picture("A", nullptr);
    Image* b = Picture("B", nullptr);
    // This raycast is part of the setup: it fills what the raycaster keeps, so that the change has
    // something to make stale. Without it a case would pass even if nothing were ever refreshed.
    ASSERT_EQ(HitsAt(mid), (std::vector<std::string>{"B", "A"}));
    c.change(a, b);
    EXPECT_EQ(HitsAt(c.at), c.hits);
  }
}

TEST_F(RaycastTest, AFilterThatRaycastsAgainLeavesTheOuterRaycastWhole) {
  Image* host = Picture("Host", nullptr);
  auto* filter = host->node()->AddComponent<AsksAgain>();
  filter->system = system;
  // Shifted by 0 to 5 pixels, the children all still cover the point. They come out last sibling
  // first, C5 to C0, with their parent Host behind them.
  for (int i = 0; i < 6; ++i) Picture("C" + std::to_string(i), host->node(), {float(i), 0});
  Picture("Aside", nullptr, {300, 0});
  Picture("Top", nullptr);
  const std::vector<std::string> want = {"Top", "C5", "C4", "C3", "C2", "C1", "C0", "Host"};
  EXPECT_EQ(HitsAt({640, 360}), want);
  // The list starts empty, so this also proves that the nested raycast ran, and ran to its end.
  EXPECT_EQ(filter->inner, want);
}

// The screen bounds only ever spare the exact test: random nested rects (scaled, mirrored,
// some rotated or scaled to almost nothing) against points on and just beside their corners.
TEST_F(RaycastTest, HitsMatchTheExactTestOfEveryGraphic) {
  // The fixed seed makes a failing round come up again on the next run.
  std::mt19937 rng(7);
  const auto uniform = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  for (int round = 0; round < 20; ++round) {
    for (Node* n : canvasNode->children()) engine::Object::DestroyImmediate(n);
    std::vector<Image*> all;
    for (int i = 0; i < 30; ++i) {
      // Graphics 0, 3, 6 and so on sit directly on the canvas; the others go under a random
      // earlier one, so scales and rotations pile up through several levels.
      Node* parent = all.empty() || i % 3 == 0 ? nullptr : all[std::size_t(rng() % all.size())]->node();
      Image* im = Picture("G" + std::to_string(i), parent, {uniform(-400, 400), uniform(-300, 300)},
                          {uniform(1, 300), uniform(1, 300)});
      const int kind = int(rng() % 8);
      // Kind 0 squeezes the width to almost nothing and kind 1 mirrors it, so a drawn 1.5 becomes
      // -1.5. Kind 2 keeps a plain scale and is rotated below.
      const float sx = kind == 0 ? 1e-7f : uniform(0.25f, 3) * (kind == 1 ? -1 : 1);
      im->transform()->SetLocalScale({sx, uniform(0.25f, 3), 1});
      if (kind == 2) im->transform()->SetLocalEulerAngles({0, 0, uniform(0, 360)});
      im->rectTransform()->SetPivot({uniform(0, 1), uniform(0, 1)});
      all.push_back(im);
    }
    std::vector<Vector2> points;
    // World corners serve as screen points because the canvas is an overlay. 30 images with 4
    // corners and 3 offsets give 360 points, some of which can lie off the screen.
    for (Image* im : all)
      for (const engine::Vector3& c : im->rectTransform()->GetWorldCorners())
        for (float d : {-1e-3f, 0.0f, 1e-3f}) points.push_back({c.x + d, c.y - d});
    for (int i = 0; i < 100; ++i) points.push_back({uniform(0, 1280), uniform(0, 720)});
    for (const Vector2 p : points) {
      std::vector<std::string> want;
      for (Image* im : all)
        if (engine::RectTransform::ContainsScreenPoint(*im->rectTransform(), p, nullptr)) want.push_back(im->node()->name());
      std::vector<std::string> got = HitsAt(p);
      // The exact test runs in creation order and the raycast front to back, so both are sorted:
      // this test compares which graphics are hit, not their order.
      std::sort(want.begin(), want.end());
      std::sort(got.begin(), got.end());
      ASSERT_EQ(got, want) << "round " << round << " at " << p.x << ", " << p.y;
    }
  }
}

}  // namespace
}  // namespace uitest
