// UIDepth and SortLayerReset through their bindings, and Engine.Gradient.

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Renderer.h"
#include "tests/widgets/WidgetsFixture.h"
#include "ui/SortLayerReset.h"
#include "ui/UIDepth.h"

namespace {

// Checks drawing order set from scripts, and the script form of the colour gradient. The order
// tests attach components in Lua, step a frame, and then read the sorting values from the C++
// canvases and renderers, since the components apply their fields during a frame. The gradient
// test stays within Lua and needs no frame.
class SortOrderTest : public WidgetsFixture {};

TEST_F(SortOrderTest, UIDepthSetsTheCanvasOrTheActiveRenderersOnItsFirstFrame) {
  engine::Node* ui = NodeNamed("ui");
  engine::Node* fx = NodeNamed("fx");
  engine::Node* child = NodeNamed("child", fx);
  engine::Node* hidden = NodeNamed("hidden", fx);
  auto* own = fx->AddComponent<engine::Renderer>();
  auto* below = child->AddComponent<engine::Renderer>();
  auto* off = hidden->AddComponent<engine::Renderer>();
  // An inactive node's renderer is passed over and keeps order 0, while fx and its active child
  // both take 3.
  hidden->SetActive(false);
  Run(R"(
    local d = ui:AddComponent(UIDepth)
    d.order = 12
    local e = fx:AddComponent(UIDepth)
    e.isUI = false
    e.order = 3
    assert(d.isUI and e.order == 3)
  )");
  EXPECT_EQ(ui->GetComponent<engine::Canvas>(), nullptr);  // not before the first frame
  Step();
  auto* canvas = ui->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->overrideSorting());
  EXPECT_EQ(canvas->sortingOrder(), 12);
  EXPECT_EQ(own->sortingOrder(), 3);
  EXPECT_EQ(below->sortingOrder(), 3);
  EXPECT_EQ(off->sortingOrder(), 0);
  EXPECT_EQ(fx->GetComponent<engine::Canvas>(), nullptr);
}

TEST_F(SortOrderTest, SortLayerResetAddsOneCanvasAndRaycasterThenFollowsInitOrder) {
  engine::Node* bare = NodeNamed("bare");
  engine::Node* held = NodeNamed("held");
  // Added before the script runs, so the component finds a canvas here and has to create one on
  // `bare`.
  auto* existing = held->AddComponent<engine::Canvas>();
  Run(R"(
    reset = bare:AddComponent(SortLayerReset)
    reset.InitOrder = 5
    kept = held:AddComponent(SortLayerReset)
    kept:ResetSortLayer(9)
  )");
  EXPECT_FALSE(existing->overrideSorting());  // an existing canvas keeps its switch
  EXPECT_EQ(existing->sortingOrder(), 9);
  Step();
  auto* canvas = bare->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->overrideSorting());
  EXPECT_EQ(canvas->sortingOrder(), 5);
  EXPECT_EQ(existing->sortingOrder(), 9);  // the first frame applied InitOrder, which is 9 now
  // A later change of InitOrder is picked up by the next frame on the same canvas; the counts
  // below show that nothing was added twice.
  Run("reset.InitOrder = 7");
  Step();
  EXPECT_EQ(canvas->sortingOrder(), 7);
  EXPECT_EQ(bare->GetComponents<engine::Canvas>().size(), 1u);
  EXPECT_EQ(bare->GetComponents<engine::GraphicRaycaster>().size(), 1u);
  // The raycaster comes with a canvas the component creates, so the node that had its own gets
  // none.
  EXPECT_EQ(held->GetComponents<engine::GraphicRaycaster>().size(), 0u);
}

TEST_F(SortOrderTest, EngineGradientFromScripts) {
  Run(R"(
    g = Engine.Gradient.New()
    g:SetKeys({Engine.GradientColorKey.New(Color.red(), 0), Engine.GradientColorKey.New(Color.blue(), 1)},
              {Engine.GradientAlphaKey.New(1, 0), Engine.GradientAlphaKey.New(0, 1)})
    mid = g:Evaluate(0.5)
  )");
  EXPECT_NEAR(Eval<double>("mid.r"), 0.5, 1e-6);
  EXPECT_NEAR(Eval<double>("mid.b"), 0.5, 1e-6);
  EXPECT_NEAR(Eval<double>("mid.a"), 0.5, 1e-6);
  // A time before the first key takes the first key's colour, red.
  EXPECT_NEAR(Eval<double>("g:Evaluate(-1).r"), 1, 1e-6);
  Run("g.mode = Engine.GradientMode.Fixed");
  // Fixed mode does not blend: 0.25 lies between red at 0 and blue at 1 and takes the next key,
  // full blue, where blending gives 0.25.
  EXPECT_NEAR(Eval<double>("g:Evaluate(0.25).b"), 1, 1e-6);
  EXPECT_EQ(Eval<int>("g.colorKeys.Length"), 2);
  const std::string error = ErrorOf(R"(
    local nine = {}
    for i = 1, 9 do nine[i] = Engine.GradientAlphaKey.New(1, i / 9) end
    g.alphaKeys = nine
  )");
  EXPECT_NE(error.find("at most 8 keys"), std::string::npos) << error;
  // The oversized list is refused as a whole, so the two earlier alpha keys remain.
  EXPECT_EQ(Eval<int>("g.alphaKeys.Length"), 2);
}

}  // namespace
