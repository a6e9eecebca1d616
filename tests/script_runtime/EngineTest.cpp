#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TestUtil.h"
#include "engine/Application.h"
#include "engine/AsyncOperation.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "script_runtime/EngineBindings.h"
#include "script_runtime/FrameDriver.h"
#include "script_runtime/ScriptRoutines.h"
#include "tests/support/LogCapture.h"

using namespace script;
using script::test::ErrorOf;
using script::test::Eval;

namespace {

constexpr float kStep = 0.02f;  // the fixed step; every frame is one fixed step long

// An engine, a bound state, and the per-frame driver on a host node (as the host's Main).
class ScriptedEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    BindEngine(state);
    engine::Node* host = engine::Node::New("Main");
    driver = host->AddComponent<FrameDriver>();
    driver->Bind(&state);
    state.routines().SetHost(driver);
    log.emplace();
  }
  void TearDown() override { log.reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng.Step(kStep);
  }

  engine::Engine eng;
  LuaState state;
  FrameDriver* driver = nullptr;
  std::optional<halltest::LogCapture> log;
  std::vector<std::string> Errors() const { return log->Texts(engine::LogLevel::Error); }
};

}  // namespace

TEST_F(ScriptedEngine, NodesTransformsAndComponentsFromScripts) {
  state.DoString(
      "root = Engine.Node.New('root')\n"
      "child = Engine.Node.New('child')\n"
      "child.transform:SetParent(root.transform, false)\n"
      "child.transform.localPosition = Vector3.New(1, 2, 3)\n"
      "root.transform.localScale = Vector3.New(2, 2, 2)\n");
  EXPECT_EQ(Eval<std::string>(state, "root.transform:Find('child').node.name"), "child");
  EXPECT_EQ(Eval<int>(state, "root.transform.childCount"), 1);
  EXPECT_FLOAT_EQ(Eval<float>(state, "child.transform.position.y"), 4);
  EXPECT_TRUE(Eval<bool>(state, "Engine.Node.Find('root/child') == child"));
  EXPECT_TRUE(Eval<bool>(state, "root.transform:GetChild(0) == child.transform"));
  EXPECT_TRUE(Eval<bool>(state, "child.transform.parent == root.transform"));
  state.DoString("b = root:AddComponent(Engine.Behaviour)");
  EXPECT_TRUE(Eval<bool>(state, "root:AddComponent(Engine.Behaviour) == b")) << "an existing one is reused";
  EXPECT_TRUE(Eval<bool>(state, "root:GetComponent(Engine.Behaviour) == b and b.enabled"));
  EXPECT_TRUE(Eval<bool>(state, "root:GetComponent(Engine.Transform) == root.transform"));
  EXPECT_TRUE(Eval<bool>(state, "child:GetComponent(Engine.Behaviour) == nil"));
  EXPECT_TRUE(Eval<bool>(state, "root:GetComponent('Engine.Behaviour') == b and root:GetComponent('Behaviour') == b"));
  EXPECT_TRUE(Eval<bool>(state, "root:GetComponent('NoSuchKind') == nil"));
  EXPECT_EQ(Eval<std::string>(state, "tostring(b.node.name)"), "root");
  state.DoString("root:SetActive(false)");
  EXPECT_FALSE(Eval<bool>(state, "child.activeInHierarchy"));
  EXPECT_NE(ErrorOf(state, "root:AddComponent(Engine.Node)").find("cannot add"), std::string::npos);
  EXPECT_NE(ErrorOf(state, "root:AddComponent('Behaviour')").find("type expected"), std::string::npos);
}

TEST_F(ScriptedEngine, DestroyedObjectsReadAsNil) {
  state.DoString("n = Engine.Node.New('gone') t = n.transform");
  EXPECT_FALSE(Eval<bool>(state, "IsNil(n)"));
  state.DoString("Engine.Object.Destroy(n)");
  Frames(1);
  EXPECT_TRUE(Eval<bool>(state, "IsNil(n) and IsNil(t)"));
  EXPECT_TRUE(Eval<bool>(state, "Engine.Node.Find('gone') == nil"));
  EXPECT_NE(ErrorOf(state, "return n.name").find("has been destroyed"), std::string::npos);
  EXPECT_EQ(Eval<std::string>(state, "tostring(n)"), "null");
  EXPECT_EQ(state.classes().CountLive(state.L()).count("Engine.Node"), 0u);
}

TEST_F(ScriptedEngine, StaticFacadesAndQuit) {
  Frames(3);
  EXPECT_EQ(Eval<int>(state, "Engine.Time.frameCount"), 3);
  EXPECT_NEAR(Eval<double>(state, "Engine.Time.time"), 3 * kStep, 1e-5);
  EXPECT_NEAR(Eval<double>(state, "Engine.Time.fixedDeltaTime"), 0.02, 1e-6);
  state.DoString("Engine.Time.timeScale = 0.5");
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_EQ(Eval<int>(state, "Engine.Screen.width"), 1280);
  EXPECT_EQ(Eval<int>(state, "Engine.Application.platform"), 0);
  EXPECT_EQ(Eval<int>(state, "Engine.RuntimePlatform.Android"), 7);
  EXPECT_FALSE(Eval<bool>(state, "Engine.Input.GetKey('escape')"));
  EXPECT_NE(ErrorOf(state, "Engine.Input.GetKey({})").find("invalid arguments to method: Engine.Input.GetKey"),
            std::string::npos);
  state.DoString("Engine.Log.Error('from script')");
  ASSERT_FALSE(Errors().empty());
  EXPECT_EQ(Errors().back(), "from script");
  state.DoString("Engine.Prefs.SetString('volume', 'loud')");
  EXPECT_EQ(Eval<std::string>(state, "Engine.Prefs.GetString('volume') .. Engine.Prefs.GetString('none', 'dflt')"),
            "louddflt");
  EXPECT_TRUE(Eval<bool>(state, "Engine.Prefs.HasKey('volume')"));
  state.DoString("Engine.Application.Quit()");
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(ScriptedEngine, FrameListsChangeFromTheNextFrame) {
  state.DoString(
      "log = {}\n"
      "local obj = {name = 'obj'}\n"
      "function obj:tick() log[#log + 1] = self.name end\n"
      "function late() log[#log + 1] = 'late' end\n"
      "function fixed() log[#log + 1] = 'fixed' end\n"
      "function adder()\n"
      "  log[#log + 1] = 'adder'\n"
      "  Frame.RemoveUpdate(adder)\n"
      "  Frame.AddUpdate(obj.tick, obj)\n"
      "end\n"
      "Frame.AddUpdate(adder) Frame.AddLateUpdate(late) Frame.AddFixedUpdate(fixed)\n");
  Frames(1);
  EXPECT_EQ(Eval<std::string>(state, "table.concat(log, ',')"), "fixed,adder,late");
  Frames(1);
  EXPECT_EQ(Eval<std::string>(state, "table.concat(log, ',')"), "fixed,adder,late,fixed,obj,late");
  state.DoString("Frame.RemoveLateUpdate(late) Frame.AddUpdate(function() error('one bad callback') end)");
  Frames(1);
  EXPECT_EQ(Eval<std::string>(state, "table.concat(log, ',')"), "fixed,adder,late,fixed,obj,late,fixed,obj");
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("one bad callback"), std::string::npos);
  EXPECT_NE(Errors()[0].find("stack traceback"), std::string::npos);
}

TEST_F(ScriptedEngine, CoroutineWaitsResumeFromTheFrameDriver) {
  state.DoString(
      "steps = {}\n"
      "co = Routine.Start(function(tag)\n"
      "  steps[#steps + 1] = tag .. '@' .. Engine.Time.frameCount\n"
      "  Routine.Frames(2)\n"
      "  steps[#steps + 1] = 'frames@' .. Engine.Time.frameCount\n"
      "  Routine.Wait(0.1)\n"
      "  steps[#steps + 1] = 'wait@' .. Engine.Time.frameCount\n"
      "  Routine.WaitFixed()\n"
      "  steps[#steps + 1] = 'fixed@' .. Engine.Time.frameCount\n"
      "  Routine.EndOfFrame()\n"
      "  steps[#steps + 1] = 'end@' .. Engine.Time.frameCount\n"
      "end, 'start')\n");
  EXPECT_EQ(Eval<std::string>(state, "table.concat(steps, ' ')"), "start@0") << "runs at once to its first wait";
  EXPECT_EQ(state.routines().waiting(), 1u);
  state.FullGC();  // a waiting coroutine is anchored
  Frames(12);
  EXPECT_EQ(Eval<std::string>(state, "table.concat(steps, ' ')"), "start@0 frames@2 wait@7 fixed@8 end@8");
  EXPECT_EQ(state.routines().waiting(), 0u);
}

TEST_F(ScriptedEngine, CoroutineAwaitStopAndErrors) {
  auto op = std::make_shared<engine::AsyncOperation>();
  Stack<std::shared_ptr<engine::AsyncOperation>>::Push(state.L(), op);
  lua_setglobal(state.L(), "op");
  state.DoString(
      "done = false stopped = 'no'\n"
      "Routine.Start(function() Routine.Await(op) done = true end)\n"
      "victim = Routine.Start(function() Routine.Frames(1) stopped = 'ran' end)\n"
      "Routine.Stop(victim)\n"
      "Routine.Start(function() Routine.Frames(1) error('inside coroutine') end)\n");
  Frames(3);
  EXPECT_FALSE(Eval<bool>(state, "done"));
  op->Complete();
  Frames(1);
  EXPECT_TRUE(Eval<bool>(state, "done"));
  EXPECT_EQ(Eval<std::string>(state, "stopped"), "no");
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("inside coroutine"), std::string::npos);
  EXPECT_NE(Errors()[0].find("stack traceback"), std::string::npos);
  EXPECT_NE(ErrorOf(state, "Routine.Wait(1)").find("inside a coroutine"), std::string::npos);
  state.DoString("Routine.Start(function() Routine.Await(op) finishedAtOnce = true end)");
  EXPECT_TRUE(Eval<bool>(state, "finishedAtOnce")) << "a finished operation does not suspend";
}

TEST_F(ScriptedEngine, FrameCountsBeyondIntStillWait) {
  state.DoString(
      "reached = {}\n"
      "for _, n in ipairs({1e10, math.huge}) do\n"
      "  Routine.Start(function() Routine.Frames(n) reached[#reached + 1] = n end)\n"
      "end\n");
  Frames(3);
  EXPECT_EQ(Eval<int>(state, "#reached"), 0);
  EXPECT_EQ(state.routines().waiting(), 2u);
}

TEST_F(ScriptedEngine, WaitsEndedWithTheirHostReleaseTheCoroutine) {
  engine::Node* other = engine::Node::New("Other");
  state.routines().SetHost(other->AddComponent<engine::Behaviour>());
  state.DoString("resumed = false Routine.Start(function() Routine.Wait(5) resumed = true end)");
  EXPECT_EQ(state.routines().waiting(), 1u);
  engine::Object::Destroy(other);
  Frames(2);
  EXPECT_EQ(state.routines().waiting(), 0u);
  EXPECT_FALSE(Eval<bool>(state, "resumed"));
}

TEST_F(ScriptedEngine, DriverCollectsDeferredReferencesEachFrame) {
  state.DoString("function f() end");
  { LuaFunction f = state.GetFunction("f"); }
  EXPECT_EQ(state.refs().PendingCount(), 1u);
  Frames(1);
  EXPECT_EQ(state.refs().PendingCount(), 0u);
}

TEST_F(ScriptedEngine, UiCoreFromScripts) {
  state.DoString(R"(
    local canvasNode = Engine.Node.New('Canvas')
    canvas = canvasNode:AddComponent(Engine.Canvas)
    local scaler = canvasNode:AddComponent(Engine.UI.CanvasScaler)
    scaler.uiScaleMode = Engine.UI.CanvasScaler.ScaleMode.ScaleWithScreenSize
    scaler.referenceResolution = Vector2.New(640, 360)

    local panel = Engine.Node.New('Panel')
    panel.transform:SetParent(canvasNode.transform, false)
    group = panel:AddComponent(Engine.UI.VerticalLayoutGroup)
    rt = panel.transform
    rt.sizeDelta = Vector2.New(200, 100)
    group.padding = Engine.RectOffset.New(5, 5, 5, 5)
    group.padding.left = 10          -- the group's own object, changed in place
    group.childAlignment = Engine.TextAnchor.MiddleCenter

    local pic = Engine.Node.New('Picture')
    pic.transform:SetParent(rt, false)
    image = pic:AddComponent(Engine.UI.Image)
    image.color = Color.New(1, 0, 0, 1)
    pic:AddComponent(Engine.UI.Shadow).effectDistance = Vector2.New(2, -2)
    Engine.Canvas.ForceUpdateCanvases()

    ok, local_ = Engine.RectTransform.ScreenPointToLocalPoint(rt, Vector2.New(640, 360), nil)
    width0 = rt.rect.width
    rt:SetInsetAndSizeFromParentEdge(Engine.RectTransform.Edge.Left, 10, 50)

    local camNode = Engine.Node.New('Cam')
    camNode.tag = 'MainCamera'
    cam = camNode:AddComponent(Engine.Camera)
    cam.orthographic = true
    camNode.transform.position = Vector3.New(0, 0, -10)
  )");
  EXPECT_NEAR(Eval<double>(state, "canvas.scaleFactor"), 2.0, 1e-5);
  EXPECT_EQ(Eval<std::string>(state, "tostring(width0)"), "200");
  EXPECT_EQ(Eval<int>(state, "group.padding.horizontal"), 15);
  EXPECT_EQ(Eval<int>(state, "image.vertexCount"), 12);  // shadow copy and the picture
  EXPECT_EQ(Eval<bool>(state, "image.rectTransform == image.transform"), true);
  EXPECT_NEAR(Eval<double>(state, "image:GetVertexPosition(6).x - image:GetVertexPosition(0).x"), -2, 1e-4);
  EXPECT_EQ(Eval<int>(state, "image:GetVertexColor(6).r"), 255);
  EXPECT_TRUE(Eval<bool>(state, "ok"));
  EXPECT_NEAR(Eval<double>(state, "local_.x"), 0, 1e-3);
  EXPECT_NEAR(Eval<double>(state, "rt.anchorMin.x + rt.anchorMax.x + rt.rect.width"), 50, 1e-4);
  EXPECT_EQ(Eval<int>(state, "Engine.UI.SizeFitter.Fit.PreferredSize"), 2);
  EXPECT_TRUE(Eval<bool>(state, "Engine.Camera.main == cam and Engine.Node.FindByTag('MainCamera') == cam.node"));
  EXPECT_NEAR(Eval<double>(state, "cam:WorldToScreenPoint(Vector3.New(0, 0, 0)).x"), 640, 1e-3);
  EXPECT_EQ(Eval<int>(state, "canvas.node:BroadcastByName('Nothing', 1, false)"), 0);
  EXPECT_NE(ErrorOf(state, "rt:SetSizeWithCurrentAnchors()").find("SetSizeWithCurrentAnchors"), std::string::npos);
}
