/*
 * Checks how a rect is derived from its anchors, pivot, anchored position and size delta, and how
 * writes to one value show in the others. The fixture supplies a 400 by 300 parent centred on its
 * own pivot, so its edges lie at x -200 and 200 and y -150 and 150, and the expected numbers
 * follow from these. Children are read back straight after a change, without a frame in between.
 * Later tests add a scaled parent, a resize passed down the tree and a change of parent.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/UiComponent.h"

namespace uitest {
namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

class RectMaths : public UiTest {
 protected:
  RectMaths() {
    parent = NewRect("Parent");
    parent->SetSizeDelta({400, 300});  // rect (-200, -150, 400, 300)
  }
  RectTransform* parent;
};

// Size is the anchor span times the parent's size plus the size delta: the stretched row gets 400
// - 20 = 380 by 300 - 10 = 290. The rect starts at minus pivot times size. The local position is
// the point at the pivot's fraction between the anchors, plus the anchored position: for the half
// band, -200 + 0.25 * 400 = -100.
TEST_F(RectMaths, AnchorsPivotsAndSizes) {
  struct Row {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect rect;
    Vector2 local;
  } rows[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50}, {10, 20}},
      {"stretch, pivot bottom-left", {0, 0}, {1, 1}, {0, 0}, {5, 5}, {-20, -10}, {0, 0, 380, 290}, {-195, -145}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 60}, {-50, -60, 50, 60}, {190, 140}},
      {"half width band", {0, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {0, 40}, {-100, 0, 200, 40}, {-100, 0}},
  };
  for (const Row& r : rows) {
    RectTransform* rt = NewRect(r.what, parent->node());
    rt->Set(r.anchorMin, r.anchorMax, r.pivot, r.anchored, r.sizeDelta);
    ExpectRect(rt->rect(), r.rect, r.what);
    EXPECT_EQ(Vector2(rt->localPosition()), r.local) << r.what;
    // Writing the local position moves the anchored position with it.
    rt->SetLocalPosition({r.local.x + 7, r.local.y - 3, 0});
    // The anchors stay put, so both positions shift by the same (7, -3).
    EXPECT_EQ(rt->anchoredPosition(), r.anchored + Vector2(7, -3)) << r.what;
  }
}

TEST_F(RectMaths, InsetsAndOffsets) {
  RectTransform* rt = NewRect("Child", parent->node());
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 10, 80);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 30);
  // Corners run bottom-left, top-left, top-right, bottom-right. Adding the local position gives
  // edges in the parent's space, whatever the pivot is.
  auto c = rt->GetLocalCorners();
  // Left edge 10 in from the parent's, top edge 5 down from its top.
  EXPECT_NEAR(rt->localPosition().x + c[0].x, -190, 1e-3);
  EXPECT_NEAR(rt->localPosition().y + c[1].y, 145, 1e-3);
  EXPECT_NEAR(rt->rect().width, 80, 1e-3);

  // These calls replace the earlier placement on both axes: the right edge comes to 200 - 20 =
  // 180.
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 20, 40);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 0, 10);
  c = rt->GetLocalCorners();
  EXPECT_NEAR(rt->localPosition().x + c[2].x, 180, 1e-3);
  EXPECT_NEAR(rt->localPosition().y + c[0].y, -150, 1e-3);

  RectTransform* band = NewRect("Band", parent->node());
  band->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  band->SetOffsetMin({10, 20});
  band->SetOffsetMax({-30, -40});
  // The edges are -190 and 170 across, -130 and 110 up, hence 360 by 240. The rect is measured
  // from its pivot, so the shifted centre does not show in it.
  ExpectRect(band->rect(), {-180, -120, 360, 240}, "offsets");
  EXPECT_EQ(band->offsetMin(), Vector2(10, 20));
  EXPECT_EQ(band->offsetMax(), Vector2(-30, -40));

  band->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_NEAR(band->rect().width, 100, 1e-3);
  // The anchors still span the parent's 400, so a width of 100 needs 100 - 400 = -300.
  EXPECT_NEAR(band->sizeDelta().x, -300, 1e-3);
}

TEST_F(RectMaths, WorldCornersUnderAScaledParent) {
  parent->SetLocalScale({2, 2, 1});
  parent->SetAnchoredPosition({100, 0});
  RectTransform* rt = NewRect("Child", parent->node());
  rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {10, 20}, {100, 50});  // rect (0, -50, 100, 50)
  const Vector3 p = parent->position();
  auto w = rt->GetWorldCorners();
  // The child's corners in the parent's space; the loop doubles them for the parent's scale and
  // adds its position.
  const Vector3 want[4] = {{10, -30, 0}, {10, 20, 0}, {110, 20, 0}, {110, -30, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(w[i].x, p.x + 2 * want[i].x, 1e-3) << i;
    EXPECT_NEAR(w[i].y, p.y + 2 * want[i].y, 1e-3) << i;
  }
  // Screen points map back into the rect through the scale (overlay: world units are pixels).
  Vector2 local;
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPoint(*rt, Vector2(w[2]), nullptr, local));
  EXPECT_EQ(local, Vector2(100, 0));
  EXPECT_TRUE(RectTransform::ContainsScreenPoint(*rt, Vector2((w[0] + w[2]) * 0.5f), nullptr));
  // One pixel to the right is half a unit in the child's space, already outside.
  EXPECT_FALSE(RectTransform::ContainsScreenPoint(*rt, Vector2(w[2]) + Vector2(1, 0), nullptr));
}

class DimensionProbe : public engine::UiComponent {
 public:
  int changes = 0;

 protected:
  void OnRectTransformDimensionsChange() override { ++changes; }
};

TEST_F(RectMaths, AParentResizeReDerivesChildrenAndTellsThem) {
  RectTransform* stretch = NewRect("Stretch", parent->node());
  stretch->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10});
  // Added after the anchors are set, so the setup's own size changes are not counted.
  auto* probe = stretch->node()->AddComponent<DimensionProbe>();
  RectTransform* grandchild = NewRect("Corner", stretch->node());
  grandchild->Set({1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {10, 10});

  parent->SetSizeDelta({600, 300});
  EXPECT_NEAR(stretch->rect().width, 590, 1e-3);
  EXPECT_EQ(probe->changes, 1);
  // Half of the new width: 590 / 2 = 295.
  EXPECT_NEAR(grandchild->localPosition().x, 295, 1e-3);  // follows its anchor
  EXPECT_EQ(grandchild->anchoredPosition(), Vector2(0, 0));

  parent->SetAnchoredPosition({30, 30});  // a move is no resize
  EXPECT_EQ(probe->changes, 1);
}

TEST_F(RectMaths, ReparentingKeepsTheWorldPlace) {
  RectTransform* other = NewRect("Other");
  other->SetAnchoredPosition({100, 50});
  RectTransform* rt = NewRect("Moved", parent->node());
  rt->SetAnchoredPosition({10, 10});
  const Vector3 before = rt->position();
  rt->SetParent(other, true);
  EXPECT_EQ(rt->position(), before);
  // The old parent is at the origin of their shared space, so 10 - 100 = -90 and 10 - 50 = -40.
  EXPECT_EQ(rt->anchoredPosition(), Vector2(-90, -40));
}

}  // namespace
}  // namespace uitest
