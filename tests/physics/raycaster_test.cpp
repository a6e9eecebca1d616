// The event system's physics raycasters: the pointer's ray through their camera against the
// colliders, nearest first, behind the canvases, within the camera's and the raycaster's masks.

#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/Screen.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Raycasts.h"

namespace phystest {
namespace {

using engine::Vector2;
using engine::Vector3;

// Each test places an eye with a raycaster, adds colliders on chosen spots and asks the event
// system what lies under a screen point. The fixed 1280 by 720 screen gives the pixel positions in
// the tests their meaning, and one event system answers both through HitsAt and through
// RaycastAll.
class RaycasterTest : public PhysicsTest {
 protected:
  RaycasterTest() {
    engine::Screen::SetResolution(1280, 720, true);
    system = engine::Node::New("EventSystem")->AddComponent<engine::EventSystem>();
  }
  std::vector<std::string> HitsAt(Vector2 screen) { return halltest::HitNames(*system, screen); }
  engine::EventSystem* system = nullptr;
};

TEST_F(RaycasterTest, CollidersOnTheRayNearestFirstBehindTheCanvasWithinTheMasks) {
  auto* eye = With<engine::PhysicsRaycaster>("Eye", {0, 0, -10});
  engine::Camera* camera = eye->eventCamera();
  ASSERT_NE(camera, nullptr) << "the raycaster brings its camera";
  engine::Node* ball = With<engine::SphereCollider>("Ball", {0, 0, 0})->node();
  ball->SetLayer(3);
  engine::Node* crate = With<engine::BoxCollider>("Crate", {0, 0, 5})->node();
  crate->SetLayer(4);
  With<engine::SphereCollider>("Aside", {6, 0, 0});
  engine::Node* canvas = engine::Node::New("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::GraphicRaycaster>();
  engine::Node::New("Panel", canvas)->AddComponent<engine::Image>()->rectTransform()->SetSizeDelta({100, 100});
  // Half of 1280 by 720, so the ray leaves the eye along +z and meets Ball at z 0 before Crate at
  // z 5. Aside at x 6 stays off it.
  const Vector2 mid{640, 360};

  EXPECT_EQ(HitsAt(mid), (std::vector<std::string>{"Panel", "Ball", "Crate"}));
  // 140 pixels from the middle, well past the panel's half height of 50, so the canvas gives no
  // hit here either.
  EXPECT_EQ(HitsAt({640, 500}), std::vector<std::string>{}) << "a ray past every collider";
  // Clears bit 3, Ball's layer, and leaves bit 4, Crate's, set.
  eye->eventMask = ~(1 << 3);
  EXPECT_EQ(HitsAt(mid), (std::vector<std::string>{"Panel", "Crate"})) << "the raycaster's mask";
  // -1 has every bit set. Each setting is put back before the next is tried, so a missing hit has
  // one cause.
  eye->eventMask = -1;
  camera->SetCullingMask(~(1 << 4));
  EXPECT_EQ(HitsAt(mid), (std::vector<std::string>{"Panel", "Ball"})) << "the camera's mask";
  camera->SetCullingMask(-1);
  // From z -10 the far plane falls at z = near + 2, beyond Ball's centre at 0 and short of Crate,
  // centred on 5.
  camera->SetFarClipPlane(camera->nearClipPlane() + 12);
  EXPECT_EQ(HitsAt(mid), (std::vector<std::string>{"Panel", "Ball"})) << "up to the far plane";
  camera->SetFarClipPlane(1000);
  // A quarter of 1280 is 320 pixels, so x 640 lies outside the view. The panel is still hit,
  // because the canvas does not depend on this camera.
  camera->SetRect({0, 0, 0.25f, 1});
  EXPECT_EQ(HitsAt(mid), std::vector<std::string>{"Panel"}) << "a point outside the camera's rect";
  camera->SetRect({0, 0, 1, 1});
  eye->SetEnabled(false);
  EXPECT_EQ(HitsAt(mid), std::vector<std::string>{"Panel"}) << "a disabled raycaster";
}

TEST_F(RaycasterTest, TwoDimensionalCollidersAreMetWhereTheRayCrossesTheirPlane) {
  // Expected distances are written relative to the camera's own near plane, so they hold for
  // whatever default it has.
  const float near = With<engine::Physics2DRaycaster>("Eye", {0, 0, -10})->eventCamera()->nearClipPlane();
  With<engine::BoxCollider2D>("Tile", {0, 0, 0})->SetSize({2, 2});
  With<engine::CircleCollider2D>("Coin", {0, 0, 3});
  With<engine::SphereCollider>("Ball", {0, 0, 1});  // a 3D collider is not the 2D raycaster's
  engine::PointerData p;
  p.position = {640, 360};
  std::vector<engine::RaycastResult> hits;
  system->RaycastAll(p, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].node->name(), "Tile");
  // From the eye at z -10 to the tile's plane at z 0 is 10 units, less the stretch before the near
  // plane. Coin at z 3 gives 13 in the same way.
  EXPECT_NEAR(hits[0].distance, 10 - near, 1e-4) << "measured from the near plane";
  EXPECT_NEAR(hits[0].worldPosition.z, 0, 1e-4);
  EXPECT_EQ(hits[1].node->name(), "Coin");
  EXPECT_NEAR(hits[1].distance, 13 - near, 1e-4);
}

}  // namespace
}  // namespace phystest
