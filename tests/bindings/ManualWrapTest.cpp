// The hand-written short cuts through real scripts: their records, the edge cases of each
// table, the guard's log line, and calls that re-enter scripts.

#include "BindingsFixture.h"
#include "engine/Behaviour.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "script_host/LuaCallback.h"
#include "script_host/ManualWrap.h"
#include "script_runtime/Bindings.h"
#include "ui/input/BaseEventListener.h"
#include "ui/input/PointerEventListener.h"

namespace {

using hostcore::ManualWrap;
using Form = hostcore::TryCatchInfo::Form;

// Runs the script function `onAwake` from its Awake, so AddComponent re-enters scripts.
class ReentryProbe : public engine::Behaviour {
 public:
  // Static because AddComponent creates the probe itself and leaves no chance to hand it a state.
  // It must be set before a probe is added, since Awake uses it without a check.
  static inline script::LuaState* state = nullptr;
 protected:
  void Awake() override { state->DoString("onAwake()", "probe"); }
};

// Gives each test a three-level tree, Root, Child and Leaf, held in the script globals `root`,
// `child` and `leaf`. `t` is the transform of Root, so paths such as 'Child/Leaf' start below
// Root.
class ManualWrapTest : public BindingsFixture {
 protected:
  void SetUp() override {
    BindingsFixture::SetUp();
    Run(R"(
      root = Engine.Node.New('Root')
      t = root.transform
      child = Engine.Node.New('Child')
      child.transform:SetParent(t)
      leaf = Engine.Node.New('Leaf')
      leaf.transform:SetParent(child.transform)
    )");
  }
  // Takes any script expression that yields a node; the tests pass the names of globals.
  engine::Node* Node(const char* global) { return Eval<engine::Node*>(global); }
  // Makes `value` the script global `name`.
  template <class T>
  void Global(const char* name, T* value) {
    // The push leaves the value on top of the stack and lua_setglobal pops it, so the stack ends
    // at the height it had.
    script::Push(Lua().L(), value);
    lua_setglobal(Lua().L(), name);
  }
  // An overlay canvas with a raycaster and an event system; `name` an image on it.
  engine::Node* Screen(const char* name) {
    engine::Node* canvas = engine::Node::New("Screen");
    // This also leaves the node with a Canvas: the orthographic test below fetches one from it
    // without adding it.
    canvas->AddComponent<engine::GraphicRaycaster>();
    engine::Node::New("Events")->AddComponent<engine::EventSystem>();
    engine::Node* n = engine::Node::New(name, canvas);
    // The image gives the pointer something to hit. The tests press at (640, 360) and expect to
    // land on it.
    n->AddComponent<engine::Image>();
    return n;
  }
};

TEST_F(ManualWrapTest, FiftyRecordsInTheTablesOrder) {
  const auto& records = ManualWrap::Records();
  // The checks below go by position, so a record inserted in the middle shifts every index after
  // it and needs the numbers here updated.
  ASSERT_EQ(records.size(), 50u);
  EXPECT_EQ(records[0].info.name, "SetLocalEulerAngles");
  EXPECT_EQ(records[12].info.name, "SetImage");
  EXPECT_EQ(records[13].info.name, "text");
  // A property that can be read and written takes two neighbouring records, the getter at 13 and
  // the setter at 14.
  EXPECT_EQ(records[13].info.form, Form::Getter);
  EXPECT_EQ(records[14].info.form, Form::Setter);
  EXPECT_EQ(records[31].info.name, "rect");
  EXPECT_EQ(records[32].info.name, "SetBtnEnable");
  EXPECT_EQ(records[32].info.type, "Engine.UI.Button");
  EXPECT_EQ(records[36].info.name, "activeSelf");
  EXPECT_EQ(records[37].info.name, "onClick");
  EXPECT_EQ(records[37].info.form, Form::Setter);
  EXPECT_EQ(records[49].info.name, "color");
  for (const auto& r : records) EXPECT_FALSE(r.info.isStatic) << r.info.name;
  EXPECT_EQ(Logged("no more LuaCSFunction"), 0);
}

TEST_F(ManualWrapTest, ShowAndHideByPathTable) {
  struct Case {
    const char* code;
    const char* hidden;  // the node that ends up inactive
  };
  // No path and an empty path both mean the transform's own node; any other path is followed from
  // that transform.
  const Case cases[] = {
      {"t:SetActive('Child', false)", "child"},
      {"t:SetActive(false)", "root"},
      {"t:Hide('Child/Leaf')", "leaf"},
      {"t:Hide()", "root"},
      {"t:SetActive('', false)", "root"},
      {"t:Hide('')", "root"},
      {"child:GetComponent(Engine.Transform):Hide()", "child"},
  };
  for (const Case& c : cases) {
    // The cases share one tree, so whatever the previous case hid has to be shown again first.
    Run("root:SetActive(true) child:SetActive(true) leaf:SetActive(true)");
    Run(c.code);
    // Looks at all three nodes so that a call which also touches a neighbour fails. activeSelf is
    // a node's own flag: hiding Root leaves Child and Leaf reading true.
    for (const char* n : {"root", "child", "leaf"})
      EXPECT_EQ(Node(n)->activeSelf(), std::string(n) != c.hidden) << c.code << " " << n;
  }
  // Show has to find a node that is already inactive, so the path lookup must not skip hidden
  // children.
  Run("t:Hide('Child') t:Show('Child')");
  EXPECT_TRUE(Node("child")->activeSelf());
}

TEST_F(ManualWrapTest, FindSubGetAndAddComponent) {
  EXPECT_EQ(Eval<std::string>("t:FindChild('Child/Leaf').node.name"), "Leaf");
  EXPECT_TRUE(Eval<bool>("t:FindChild('Nope') == nil"));
  EXPECT_TRUE(Eval<bool>("t:SubGet('LuaCallback') == nil"));
  // The second call finds the component added by the first and answers it, which is why the node
  // holds just one below.
  Run("cb = t:AddComponent('Child', LuaCallback) again = t:AddComponent('Child', LuaCallback)");
  EXPECT_TRUE(Eval<bool>("cb == again and cb ~= nil"));
  EXPECT_TRUE(Eval<bool>("t:SubGet('Child', 'LuaCallback') == cb"));
  EXPECT_EQ(Node("child")->GetComponents<hostcore::LuaCallback>().size(), 1u);
  // The kind must be a type: a script argument error, not a logged line.
  EXPECT_NE(ErrorOf("t:AddComponent('LuaCallback')"), "");
}

TEST_F(ManualWrapTest, PositionsScalesAndAxes) {
  // Writing y alone keeps the other two axes: (1, 2, 3) becomes (1, 7, 3), and x + z is still 1 +
  // 3 = 4.
  Run("t:SetLocalPosition(1, 2, 3) t:SetLocalScale(2, 2, 2) t.y = 7");
  EXPECT_EQ(Node("root")->transform()->localPosition(), (engine::Vector3{1, 7, 3}));
  EXPECT_EQ(Node("root")->transform()->localScale(), (engine::Vector3{2, 2, 2}));
  EXPECT_FLOAT_EQ(Eval<float>("t.x + t.z"), 4);
  Run("t:SetLocalEulerAngles(0, 90, 0)");
  // Compared with a tolerance because the angle may not come back bit for bit after it has been
  // stored as a rotation.
  EXPECT_NEAR(Node("root")->transform()->localEulerAngles().y, 90, 1e-3f);
  EXPECT_NE(ErrorOf("t:SetLocalPosition(1, 'a', 3)"), "") << "typed reads stay script errors";
}

TEST_F(ManualWrapTest, TextOnANodeWithoutLabelOrFieldIsEmptyAndWritesNothing) {
  EXPECT_EQ(Eval<std::string>("t.text"), "");
  // Neither Root nor Child has a label or a field, so both writes are dropped without a script
  // error.
  Run("t.text = 'hello' t:SetText('Child', 'x')");
  EXPECT_EQ(Eval<std::string>("t.text"), "");
  // Having no text target is a normal case here, so it must not leave a log line either.
  EXPECT_EQ(Logged("Engine.Transform"), 0);
}

TEST_F(ManualWrapTest, TextReadsAndWritesTheLabelElseTheInputField) {
  // Three children cover the choice of target: a label alone, a field alone, and both on one node.
  engine::Node* label = engine::Node::New("Label", Node("child"));
  auto* text = label->AddComponent<engine::Text>();
  engine::Node* entry = engine::Node::New("Entry", Node("child"));
  auto* field = entry->AddComponent<engine::InputField>();
  engine::Node* both = engine::Node::New("Both", Node("child"));
  auto* bothText = both->AddComponent<engine::Text>();
  auto* bothField = both->AddComponent<engine::InputField>();
  Run("t:SetText('Child/Label', 'hi') t:SetText('Child/Entry', 'typed') t:SetText('Child/Both', 'b')");
  EXPECT_EQ(text->text(), "hi");
  EXPECT_EQ(field->text(), "typed");
  EXPECT_EQ(bothText->text(), "b") << "a label wins over a field";
  // The field on the shared node stays empty, so a write goes to one target and not to both.
  EXPECT_EQ(bothField->text(), "");
  EXPECT_EQ(Eval<std::string>("t:FindChild('Child/Label').text"), "hi");
  EXPECT_EQ(Eval<std::string>("t:FindChild('Child/Entry').text"), "typed");
  Run("t:FindChild('Child/Entry').text = 42");
  EXPECT_EQ(field->text(), "42") << "a number is written as its text";
}

TEST_F(ManualWrapTest, SizeWidthHeightAndRectOfARectTransform) {
  Global("ui", Screen("Ui"));
  Run("r = ui.transform r.width = 300 r.height = 40");
  // The node was created under a canvas, so its transform should be the rectangular kind; the
  // assertion stops the test before a null pointer is used.
  auto* rt = dynamic_cast<engine::RectTransform*>(Node("ui")->transform());
  ASSERT_NE(rt, nullptr);
  // width and height each write one axis of the size, so the second assignment must keep the 300
  // set by the first.
  EXPECT_EQ(rt->sizeDelta(), (engine::Vector2{300, 40}));
  Run("r.size = Vector2(10, 20)");
  // 10 from the size just written plus 20 from the rectangle's height, so the rectangle follows
  // the size.
  EXPECT_EQ(Eval<float>("r.size.x + r.rect.height"), 30);
  EXPECT_NE(ErrorOf("r.rect = {}"), "") << "rect has no setter";
}

TEST_F(ManualWrapTest, TheGuardLogsTheArgumentErrorLineAndTheScriptGoesOn) {
  Global("ui", Screen("Ui"));
  // The failure is caught inside the wrapped call and logged as an Info line, so the statement
  // after it in the same chunk still runs.
  Run("ui.transform:SetImage('no such picture') after = true");
  EXPECT_TRUE(Eval<bool>("after"));
  const auto lines = log_->Texts(engine::LogLevel::Info);
  int found = 0;
  // The line is recognised by its ending, the type and method name in brackets. Counting the
  // matches shows that one failure logs one line.
  for (const auto& l : lines)
    if (l.ends_with("(Engine.Transform.SetImage)")) {
      ++found;
      EXPECT_NE(l.find("calling 'SetImage' on bad self (null reference: texture)"), std::string::npos) << l;
    }
  EXPECT_EQ(found, 1);
  // A missing LuaCallback: one line, nothing set.
  Run("root:GetComponent(Engine.Transform).callback = function() end");
  // The record belongs to Engine.Component although the script went through a transform, so the
  // line carries the base type's name.
  EXPECT_EQ(Logged("(Engine.Component.callback)"), 1);
}

TEST_F(ManualWrapTest, PointerHandlersAreWriteOnlyAndOnMoveTakesBooleans) {
  // Switching off something that was never on must not create the listener as a side effect.
  Run("t.onMove = false");
  EXPECT_EQ(Node("root")->GetComponent<hostui::PointerEventListener>(), nullptr);
  // true turns moving on without a handler, so the component exists while its function stays
  // empty.
  Run("t.onMove = true");
  auto* move = Node("root")->GetComponent<hostui::OnMoveFunc>();
  ASSERT_NE(move, nullptr);
  EXPECT_TRUE(move->func.IsNone());
  EXPECT_NE(Node("root")->GetComponent<hostui::PointerEventListener>(), nullptr);
  // The second onClick replaces the function of the first. Were another component added instead,
  // both functions would run on a click.
  Run("t.onClick = function() end t.onClick = function() clicked = 2 end t.onDown = function() end");
  EXPECT_EQ(Node("root")->GetComponents<hostui::OnClickFunc>().size(), 1u);
  EXPECT_NE(Node("root")->GetComponent<hostui::OnDownFunc>(), nullptr);
  EXPECT_TRUE(Eval<bool>("t.onClick == nil")) << "onClick cannot be read";
  Run("t.onMove = false");
  // The component is looked for only after a frame has passed, so a removal that finishes at the
  // end of the frame also counts.
  Step();
  EXPECT_EQ(Node("root")->GetComponent<hostui::OnMoveFunc>(), nullptr);
  // Only the move component goes; the node that carried it is still active.
  EXPECT_TRUE(Eval<bool>("t.activeSelf"));
}

TEST_F(ManualWrapTest, ABodyThatReentersScriptsAnswersOnItsOwnStack) {
  script::LuaState& L = Lua();
  ReentryProbe::state = &L;
  {
    // Binds the probe under the empty module name, which is the global table, so the script can
    // pass plain ReentryProbe. The inner block ends the binder's life before any script uses the
    // class.
    script::Binder b(L);
    b.BeginModule("").BeginClass<ReentryProbe, engine::Behaviour>("ReentryProbe");
    b.EndModule();
    b.Finish();
  }
  // AddComponent creates the probe, its Awake calls onAwake, and onAwake makes three more wrapped
  // calls on the same Lua state before AddComponent has returned. Each inner call must read its
  // own arguments, and the outer one must still answer the probe afterwards.
  Run(R"(
    function onAwake()
      inner = {t.x, t:FindChild('Child').node.name, t.activeSelf}
    end
    t.x = 5
    probe = t:AddComponent('Child/Leaf', ReentryProbe)
  )");
  EXPECT_TRUE(Eval<bool>("probe ~= nil and probe.node.name == 'Leaf'"));
  // t.x was set to 5 before the probe was added, so the inner read sees that value.
  EXPECT_EQ(Eval<float>("inner[1]"), 5);
  EXPECT_EQ(Eval<std::string>("inner[2]"), "Child");
  EXPECT_TRUE(Eval<bool>("inner[3]"));
}

TEST_F(ManualWrapTest, AScriptedButtonHitByAnInjectedPressAndReleaseCallsOnClick) {
  Global("ok", Screen("Ok"));
  // onClick means two things on a button. Reading it gives the button's own event, which takes
  // AddListener; assigning to it goes to the hand-written setter, whose handler receives the
  // transform and the pointer data. One click has to reach both.
  Run(R"(
    button = ok:AddComponent(Engine.UI.Button)
    clicks = 0
    button.onClick:AddListener(function() clicks = clicks + 1 end)
    button.onClick = function(tr, data) via = tr.node.name .. ':' .. tostring(data.dragging) end
  )");
  Step();
  Run(R"(
    local es = Engine.EventSystem.EventSystem.current
    es:InjectPress(Vector2(640, 360))
    es:InjectRelease(Vector2(640, 360))
  )");
  EXPECT_EQ(Eval<int>("clicks"), 1);
  // The press and release share one point, so no drag began and dragging reads false.
  EXPECT_EQ(Eval<std::string>("via"), "Ok:false");
  // After disabling, the click is tried both through the pointer and by direct delivery to the
  // node, and the count stays at 1.
  Run("button:SetBtnEnable(false)");
  Run(R"(
    local es = Engine.EventSystem.EventSystem.current
    es:InjectPress(Vector2(640, 360))
    es:InjectRelease(Vector2(640, 360))
    Engine.EventSystem.EventDelivery.Execute(ok, 'click')
  )");
  EXPECT_EQ(Eval<int>("clicks"), 1) << "neither the button nor its click listener answers";
  // An event name that delivery does not know is a script error, not a silent no-op.
  EXPECT_NE(ErrorOf("Engine.EventSystem.EventDelivery.Execute(ok, 'hover')"), "");
}

}  // namespace

namespace {

TEST_F(ManualWrapTest, ListenerKindsFollowThePointer) {
  Global("card", Screen("Card"));
  Run(R"(
    log = {}
    local t = card.transform
    t.onClick = function() log[#log + 1] = 'click' end
    t.onBeginDrag = function(tr, data) log[#log + 1] = 'begin:' .. tostring(data.dragging) end
    t.onUp = function() log[#log + 1] = 'up' end
    t.onExit = function() log[#log + 1] = 'exit' end
  )");
  Step();
  // The events are injected from C++ here, without a script call around them, so the handlers are
  // entered straight from the event system.
  auto* es = engine::EventSystem::current();
  // A press that turns into a drag (begin drag alone takes it) and ends over the node: no click.
  es->InjectPress({640, 360});
  es->InjectMove({660, 360});
  es->InjectRelease({660, 360});
  // The 20 pixel move starts a drag. The begin handler runs before the dragging flag is set and so
  // sees false, and the release then gives up without a click. There is no exit because (660, 360)
  // is still over the card.
  EXPECT_EQ(Eval<std::string>("table.concat(log, ',')"), "begin:false,up");
  // The handlers look up the global `log` on each call, so they write to the new table from here
  // on.
  Run("log = {}");
  es->InjectPress({640, 360});
  // One pixel of travel is too little to start a drag, so the release still counts as a click,
  // after up.
  es->InjectRelease({641, 360});
  // Moving to (5, 5) takes the pointer off the card, which adds the exit.
  es->InjectMove({5, 5});
  EXPECT_EQ(Eval<std::string>("table.concat(log, ',')"), "up,click,exit");
}

}  // namespace

namespace {

TEST_F(ManualWrapTest, OnMoveKeepsThePressedPointUnderTheOrthographicPointer) {
  engine::Node* camNode = engine::Node::New("Camera");
  auto* cam = camNode->AddComponent<engine::Camera>();
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(360);
  // The camera stands at z = -10 and the canvas is placed 5 units in front of it.
  camNode->transform()->SetPosition({0, 0, -10});
  engine::Node* card = Screen("Card");
  auto* canvas = card->parent()->GetComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(cam);
  canvas->SetPlaneDistance(5);
  Global("card", card);
  Run("moves = 0 card.transform.onMove = function(tr, data) moves = moves + 1 end");
  Step();
  const engine::Vector3 start = card->transform()->position();
  // The distance from the card's position to the pressed point. The press is deliberately off
  // (640, 360), so a card that snapped its centre to the pointer would fail the checks below.
  const engine::Vector3 grab = cam->ScreenToWorldPoint({650, 370, 0}) - start;
  auto* es = engine::EventSystem::current();
  es->InjectPress({650, 370});
  for (const engine::Vector2 at : {engine::Vector2{680, 370}, engine::Vector2{700, 330}, engine::Vector2{610, 300}}) {
    es->InjectMove(at);
    // Only x and y are compared. The z given to ScreenToWorldPoint is not the card's depth, and
    // under an orthographic camera depth does not change x or y.
    const engine::Vector3 under = cam->ScreenToWorldPoint({at.x, at.y, 0}) - card->transform()->position();
    EXPECT_NEAR(under.x, grab.x, 1e-3f);
    EXPECT_NEAR(under.y, grab.y, 1e-3f);
  }
  es->InjectRelease({610, 300});
  // One call for each of the three moves; the press and the release add none.
  EXPECT_EQ(Eval<int>("moves"), 3);
}

}  // namespace
