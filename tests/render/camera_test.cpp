// Cameras drawing the scene's renderers: meshes through a perspective view with the depth
// buffer deciding what is in front whatever the draw order, lines as quads facing the camera.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/LineRenderer.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/Camera.h"

namespace {

using namespace engine;

class CameraDrawTest : public ::testing::Test {
 protected:
  CameraDrawTest() { Screen::SetResolution(64, 48, true); }

  Camera* NewCamera(bool ortho) {
    Node* n = Node::New("Camera");
    n->transform()->SetPosition({0, 0, -10});
    auto* c = n->AddComponent<Camera>();
    c->SetOrthographic(ortho);
    c->SetOrthographicSize(5);
    c->SetClearFlags(CameraClearFlags::SolidColor);
    c->SetBackgroundColor(Color::black());
    return c;
  }

  // A square of side `side` at depth z, facing the camera, in one colour.
  MeshRenderer* Square(float z, float side, Color32 colour, int order) {
    Node* n = Node::New("Square");
    auto mesh = std::make_shared<Mesh>();
    const float h = side / 2;
    const std::vector<Vector3> v{{-h, -h, z}, {-h, h, z}, {h, h, z}, {h, -h, z}};
    const std::vector<Color32> c(4, colour);
    const std::vector<int> tri{0, 1, 2, 2, 3, 0};
    mesh->SetVertices(v);
    mesh->SetColors32(c);
    mesh->SetTriangles(tri);
    n->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto* r = n->AddComponent<MeshRenderer>();
    r->SetSortingOrder(order);
    return r;
  }

  Engine eng;
};

TEST_F(CameraDrawTest, TheNearerMeshHidesTheFartherWhicheverDrawsLast) {
  NewCamera(false);
  MeshRenderer* near = Square(0, 4, {255, 255, 255, 255}, 5);  // drawn after the far one
  auto red = std::make_shared<Material>("Unlit/Color");
  red->SetColor("_Color", Color::red());
  near->SetSharedMaterial(red);
  Square(10, 40, {0, 255, 0, 255}, 0);
  eng.Step(1.0f / 30);
  EXPECT_EQ(Screen::GetPixel(32, 24), (Color32{255, 0, 0, 255}));  // texture white × vertex × material
  EXPECT_EQ(Screen::GetPixel(2, 2), (Color32{0, 255, 0, 255}));
  // Drawn first now, the near one still wins where they overlap.
  near->SetSortingOrder(-5);
  eng.Step(1.0f / 30);
  EXPECT_EQ(Screen::GetPixel(32, 24), (Color32{255, 0, 0, 255}));
  // At z = 0 and 10 units away, a side of 4 spans 4 / (2·tan 30° · 10) of the 48 rows: about 16.6.
  int rows = 0;
  for (int y = 0; y < 48; ++y) rows += Screen::GetPixel(32, y).r == 255;
  EXPECT_NEAR(rows, 16.6, 1.0);
}

TEST_F(CameraDrawTest, ALineIsAQuadOfItsWidthInItsColours) {
  NewCamera(true);  // 10 units over 48 rows
  Node* n = Node::New("Line");
  auto* line = n->AddComponent<LineRenderer>();
  line->SetPositions({{-4, 0, 0}, {4, 0, 0}});
  line->SetStartWidth(1);
  line->SetEndWidth(1);
  line->SetStartColor(Color{1, 1, 0, 1});
  line->SetEndColor(Color{1, 1, 0, 1});
  eng.Step(1.0f / 30);
  EXPECT_EQ(Screen::GetPixel(32, 24), (Color32{255, 255, 0, 255}));
  EXPECT_EQ(Screen::GetPixel(32, 30), (Color32{0, 0, 0, 255}));  // 1.25 units above: past its half width
  EXPECT_EQ(Screen::GetPixel(2, 24), (Color32{0, 0, 0, 255}));   // left of its start
  line->SetEnabled(false);
  eng.Step(1.0f / 30);
  EXPECT_EQ(Screen::GetPixel(32, 24), (Color32{0, 0, 0, 255}));
}

}  // namespace
