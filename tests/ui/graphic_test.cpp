/*
 * Checks the way from a changed UI graphic to its drawn mesh: building quads and streams, rounding
 * colours, applying effects, fading and filling the draw record. A change marks a graphic and
 * queues it in the rebuild registry. Frame() or UpdateNow() then runs the queue, layout elements
 * first, then graphics at the PreRender stage, then the will-render callback, and the tests read
 * mesh() and drawRecord() after that. The registry and that callback are static, so whatever a
 * test leaves in them must be taken out or outlive its use. SameMesh compares a mesh rewritten in
 * place with a freshly built one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffect.h"

namespace uitest {
namespace {

using engine::CanvasRebuildRegistry;
using engine::CanvasUpdate;
using engine::Graphic;
using engine::MeshBuilder;
using engine::UiVertex;
using engine::Vector2;

// Gives one position per triangle corner, not per vertex, so a quad takes six entries. The offsets
// into the result below count in such sixes.
std::vector<Vector2> Positions(const MeshBuilder& mb) {
  std::vector<Vector2> out;
  for (const UiVertex& v : mb.triangleStream()) out.push_back(Vector2(v.position));
  return out;
}

TEST(MeshBuilderTest, QuadsAndTheTriangleStream) {
  MeshBuilder mb;
  UiVertex q[4];
  // Each corner carries its index as x, so the stream's order can be read straight from the
  // positions.
  for (int i = 0; i < 4; ++i) q[i].position = {float(i), 0, 0};
  mb.AddQuad(q);
  // Two triangles share the diagonal from corner 0 to corner 2, which is why both appear twice.
  EXPECT_EQ(mb.indices(), (std::vector<int>{0, 1, 2, 2, 3, 0}));
  auto stream = mb.triangleStream();
  ASSERT_EQ(stream.size(), 6u);
  const float order[6] = {0, 1, 2, 2, 3, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(stream[i].position.x, order[i]);
  MeshBuilder back;
  // A stream comes back as six separate vertices; shared corners are not merged again.
  back.SetTriangleStream(stream);
  EXPECT_EQ(back.vertexCount(), 6);
  EXPECT_EQ(back.triangleStream().size(), 6u);
  // With six vertices the valid indices are 0 to 5, so 6 is the first one refused.
  EXPECT_THROW(back.AddTriangle(0, 1, 6), std::out_of_range);
  // Five vertices hold one full quad. It is appended to the six already there, giving 10.
  back.AddQuadStream({q[0], q[1], q[2], q[3], q[0]});  // the partial quad is dropped
  EXPECT_EQ(back.vertexCount(), 10);
}

// Vertices compared byte for byte: -0 and 0 differ, as do stale fields an approximate
// comparison would let through.
bool SameMesh(const MeshBuilder& a, const MeshBuilder& b) {
  // The counts are compared first, so memcmp reads the same number of bytes from both arrays. A
  // byte comparison also needs a vertex type without padding, whose bytes could differ between
  // equal vertices.
  return a.vertexCount() == b.vertexCount() && a.indices() == b.indices() &&
         std::memcmp(a.vertices().data(), b.vertices().data(), a.vertices().size() * sizeof(UiVertex)) == 0;
}

TEST(MeshBuilderTest, SetRectQuadLeavesWhatAFreshQuadWould) {
  const engine::Rect r{-10, -5, 20, 10}, uv{0, 0, 1, 1};
  const engine::Color32 c{10, 20, 30, 255};
  // Differs from a plain quad's vertex in position and also in uv1, which AddRectQuad is not
  // given, so a rewrite that skips that field leaves a visible trace.
  UiVertex odd;
  odd.position = {1, 2, 3};
  odd.uv1 = {7, 7, 7, 7};
  struct Start {
    const char* name;
    std::function<void(MeshBuilder&)> fill;
  };
  // What the builder may hold before the rewrite. SetRectQuad has to end like a cleared builder
  // with one AddRectQuad, even where the old content only looks like a plain quad.
  const std::vector<Start> starts = {
      {"empty", [](MeshBuilder&) {}},
      {"the same quad", [&](MeshBuilder& mb) { mb.AddRectQuad(r, c, uv); }},
      {"another quad", [&](MeshBuilder& mb) { mb.AddRectQuad({0, 0, 1, 1}, {1, 2, 3, 4}, {0.5f, 0.5f, 0.5f, 0.5f}); }},
      {"a quad with a vertex set afterwards",
       [&](MeshBuilder& mb) {
         mb.AddRectQuad(r, c, uv);
         // The vertex count is still 4 here, so a check of the count alone would take this mesh
         // for an untouched quad.
         mb.SetVertex(2, odd);
       }},
      {"a quad and a vertex more",
       [&](MeshBuilder& mb) {
         mb.AddRectQuad(r, c, uv);
         mb.AddVertex(odd);
       }},
      {"two quads", [&](MeshBuilder& mb) {
         mb.AddRectQuad(r, c, uv);
         mb.AddRectQuad(r, c, uv);
       }},
      {"a quad after a vertex", [&](MeshBuilder& mb) {
         // Here the quad starts at vertex 1, so its indices differ from those of a quad on its
         // own.
         mb.AddVertex(odd);
         mb.AddRectQuad(r, c, uv);
       }},
      {"a quad rewritten by a stream", [&](MeshBuilder& mb) {
         mb.AddRectQuad(r, c, uv);
         std::vector<UiVertex> stream = mb.triangleStream();
         stream[0] = odd;
         mb.SetTriangleStream(stream);
       }},
  };
  struct Target {
    const char* name;
    engine::Rect rect, uv;
    engine::Color32 color;
  };
  // The negative zero matters most after the start "another quad", whose x is 0: the two are equal
  // by ==, so skipping fields that compare equal would leave the old bytes.
  const std::vector<Target> targets = {
      {"same", r, uv, c},
      {"recoloured", r, uv, {200, 20, 30, 128}},
      {"moved", {-9, -5, 20, 10}, uv, c},
      {"zero turned negative", {-0.0f, 0, 20, 10}, uv, c},
      {"new uvs", r, {0.25f, 0, 0.5f, 1}, c},
  };
  for (const Start& start : starts)
    for (const Target& t : targets) {
      SCOPED_TRACE(std::string(start.name) + " -> " + t.name);
      MeshBuilder mb, fresh;
      start.fill(mb);
      mb.SetRectQuad(t.rect, t.color, t.uv);
      fresh.AddRectQuad(t.rect, t.color, t.uv);
      EXPECT_TRUE(SameMesh(mb, fresh));
      // The second rewrite starts from a mesh that SetRectQuad itself produced, so whatever it
      // remembers about its own quad is put to use as well.
      mb.SetRectQuad(r, c, uv);  // and back again
      fresh.Clear();
      fresh.AddRectQuad(r, c, uv);
      EXPECT_TRUE(SameMesh(mb, fresh));
    }
}

TEST(Color32Test, BytesRoundHalfAwayFromZeroLikeLround) {
  const auto expected = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  std::vector<float> values = {-1, -0.0f, 0, 1, 2, INFINITY, -INFINITY, NAN, 0.5f};
  // Each half step and its float neighbours, where a rounding by adding 0.5 goes wrong.
  for (int k = 0; k < 255; ++k) {
    // The boundary between byte k and k + 1. For k = 0 it is 0.5 / 255: the float below belongs to
    // 0, the one above to 1. The plain k / 255 added with them must give k back.
    const float half = (float(k) + 0.5f) / 255.0f;
    values.insert(values.end(), {std::nextafter(half, 0.0f), half, std::nextafter(half, 1.0f), float(k) / 255.0f});
  }
  for (int i = 0; i <= 100000; ++i) values.push_back(float(i) / 100000.0f);
  for (float v : values) {
    const engine::Color32 c(engine::Color(v, v, v, v));
    // Fatal, so that one wrong rounding stops the loop instead of reporting thousands of values.
    ASSERT_EQ(c, engine::Color32(expected(v), expected(v), expected(v), expected(v))) << v;
  }
}

class Graphics : public UiTest {
 protected:
  // Centred anchors and pivot put a 20 by 10 quad around the origin, so its bottom left corner is
  // (-10, -5), the value the effect test starts from.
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
  // Unequal distances on the two axes let a swapped x and y show.
  outline->SetEffectDistance({2, 3});
  Frame();
  const auto pos = Positions(g->mesh());
  // The quad's 6 corners are doubled by the shadow to 12; the outline then adds four shifted
  // copies of those, 12 * 5 = 60.
  ASSERT_EQ(pos.size(), 6u * 2 * 5);
  const Vector2 bl(-10, -5);
  // Outline copies of [shadow, original] first: (x, y), (x, -y), (-x, y), (-x, -y).
  const Vector2 offsets[4] = {{2, 3}, {2, -3}, {-2, 3}, {-2, -3}};
  // Each copy takes 12 entries, the shadow in the first six and the original in the rest. For k =
  // 1, entry 12 is (-10, -5) + (1, -1) + (2, -3) = (-7, -9).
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
  // The group sits on the canvas node, above both quads, so its alpha reaches them by inheritance.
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
  // Depth follows sibling order, so moving B to the front of the list swaps the two numbers at the
  // next frame.
  b->node()->transform()->SetAsFirstSibling();
  Frame();
  EXPECT_EQ(b->drawRecord().depth, 0);
  EXPECT_EQ(a->drawRecord().depth, 1);
}

TEST_F(Graphics, CrossFadeIsATintAndKeepsAlphaAboveOne) {
  Graphic* g = Quad("Fade");
  g->CrossFadeAlpha(2, 0.5f, false);
  for (int i = 0; i < 15; ++i) Frame();  // a quarter second of 1/60 s frames
  // A quarter second is half of the fade from 1 to 2. One frame is worth 1/30, about 0.033, so the
  // tolerance of 0.02 would notice a frame too many or too few.
  EXPECT_NEAR(g->tint().a, 1.5f, 0.02f);
  EXPECT_EQ(g->color().a, 1);
  // Runs past the end of the fade, which must stop exactly on its target and not clamp it to 1.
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
  // Must be set before the first rebuild, which writes through it without a check.
  std::vector<std::string>* log = nullptr;
  std::function<void(Recorder&)> onRebuild;

  // The hook runs before the base class rebuilds, so a mark made in it falls inside the graphic's
  // own stage.
  void Rebuild(CanvasUpdate stage) override {
    if (stage == CanvasUpdate::PreRender) {
      log->push_back(name() + ":graphic");
      if (onRebuild) onRebuild(*this);
    }
    Graphic::Rebuild(stage);
  }
};

// A layout element separate from the component it stands for. It logs the component's node name
// with the stage number, and it borrows both the component and the log, which must outlive it.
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
  // The child is registered first on purpose: parents coming first in the log must then be the
  // registry's ordering and not the order of registration.
  CanvasRebuildRegistry::RegisterForLayoutRebuild(childLayout);
  CanvasRebuildRegistry::RegisterForLayoutRebuild(parentLayout);
  EXPECT_FALSE(CanvasRebuildRegistry::RegisterForLayoutRebuild(parentLayout));  // once per update
  CanvasRebuildRegistry::UpdateNow();
  // A stage is finished for the whole queue before the next begins, parent before child within
  // each; graphics follow only after the last layout stage.
  EXPECT_EQ(log, (std::vector<std::string>{"Parent:0", "Child:0", "Parent:1", "Child:1", "Parent:2", "Child:2",
                                           "G:graphic", "willRender"}));

  // Marked during its own stage: next update. Destroyed while queued: skipped.
  log.clear();
  g->onRebuild = [](Recorder& r) { r.SetVerticesDirty(); };
  g->SetVerticesDirty();
  CanvasRebuildRegistry::UpdateNow();
  EXPECT_EQ(log, (std::vector<std::string>{"G:graphic", "willRender"}));
  // The mark made during the rebuild caused no second pass in that update, yet it was kept, so the
  // graphic waits for the next one.
  EXPECT_TRUE(CanvasRebuildRegistry::IsGraphicQueued(*g));
  log.clear();
  engine::Object::DestroyImmediate(g->node());
  CanvasRebuildRegistry::UpdateNow();
  EXPECT_EQ(log, (std::vector<std::string>{"willRender"}));
  // The callback is static and captures the local log, so it must be cleared before the test
  // returns.
  engine::Canvas::SetWillRenderCanvases(nullptr);
}

// However an image changed, its rebuilt mesh is byte for byte the one a new image in the same
// state gets (the rebuild rewrites a plain quad in place).
TEST_F(Graphics, AnImageRebuiltInPlaceMatchesANewOne) {
  auto tex = std::make_shared<engine::Texture2D>(200, 100);
  auto sprite = std::make_shared<engine::Sprite>("s", "", tex, engine::Rect{50, 20, 100, 40});
  // Changes pile up from step to step, so the long-lived image goes through all of them while each
  // new image gets only their sum.
  struct State {
    engine::Color color{1, 1, 1, 1};
    Vector2 size{20, 10};
    bool sprite = false, preserve = false, shadow = false;
  } state;
  engine::Image* im = Add<engine::Image>("Changing");
  const auto apply = [&](engine::Image& target) {
    target.SetColor(state.color);
    target.rectTransform()->SetSizeDelta(state.size);
    target.SetSprite(state.sprite ? sprite : nullptr);
    target.SetPreserveAspect(state.preserve);
    auto* shadow = target.node()->GetComponent<engine::Shadow>();
    // Adds or removes the effect only when it differs from the wanted state, so that a repeated
    // apply does not stack a second shadow.
    if (state.shadow && !shadow) target.node()->AddComponent<engine::Shadow>();
    if (!state.shadow && shadow) engine::Object::DestroyImmediate(shadow);
  };
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"as made", [] {}},
      {"recoloured", [&] { state.color = {0.2f, 0.4f, 0.6f, 0.8f}; }},
      {"resized", [&] { state.size = {31, 7}; }},
      {"given a sprite", [&] { state.sprite = true; }},
      {"recoloured with the sprite", [&] { state.color = {1, 0, 0, 1}; }},
      {"fitted to the sprite", [&] {
         // The sprite is 100 by 40, so a square rect leaves the aspect something to fit; a rect of
         // the same shape would hide the setting.
         state.size = {100, 100};
         state.preserve = true;
       }},
      {"shadowed", [&] { state.shadow = true; }},
      {"recoloured under the shadow", [&] { state.color = {0, 1, 0, 0.5f}; }},
      {"the shadow gone", [&] { state.shadow = false; }},
      {"the sprite gone, recoloured", [&] {
         state.sprite = false;
         state.color = {0.5f, 0.5f, 0.5f, 1};
       }},
  };
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(name);
    step();
    apply(*im);
    engine::Image* fresh = Add<engine::Image>("Fresh");
    apply(*fresh);
    // One update rebuilds both images, the old one from its earlier mesh and the new one from
    // nothing.
    CanvasRebuildRegistry::UpdateNow();
    EXPECT_TRUE(SameMesh(im->mesh(), fresh->mesh()));
    EXPECT_EQ(im->mesh().vertexCount(), state.shadow ? 12 : 4);  // a shadowed quad is two triangle streams
    engine::Object::DestroyImmediate(fresh->node());
  }
}

// An element apart from its component, freed while queued or while the update runs it, is
// never reached again (the sanitizers would see it).
TEST_F(Graphics, AnElementFreedWhileQueuedIsNotReached) {
  std::vector<std::string> log;
  auto* rect = NewRect("Owner");
  auto early = std::make_unique<LayoutRecorder>(*rect, &log);
  auto late = std::make_unique<LayoutRecorder>(*rect, &log);
  CanvasRebuildRegistry::RegisterForLayoutRebuild(*early);
  // Freed between registering and updating, so the queue must have let go of it by the time it
  // runs.
  early.reset();
  CanvasRebuildRegistry::UpdateNow();
  EXPECT_TRUE(log.empty());

  // Freed by another element's stage, between being taken and being run.
  struct Freeing : engine::CanvasElement {
    engine::Component* owner;
    std::unique_ptr<LayoutRecorder>* victim;
    // Called once per layout stage; after the first call the pointer is already null and resetting
    // it again does nothing.
    void Rebuild(CanvasUpdate) override { victim->reset(); }
    engine::Component& elementComponent() override { return *owner; }
  } freeing;
  freeing.owner = rect;
  freeing.victim = &late;
  // Both elements belong to the same component, so their depth is equal and this one has to run
  // first by being registered first. Otherwise the victim would write to the log before it is
  // freed.
  CanvasRebuildRegistry::RegisterForLayoutRebuild(freeing);
  CanvasRebuildRegistry::RegisterForLayoutRebuild(*late);
  CanvasRebuildRegistry::UpdateNow();
  // Shows that the freeing stage really ran; an empty log alone could also mean that nothing did.
  EXPECT_EQ(late, nullptr);
  EXPECT_TRUE(log.empty());
}

TEST_F(Graphics, DirtyCallbacksRunInsideTheMarkWithoutLooping) {
  Graphic* g = Quad("Marked");
  int calls = 0;
  // The inner colour differs from the outer one, so it is a real change made while the mark is in
  // progress. The count of 1 shows that it does not call back again.
  g->AddDirtyVerticesCallback([&] {
    ++calls;
    g->SetColor({1, 0, 0, 1});  // marks again from inside
  });
  g->SetColor({0, 1, 0, 1});
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(g->verticesDirty());
  auto id = g->AddDirtyLayoutCallback([&] { engine::Object::DestroyImmediate(g->node()); });
  g->SetLayoutDirty();  // destroys its own node inside the mark
  // The pointer can still be asked this after the node is destroyed, so the caller of a mark can
  // find out that its graphic went away during it.
  EXPECT_TRUE(g->isDestroyed());
  (void)id;
  // The graphic was marked dirty before it was destroyed, so this update has to pass over it.
  Frame();
}

}  // namespace
}  // namespace uitest
