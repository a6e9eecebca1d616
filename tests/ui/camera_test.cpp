/*
 * Checks camera projections against their inverses, a canvas placed in front of a camera, messages
 * sent to components by name, and how images and renderers read sprites and materials. The
 * fixtures build on UiTest, so each test gets a fresh engine, a 1280x720 screen and a canvas. Most
 * expected numbers follow from that screen size. Values that depend on layout or drawing are read
 * after a frame where the test needs one.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>

#include "UiFixture.h"
#include "engine/Material.h"
#include "engine/Reflection.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/Renderer.h"
#include "tests/support/LogCapture.h"

namespace uitest {
namespace {

using engine::Camera;
using engine::Node;
using engine::Vector2;
using engine::Vector3;

// Compares each component on its own; `what` names the case, since the same checks run for both
// projections.
void ExpectNear(Vector3 a, Vector3 b, float tol, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

class Cameras : public UiTest {
 protected:
  // The camera is moved off the origin and turned about two axes, so a wrong sign or a swapped
  // axis in a conversion cannot go unnoticed. Size and field of view are both set whichever
  // projection is chosen.
  Camera* Make(bool ortho) {
    Node* n = Node::New(ortho ? "Ortho" : "Perspective");
    n->transform()->SetPosition({3, -2, -10});
    n->transform()->SetEulerAngles({10, 30, 0});
    auto* cam = n->AddComponent<Camera>();
    cam->SetOrthographic(ortho);
    cam->SetOrthographicSize(4);
    cam->SetFieldOfView(50);
    return cam;
  }
};

TEST_F(Cameras, WorldScreenViewportRoundTrips) {
  for (bool ortho : {false, true}) {
    Camera* cam = Make(ortho);
    const std::string what = ortho ? "ortho" : "perspective";
    // The points lie at different depths in front of the camera, which stands at z = -10.
    for (Vector3 world : {Vector3{3, -2, 5}, Vector3{-4, 6, 20}, Vector3{8, 1, 2}}) {
      const Vector3 screen = cam->WorldToScreenPoint(world);
      // Going back works only because the z of a screen point carries its depth; x and y alone
      // would give just a ray.
      ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-3f, what);
      const Vector3 vp = cam->WorldToViewportPoint(world);
      ExpectNear(cam->ViewportToWorldPoint(vp), world, 1e-3f, what);
      ExpectNear(cam->ViewportToScreenPoint(vp), screen, 1e-2f, what);
      // The screen ray passes through the point.
      const engine::Ray ray = cam->ScreenPointToRay(Vector2(screen));
      const Vector3 toPoint = world - ray.origin;
      // The dot product is the distance along the ray to the spot nearest the point, given a
      // direction of length one. That spot equals the point only if the ray passes through it.
      const float along = Vector3::Dot(toPoint, ray.direction);
      ExpectNear(ray.GetPoint(along), world, 1e-2f, what + " ray");
    }
    // The centre of the view is straight ahead.
    const Vector3 centre = cam->ViewportToWorldPoint({0.5f, 0.5f, 7});
    ExpectNear(centre, cam->transform()->position() + cam->transform()->forward() * 7, 1e-3f, what);
    // The camera goes before the next pass, so the two projections are not tested side by side.
    engine::Object::DestroyImmediate(cam->node());
  }
}

TEST_F(Cameras, ViewportAspectTargetAndMain) {
  Camera* cam = Make(true);
  EXPECT_FLOAT_EQ(cam->aspect(), 1280.0f / 720);
  // The rect is given in fractions of the screen: 0.5 * 1280 gives both the left edge and the
  // width of 640. Viewport point (0, 0) is then the corner of that area, not of the screen.
  cam->SetRect({0.5f, 0, 0.5f, 1});
  EXPECT_EQ(cam->pixelRect(), engine::Rect(640, 0, 640, 720));
  EXPECT_EQ(Vector2(cam->ViewportToScreenPoint({0, 0, 0})), Vector2(640, 0));
  cam->SetTargetTexture(engine::RenderTexture::New(256, 128, 16));
  // With a target texture the size comes from the texture: half of 256 is 128, and 128 by 128
  // gives an aspect of 1.
  EXPECT_EQ(cam->pixelWidth(), 128);
  EXPECT_FLOAT_EQ(cam->aspect(), 1);
  EXPECT_EQ(cam->targetTexture()->depth(), 16);

  // A camera is not the main one until its node carries the tag, and an inactive node is not found
  // even with it.
  EXPECT_EQ(Camera::main(), nullptr);
  cam->node()->SetTag(Camera::kMainTag);
  EXPECT_EQ(Camera::main(), cam);
  EXPECT_EQ(Node::FindByTag(Camera::kMainTag), cam->node());
  cam->node()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Node::FindByTag(Camera::kMainTag), nullptr);
}

TEST_F(Cameras, CameraCanvasFillsTheViewAndMapsScreenPoints) {
  Camera* cam = Make(false);
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(cam);
  canvas->SetPlaneDistance(50);
  auto* rt = NewRect("Button");
  rt->SetSizeDelta({200, 100});
  rt->SetAnchoredPosition({300, -100});
  // Although the camera is tilted and in perspective, one canvas unit is one screen pixel: 640 +
  // 300 across and 360 - 100 up.
  const Vector2 centre = engine::RectTransform::WorldToScreenPoint(cam, rt->position());
  EXPECT_NEAR(centre.x, 640 + 300, 0.05);
  EXPECT_NEAR(centre.y, 360 - 100, 0.05);
  Vector2 local;
  ASSERT_TRUE(engine::RectTransform::ScreenPointToLocalPoint(*rt, centre + Vector2(90, 40), cam, local));
  EXPECT_NEAR(local.x, 90, 0.05);
  EXPECT_NEAR(local.y, 40, 0.05);
  // The rect is 200 wide, so it reaches 100 to each side of its centre: 99 is inside and 101
  // outside.
  EXPECT_TRUE(engine::RectTransform::ContainsScreenPoint(*rt, centre + Vector2(99, 49), cam));
  EXPECT_FALSE(engine::RectTransform::ContainsScreenPoint(*rt, centre + Vector2(101, 0), cam));
}

// ---- named messages ----

class Receiver : public engine::Behaviour {
 public:
  int hits = 0;
  int last = 0;
  void OnHit() { ++hits; }
  // any_cast throws when the value is not an int, which the last check of the message test relies
  // on.
  void OnValue(const std::any& v) { last = std::any_cast<int>(v); }
};

class ScriptDriven : public engine::Component {
 public:
  std::string heard;
  // Hears messages through the virtual hook, without being declared. Only a true return counts as
  // heard.
  bool ReceiveMessage(std::string_view m, const std::any&) override {
    if (m != "OnHit") return false;
    heard += "hit;";
    return true;
  }
};

class Messages : public UiTest {};

TEST_F(Messages, NamedMessagesReachDeclaredAndHookedReceivers) {
  // Sending by name finds a method only through this declaration, so it comes before the first
  // send.
  engine::Reflection::Declare<Receiver>("TestReceiver").Message("OnHit", &Receiver::OnHit).Message("OnValue", &Receiver::OnValue);
  Node* root = Node::New("Root");
  auto* a = root->AddComponent<Receiver>();
  Node* child = Node::New("Child", root);
  auto* b = child->AddComponent<Receiver>();
  auto* s = child->AddComponent<ScriptDriven>();
  b->SetEnabled(false);  // disabled behaviours still hear messages

  halltest::LogCapture log;
  EXPECT_EQ(root->SendByName("OnHit"), 1);
  EXPECT_EQ(a->hits, 1);
  EXPECT_EQ(b->hits, 0);
  // Send stays on the root, while broadcast goes on to the child: two Receivers and the hook make
  // 3. For OnValue the hook returns false, so the count is 2.
  EXPECT_EQ(root->BroadcastByName("OnHit"), 3);
  EXPECT_EQ(b->hits, 1);
  EXPECT_EQ(s->heard, "hit;");
  EXPECT_EQ(root->BroadcastByName("OnValue", 42), 2);
  EXPECT_EQ(b->last, 42);
  EXPECT_EQ(log.Count("has no receiver"), 0);

  // The last argument turns off the log line for a message nobody hears. The same call without it
  // logs the name once.
  EXPECT_EQ(root->SendByName("Missing", {}, false), 0);
  EXPECT_EQ(log.Count("Missing"), 0);
  EXPECT_EQ(root->SendByName("Missing"), 0);
  EXPECT_EQ(log.Count("'Missing'"), 1);
  child->SetActive(false);
  EXPECT_EQ(root->BroadcastByName("OnHit"), 1);  // the inactive child is left out
  EXPECT_EQ(child->SendByName("OnHit", {}, false), 0);
  // A receiver that throws is logged; the others still hear.
  EXPECT_EQ(root->SendByName("OnValue", std::string("not an int")), 1);
  // The receiver that threw still counted as reached, so the send returned 1 and the failure shows
  // only in the log.
  EXPECT_EQ(log.Count("failed"), 1);
}

// ---- pictures and renderers ----

class Pictures : public UiTest {};

TEST_F(Pictures, ImageQuadUsesTheSpriteRectUvs) {
  auto tex = std::make_shared<engine::Texture2D>(200, 100);
  // On a 200x100 texture this rect gives u from 50/200 = 0.25 to 150/200 = 0.75 and v from 20/100
  // = 0.2 to 60/100 = 0.6.
  auto sprite = std::make_shared<engine::Sprite>("s", "", tex, engine::Rect{50, 20, 100, 40});
  auto* img = Add<engine::Image>("Image");
  img->SetSprite(sprite);
  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform()->rect().size(), Vector2(100, 40));
  img->rectTransform()->SetSizeDelta({100, 100});
  // The sprite fills the full width of 100 and keeps a height of 40, hence y from -20 to 20.
  img->SetPreserveAspect(true);
  Frame();
  const auto& v = img->mesh().vertices();
  ASSERT_EQ(v.size(), 4u);
  // BL, TL, TR, BR; the 100x40 sprite fitted into 100x100 around the centre.
  const Vector2 pos[4] = {{-50, -20}, {-50, 20}, {50, 20}, {50, -20}};
  const Vector2 uv[4] = {{0.25f, 0.2f}, {0.25f, 0.6f}, {0.75f, 0.6f}, {0.75f, 0.2f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Vector2(v[std::size_t(i)].position), pos[i]) << i;
    EXPECT_EQ(Vector2(v[std::size_t(i)].uv0.x, v[std::size_t(i)].uv0.y), uv[i]) << i;
  }
  EXPECT_EQ(img->drawRecord().texture, static_cast<engine::Texture*>(tex.get()));
}

TEST_F(Pictures, RendererKeepsItsOwnMaterialInstance) {
  auto shared = std::make_shared<engine::Material>("Sprites/Default", "Shared");
  shared->SetColor("_Color", engine::Color::red());
  Node* n = Node::New("Sprite");
  auto* r1 = n->AddComponent<engine::Renderer>();
  auto* r2 = Node::New("Other")->AddComponent<engine::Renderer>();
  r1->SetSharedMaterial(shared);
  r2->SetSharedMaterial(shared);
  // The first call makes the renderer's own copy and later calls return the same one, so changes
  // to it reach neither the shared material nor the other renderer.
  engine::Material* own = r1->material();
  ASSERT_NE(own, shared.get());
  EXPECT_EQ(r1->material(), own);  // kept
  own->SetColor("_Color", engine::Color::blue());
  own->SetFloat("_Alpha", 0.5f);
  EXPECT_EQ(shared->GetColor("_Color"), engine::Color::red());
  EXPECT_EQ(r2->material()->GetColor("_Color"), engine::Color::red());
  EXPECT_FLOAT_EQ(r1->material()->GetFloat("_Alpha"), 0.5f);
  r1->SetSortingLayerName("NoSuchLayer");
  EXPECT_EQ(r1->sortingLayerID(), 0);
}

}  // namespace
}  // namespace uitest
