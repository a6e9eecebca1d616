#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Object.h"
#include "engine/Texture2D.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/MeshEffect.h"

namespace uitest {
namespace {

using engine::CanvasRebuildRegistry;
using engine::CanvasUpdate;
using engine::Graphic;
using engine::MeshBuilder;
using engine::UiVertex;
using engine::Vector2;

std::vector<Vector2> Positions(const MeshBuilder& mb) {
  std::vector<Vector2> out;
  for (const UiVertex& v : mb.triangleStream()) out.push_back(Vector2(v.position));
  return out;
}

TEST(MeshBuilderTest, QuadsAndTheTriangleStream) {
  MeshBuilder mb;
  UiVertex q[4];
  for (int i = 0; i < 4; ++i) q[i].position = {float(i), 0, 0};
  mb.AddQuad(q);
  EXPECT_EQ(mb.indices(), (std::vector<int>{0, 1, 2, 2, 3, 0}));
  auto stream = mb.triangleStream();
  ASSERT_EQ(stream.size(), 6u);
  const float order[6] = {0, 1, 2, 2, 3, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(stream[i].position.x, order[i]);
  MeshBuilder back;
  back.SetTriangleStream(stream);
  EXPECT_EQ(back.vertexCount(), 6);
  EXPECT_EQ(back.triangleStream().size(), 6u);
  EXPECT_THROW(back.AddTriangle(0, 1, 6), std::out_of_range);
  back.AddQuadStream({q[0], q[1], q[2], q[3], q[0]});  // the partial quad is dropped
  EXPECT_EQ(back.vertexCount(), 10);
}

class Graphics : public UiTest {
 protected:
  Graphic* Quad(const std::string& name) {
    Graphic* g = Add<Graphic>(name);
    g->rectTransform()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 10});
    return g;
  }
};

TEST_F(Graphics, EffectsApplyInComponentOrderOnWhatCameBefore) {
  Graphic* g = Quad("Quad");
  auto* shadow = g->node()->AddComponent<engine::Shadow>();
  auto* outline = g->node()->AddComponent<engine::Outline>();
  outline->SetEffectDistance({2, 3});
  Frame();
  const auto pos = Positions(g->mesh());
  ASSERT_EQ(pos.size(), 6u * 2 * 5);
  const Vector2 bl(-10, -5);
  // Outline copies of [shadow, original] first: (x, y), (x, -y), (-x, y), (-x, -y).
  const Vector2 offsets[4] = {{2, 3}, {2, -3}, {-2, 3}, {-2, -3}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(pos[std::size_t(k) * 12], bl + Vector2(1, -1) + offsets[k]) << k;
    EXPECT_EQ(pos[std::size_t(k) * 12 + 6], bl + offsets[k]) << k;
  }
  EXPECT_EQ(pos[48], bl + Vector2(1, -1));  // the shadow's copy
  EXPECT_EQ(pos[54], bl);                   // the original, drawn last
  const auto stream = g->mesh().triangleStream();
  EXPECT_EQ(stream[54].color, engine::Color32(255, 255, 255, 255));
  EXPECT_EQ(stream[48].color, engine::Color32(0, 0, 0, 128));

  // Disabled effects drop out; the graphic rebuilds.
  shadow->SetEnabled(false);
  outline->SetEnabled(false);
  Frame();
  EXPECT_EQ(Positions(g->mesh()).size(), 6u);
}

TEST_F(Graphics, DrawRecordCarriesTextureMaterialAlphaDepthAndClip) {
  Graphic* a = Quad("A");
  Graphic* b = Quad("B");
  auto* group = canvasNode->AddComponent<engine::CanvasGroup>();
  group->SetAlpha(0.5f);
  Frame();
  auto ra = a->drawRecord(), rb = b->drawRecord();
  EXPECT_EQ(ra.texture, static_cast<engine::Texture*>(Graphic::whiteTexture()));
  EXPECT_EQ(ra.material, Graphic::defaultMaterial());
  EXPECT_FLOAT_EQ(ra.inheritedAlpha, 0.5f);
  EXPECT_EQ(ra.depth, 0);
  EXPECT_EQ(rb.depth, 1);
  EXPECT_EQ(ra.canvas, canvas);
  EXPECT_FALSE(ra.clipped);
  b->node()->transform()->SetAsFirstSibling();
  Frame();
  EXPECT_EQ(b->drawRecord().depth, 0);
  EXPECT_EQ(a->drawRecord().depth, 1);
}

TEST_F(Graphics, CrossFadeIsATintAndKeepsAlphaAboveOne) {
  Graphic* g = Quad("Fade");
  g->CrossFadeAlpha(2, 0.5f, false);
  for (int i = 0; i < 15; ++i) Frame();  // a quarter second of 1/60 s frames
  EXPECT_NEAR(g->tint().a, 1.5f, 0.02f);
  EXPECT_EQ(g->color().a, 1);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FLOAT_EQ(g->tint().a, 2);

  // With time stopped only an unscaled fade moves.
  engine::Time::SetTimeScale(0);
  g->CrossFadeColor({0, 0, 0, 1}, 0.5f, false, false);
  Graphic* other = Quad("Unscaled");
  other->CrossFadeColor({0, 0, 0, 1}, 0.5f, true, false);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FLOAT_EQ(g->tint().r, 1);
  EXPECT_FLOAT_EQ(other->tint().r, 0);
  EXPECT_FLOAT_EQ(other->tint().a, 1);  // alpha left alone
}

// A graphic recording the registry's calls and able to act inside them.
class Recorder : public Graphic {
 public:
  std::vector<std::string>* log = nullptr;
  std::function<void(Recorder&)> onRebuild;

  void Rebuild(CanvasUpdate stage) override {
    if (stage == CanvasUpdate::PreRender) {
      log->push_back(name() + ":graphic");
      if (onRebuild) onRebuild(*this);
    }
    Graphic::Rebuild(stage);
  }
};

class LayoutRecorder : public engine::CanvasElement {
 public:
  LayoutRecorder(engine::Component& c, std::vector<std::string>* log) : c_(c), log_(log) {}
  void Rebuild(CanvasUpdate stage) override { log_->push_back(c_.node()->name() + ":" + std::to_string(int(stage))); }
  engine::Component& elementComponent() override { return c_; }

 private:
  engine::Component& c_;
  std::vector<std::string>* log_;
};

TEST_F(Graphics, RegistryRunsLayoutParentsFirstThenGraphicsThenTheCallback) {
  std::vector<std::string> log;
  auto* parent = NewRect("Parent");
  auto* child = NewRect("Child", parent->node());
  LayoutRecorder childLayout(*child, &log), parentLayout(*parent, &log);
  auto* g = Add<Recorder>("G");
  g->SetName("G");
  g->log = &log;
  engine::Canvas::SetWillRenderCanvases([&] { log.push_back("willRender"); });
  CanvasRebuildRegistry::RegisterForLayoutRebuild(childLayout);
  CanvasRebuildRegistry::RegisterForLayoutRebuild(parentLayout);
  EXPECT_FALSE(CanvasRebuildRegistry::RegisterForLayoutRebuild(parentLayout));  // once per update
  CanvasRebuildRegistry::UpdateNow();
  EXPECT_EQ(log, (std::vector<std::string>{"Parent:0", "Child:0", "Parent:1", "Child:1", "Parent:2", "Child:2",
                                           "G:graphic", "willRender"}));

  // Marked during its own stage: next update. Destroyed while queued: skipped.
  log.clear();
  g->onRebuild = [](Recorder& r) { r.SetVerticesDirty(); };
  g->SetVerticesDirty();
  CanvasRebuildRegistry::UpdateNow();
  EXPECT_EQ(log, (std::vector<std::string>{"G:graphic", "willRender"}));
  EXPECT_TRUE(CanvasRebuildRegistry::IsGraphicQueued(*g));
  log.clear();
  engine::Object::DestroyImmediate(g->node());
  CanvasRebuildRegistry::UpdateNow();
  EXPECT_EQ(log, (std::vector<std::string>{"willRender"}));
  engine::Canvas::SetWillRenderCanvases(nullptr);
}

TEST_F(Graphics, DirtyCallbacksRunInsideTheMarkWithoutLooping) {
  Graphic* g = Quad("Marked");
  int calls = 0;
  g->AddDirtyVerticesCallback([&] {
    ++calls;
    g->SetColor({1, 0, 0, 1});  // marks again from inside
  });
  g->SetColor({0, 1, 0, 1});
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(g->verticesDirty());
  auto id = g->AddDirtyLayoutCallback([&] { engine::Object::DestroyImmediate(g->node()); });
  g->SetLayoutDirty();  // destroys its own node inside the mark
  EXPECT_TRUE(g->isDestroyed());
  (void)id;
  Frame();
}

}  // namespace
}  // namespace uitest
