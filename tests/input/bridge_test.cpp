// Scripts over the bindings, end to end: a list filled and scrolled by a script, UIEvent on
// controls, DragEx and TouchTriggerUtility on injected pointers, CollisionTriggerUtility slots
// combined with +, and the physics queries.

#include "engine/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "script_host/LuaWrapCompatible.h"
#include "tests/bindings/BindingsFixture.h"
#include "ui/lists/WendleRect.h"

namespace {

using engine::Node;

class HitAll : public engine::Raycaster {
 public:
  std::vector<engine::Handle<Node>> targets;  // later ones in front
  void Raycast(const engine::PointerData&, std::vector<engine::RaycastResult>& out) override {
    for (std::size_t i = 0; i < targets.size(); ++i)
      if (Node* n = targets[i].get()) {
        engine::RaycastResult r;
        r.node = n;
        r.depth = static_cast<int>(i);
        out.push_back(r);
      }
  }
};

class BridgeTest : public BindingsFixture {
 protected:
  void SetUp() override {
    BindingsFixture::SetUp();
    hostcore::LuaWrapCompatible::Run(Lua());
    hostui::WendleRect::rectDic().Clear();
  }
  void TearDown() override {
    hostui::WendleRect::rectDic().Clear();
    BindingsFixture::TearDown();
  }
  Node* Named(const char* name) {
    Node* n = Node::New(name);
    Global(name, n);
    return n;
  }
  engine::EventSystem* Pointers(std::vector<Node*> targets) {
    Node* es = Node::New("EventSystem");
    auto* system = es->AddComponent<engine::EventSystem>();
    auto* ray = es->AddComponent<HitAll>();
    for (Node* t : targets) ray->targets.emplace_back(t);
    return system;
  }
};

TEST_F(BridgeTest, AScriptFillsAndScrollsAList) {
  engine::Screen::SetResolution(1280, 720, true);
  auto* bundle = Bundle("prefab", {{"row.node.json", R"({"components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [100, 50]}},
      {"type": "LayoutElement", "fields": {"preferredHeight": 50}}]})"}});
  hostcore::ResourceManager::AddBundle("prefab", bundle, false);
  Node* canvas = Node::New("Canvas");
  canvas->AddComponent<engine::Canvas>();
  Node* view = Node::New("List", canvas);
  view->AddComponent<engine::RectTransform>()->SetSizeDelta({400, 400});
  auto* list = view->AddComponent<hostui::WendleVerticalRect>();
  Node* content = Node::New("Content", view);
  auto* c = content->AddComponent<engine::RectTransform>();
  c->SetAnchorMin({0, 1});
  c->SetAnchorMax({1, 1});
  c->SetPivot({0.5f, 1});
  content->AddComponent<engine::VerticalLayoutGroup>()->SetChildControlHeight(false);
  content->AddComponent<engine::SizeFitter>()->SetVerticalFit(engine::SizeFitter::Fit::PreferredSize);
  list->content.Set(c);
  list->prefabSource = std::make_shared<hostui::WendlePrefabSource>();
  list->prefabSource->prefabName = "row";
  Global("list", list);
  Run(R"(
    placed, back, moved = 0, 0, 0
    list:AddChangeItemListener(function(cell, i) cell.node.name = tostring(i); placed = placed + 1 end)
    list:ToPoolItemListenner(function(cell, i) back = back + 1 end)
    list.onValueChanged:AddListener(function(v) moved = moved + 1 end)
    list.totalCount = 1000
    list:RefillCells()
    first = list.rectDic:get_Item(0).node.name
    same = Engine.UI.LoopVerticalScrollRect == Engine.UI.WendleVerticalRect
  )");
  EXPECT_EQ(Eval<std::string>("first"), "0");
  EXPECT_TRUE(Eval<bool>("same"));
  EXPECT_TRUE(Eval<bool>("list.rectDic:ContainsKey(3) and list.rectDic.Count >= 8"));
  Step();
  Run("list.verticalNormalizedPosition = 0.5");
  Step(3);
  EXPECT_NEAR(Eval<double>("list.verticalNormalizedPosition"), 0.5, 0.01);
  EXPECT_TRUE(Eval<bool>("UIEvent.TableKey(0) == nil and list.rectDic:ContainsKey(500)"));
  EXPECT_TRUE(Eval<bool>("back > 0 and placed - back == list.content.childCount and moved > 0"));
  Run("list:RefillCells(7)");
  EXPECT_EQ(Eval<std::string>("list.content:GetChild(0).node.name"), "7");
  Run("list.objectsToFill = {'a', 'b'}; list:ClearCells()");
  EXPECT_EQ(Eval<int>("list.content.childCount"), 0);
}

TEST_F(BridgeTest, UIEventReachesControlsAndGuardsItsOperations) {
  auto* toggle = Named("toggleNode")->AddComponent<engine::Toggle>();
  Named("plain")->AddComponent<engine::RectTransform>();
  Run(R"(
    got = {}
    local f = function(on) got[#got + 1] = on end
    UIEvent.AddToggleValueChange(toggleNode.transform, f)
    UIEvent.AddToggleValueChange(toggleNode.transform, f)
    UIEvent.AddSliderOnValueChange(plain.transform, f)
    UIEvent.AddToggleValueChange(toggleNode.transform, nil)
  )");
  EXPECT_EQ(Logged("is error"), 0) << "a missing control adds nothing and says nothing";
  toggle->SetIsOn(true);
  EXPECT_EQ(Eval<int>("#got"), 2);
  EXPECT_TRUE(Eval<bool>("got[1] == true and got[2] == true"));
  struct Guard {
    const char* call;
    const char* line;
  };
  for (const Guard& g : {Guard{"UIEvent.SetScrollRectVerticalNormalizedPosition(plain.transform, 0.5)",
                               "function SetScrollRectVerticalNormalizedPosition is error: "},
                         Guard{"UIEvent.SetScrollRectHorizontalNormalizedPosition(plain.transform, 0.5)",
                               "function SetScrollRectHhorizontalNormalizedPosition is error: "},
                         Guard{"UIEvent.SetVerticalLayoutGroupSpacing(plain.transform, 4, 1)",
                               "function SetVerticalLayoutGroupSpacing is error: "},
                         Guard{"UIEvent.SetHorizontalLayoutGroupSpacing(plain.transform, 4, 1)",
                               "function SetHorizontalLayoutGroupSpacing is error: "},
                         Guard{"UIEvent.AddScrollRectOnValueChange(nil, function() end)",
                               "function AddScrollRectValueChange is error: "},
                         Guard{"UIEvent.AddScrollBarOnValueChange(nil, function() end)",
                               "function AddScrollBarOnValueChange is error: "}}) {
    SCOPED_TRACE(g.call);
    const int before = Logged(g.line);
    Run(g.call);
    EXPECT_EQ(Logged(g.line), before + 1);
  }
  EXPECT_NE(ErrorOf("UIEvent.BtnInteractable(plain.transform, false)"), "");
}

TEST_F(BridgeTest, GetChildTransReadsDecimalNamesAndRefusesTheRest) {
  Node* parent = Named("parent");
  for (const char* name : {"0", " +7 ", "-2"}) Node::New(name, parent)->AddComponent<engine::RectTransform>();
  EXPECT_EQ(Eval<std::string>("UIEvent.GetChildTrans(parent.transform, 7).node.name"), " +7 ");
  EXPECT_TRUE(Eval<bool>("UIEvent.GetChildTrans(parent.transform, 3) == nil"));
  EXPECT_EQ(Eval<std::string>("UIEvent.GetChildTrans(parent.transform, -2).node.name"), "-2");
  struct Bad {
    const char* name;
    bool ui;
    const char* says;
  };
  for (const Bad& b : {Bad{"a", true, "is no 32-bit decimal number"}, Bad{"2147483648", true, "is no 32-bit"},
                       Bad{"3", false, "is no UI node"}, Bad{"07", true, "numbered 7"}}) {
    SCOPED_TRACE(b.name);
    Node* child = Node::New(b.name, parent);
    if (b.ui) child->AddComponent<engine::RectTransform>();
    EXPECT_NE(ErrorOf("UIEvent.GetChildTrans(parent.transform, 0)").find(b.says), std::string::npos);
    engine::Object::DestroyImmediate(child);
  }
}

TEST_F(BridgeTest, DragExCallsItsFunctionsAndACallbackMayDestroyItsOwnNode) {
  Node* container = Named("Container");
  Node* dragged = Named("dragged");
  auto* system = Pointers({container, dragged});
  Run(R"(
    seen = {}
    local d = dragged:AddComponent(DragEx)
    d.func1 = function(t, p) seen[#seen + 1] = 'begin ' .. t.node.name end
    d.func2 = function(t, p) seen[#seen + 1] = 'drag'; Engine.Object.DestroyImmediate(t.node) end
    TouchTriggerUtility.Get(Container.transform).onDrag = function(go) seen[#seen + 1] = 'container ' .. go.name end
  )");
  system->InjectPress({10, 10});
  system->InjectMove({10, 40});
  EXPECT_EQ(Eval<std::string>("table.concat(seen, ', ')"), "begin dragged, drag, container Container");
  system->InjectMove({10, 60});
  system->InjectRelease({10, 60});
  Step();
  EXPECT_EQ(Eval<int>("#seen"), 3) << "the dragged node is gone";
}

TEST_F(BridgeTest, TouchTriggerSlotsHearInjectedPointers) {
  Node* target = Named("target");
  auto* system = Pointers({target});
  Run(R"(
    calls = {}
    local t = TouchTriggerUtility.Get(target.transform)
    again = TouchTriggerUtility.Get(target.transform) == t
    t.onClick = function(go) calls[#calls + 1] = 'click ' .. go.name end
  )");
  EXPECT_TRUE(Eval<bool>("again"));
  system->InjectPress({5, 5});
  system->InjectRelease({5, 5});
  EXPECT_EQ(Eval<std::string>("table.concat(calls, ', ')"), "click target");
  Run("TouchTriggerUtility.Get(target.transform).onClick = nil");
  system->InjectPress({5, 5});
  system->InjectRelease({5, 5});
  EXPECT_EQ(Eval<int>("#calls"), 1);
  EXPECT_NE(ErrorOf("TouchTriggerUtility.Get(nil)"), "");
  Run("gone = Engine.Node.New('gone').transform; Engine.Object.DestroyImmediate(gone.node)");
  EXPECT_NE(ErrorOf("CollisionTriggerUtility.Get(gone)"), "");
}

TEST_F(BridgeTest, CollisionSlotsCombineWithPlusAndEachSideHearsItsOwn) {
  Node* zone = Named("zone");
  zone->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
  Node* fish = Named("fish");
  fish->AddComponent<engine::SphereCollider>();
  fish->AddComponent<engine::RigidBody>();
  Run(R"(
    hits = {}
    local a = CollisionTriggerUtility.VoidDelegate(function(me, it) hits[#hits + 1] = 'a ' .. me.name .. '<' .. it.name end)
    local b = CollisionTriggerUtility.VoidDelegate(function(me, it) hits[#hits + 1] = 'b ' .. me.name .. '<' .. it.name end)
    CollisionTriggerUtility.Get(zone.transform).onTriggerEnter = a + b
    CollisionTriggerUtility.Get(fish.transform).onTriggerEnter = a
  )");
  Step();
  EXPECT_EQ(Eval<std::string>("table.concat(hits, ', ')"), "a zone<fish, b zone<fish, a fish<zone");
}

TEST_F(BridgeTest, ScriptsCastRaysAndSetTheLayerMatrix) {
  Node* target = Node::New("Target");
  target->transform()->SetPosition({0, 0, 5});
  target->AddComponent<engine::SphereCollider>();
  Run(R"(
    local ray = Engine.Ray.New(Vector3.New(0, 0, 0), Vector3.New(0, 0, 1))
    local hit = Engine.Physics.Raycast(ray)
    name, distance = hit.node.name, hit.distance
    missed = Engine.Physics.Raycast(ray, 2) == nil
    masked = Engine.Physics.Raycast(ray, 100, 2) == nil
    swept = #Engine.Physics.SphereSweep(Vector3.New(0, 0, 0), 0.5, Vector3.New(0, 0, 1), 10)
    Engine.Physics.SetLayerPairIgnored(8, 10, true)
    ignored = Engine.Physics.IsLayerPairIgnored(10, 8)
  )");
  EXPECT_EQ(Eval<std::string>("name"), "Target");
  EXPECT_NEAR(Eval<double>("distance"), 4.5, 1e-4);
  EXPECT_TRUE(Eval<bool>("missed and masked and ignored"));
  EXPECT_EQ(Eval<int>("swept"), 1);
}

}  // namespace
