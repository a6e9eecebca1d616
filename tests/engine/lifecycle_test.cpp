/*
 * Drives nodes and behaviours through creation, activation, frames and destruction, and compares
 * the recorded hooks with the expected order. Probes write "label:hook" into the fixture's event
 * list, and actions placed in their hooks change the scene while the engine is in the middle of a
 * pass. Switching a node or behaviour calls its hooks at once, while Start and the per-frame hooks
 * wait for Step. Destroy takes effect at the end of a frame. DestroyImmediate acts at once but
 * keeps the memory until the frame ends, so the tests hold handles, not raw pointers, to whatever
 * may go away.
 */
#include <stdexcept>

#include "Probe.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneEpochs.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "tests/support/LogCapture.h"

namespace enginetest {
namespace {

using engine::Handle;
using engine::Node;
using engine::Object;

// Awake and OnEnable run inside AddComponent, before any Step. The step taken while disabled
// records nothing, and the deferred Destroy still lets the behaviour have one full frame before
// OnDisable and OnDestroy.
TEST_F(EngineTest, HooksRunInLifecycleOrder) {
  Node* n = Node::New("n");
  Probe* p = AddProbe(n, "p");
  EXPECT_EQ(Of("p"), (Events{"Awake", "OnEnable"}));
  engine.Step(0.02f);
  EXPECT_EQ(Of("p"), (Events{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
  events.clear();
  p->SetEnabled(false);
  engine.Step(0.02f);
  p->SetEnabled(true);
  Object::Destroy(n);
  EXPECT_EQ(Of("p"), (Events{"OnDisable", "OnEnable"}));  // Start is not repeated
  engine.Step(0.02f);
  EXPECT_EQ(Of("p"), (Events{"OnDisable", "OnEnable", "FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"}));
}

// Overriding only Update: the other per-frame hooks drop out, Update keeps coming.
class UpdateOnly : public engine::Behaviour {
 public:
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

// A hook that isn't overridden drops out after its first call, so it takes several steps to show
// that Update isn't dropped with the others.
TEST_F(EngineTest, OnlyOverriddenFrameHooksKeepBeingCalled) {
  auto* u = Node::New("n")->AddComponent<UpdateOnly>();
  for (int i = 0; i < 3; ++i) engine.Step(0.05f);
  EXPECT_EQ(u->updates, 3);
}

// Awake needs only an active node, while OnEnable and Start also need the behaviour itself
// enabled. Both are off at first, then switched on one at a time to tell the two conditions apart.
TEST_F(EngineTest, AwakeWaitsForActiveNodeAndStartForEnabled) {
  Node* n = Node::New("n");
  n->SetActive(false);
  Probe* p = AddProbe(n, "p");
  p->SetEnabled(false);
  engine.Step(0.02f);
  EXPECT_TRUE(events.empty());
  n->SetActive(true);
  EXPECT_EQ(Of("p"), (Events{"Awake"}));  // awoken although disabled
  engine.Step(0.02f);
  EXPECT_EQ(Of("p"), (Events{"Awake"}));
  p->SetEnabled(true);
  engine.Step(0.02f);
  EXPECT_EQ(Of("p"), (Events{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(EngineTest, ActivationFollowsHierarchy) {
  Node* parent = Node::New("parent");
  Node* child = Node::New("child", parent);
  AddProbe(child, "c");
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  Node* other = Node::New("other");
  other->SetActive(false);
  parent->SetActive(true);
  child->SetParent(other);  // under an inactive parent: disabled
  EXPECT_FALSE(child->activeInHierarchy());
  other->SetActive(true);
  // Adding the probe gives the first two events. Then come parent off, parent on, the move under
  // the inactive node, and that node switched on: one event for each change of the effective
  // state, though the child's own flag never changes.
  EXPECT_EQ(Of("c"), (Events{"Awake", "OnEnable", "OnDisable", "OnEnable", "OnDisable", "OnEnable"}));
}

// A switch without noting the lookup change is only for a leaf nothing hears: anything else
// is refused untouched, for SetActive to switch.
TEST_F(EngineTest, AnUnnotedSwitchTakesOnlyALeafWithoutBehaviours) {
  Node* parent = Node::New("parent");
  Node* leaf = Node::New("leaf", parent);
  // The epoch is read before the switch so that the check below can show that a successful unnoted
  // switch leaves it alone.
  const std::uint64_t epoch = engine::LookupEpoch();
  EXPECT_TRUE(leaf->SetActiveUnnoted(false));
  EXPECT_FALSE(leaf->activeSelf());
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_EQ(engine::LookupEpoch(), epoch);
  EXPECT_FALSE(leaf->SetActiveUnnoted(false));  // unchanged
  parent->SetActive(false);
  // Success means the node's own flag changed, even where the inactive parent keeps the effective
  // state as it was.
  EXPECT_TRUE(leaf->SetActiveUnnoted(true));
  EXPECT_TRUE(leaf->activeSelf());
  EXPECT_FALSE(leaf->activeInHierarchy());  // under an inactive parent
  parent->SetActive(true);
  EXPECT_FALSE(parent->SetActiveUnnoted(false));  // has a child
  Node* heard = Node::New("heard");
  AddProbe(heard, "h");
  EXPECT_FALSE(heard->SetActiveUnnoted(false));  // has a behaviour
  EXPECT_TRUE(parent->activeSelf());
  EXPECT_TRUE(heard->activeSelf());
}

// An enable callback that switches another subtree on and destroys a behaviour the outer
// activation has yet to reach: the inner pass runs whole inside the outer one, which then
// goes on with its own behaviours and skips the destroyed one.
TEST_F(EngineTest, ActivationInsideAnActivationCallback) {
  Node* parent = Node::New("parent");
  parent->SetActive(false);
  Probe* a = AddProbe(Node::New("a", parent), "a");
  Node* second = Node::New("second", parent);
  AddProbe(second, "b");
  Probe* c = AddProbe(second, "c");
  Node* other = Node::New("other");
  other->SetActive(false);
  AddProbe(other, "d");
  AddProbe(Node::New("e", other), "e");
  a->on["OnEnable"] = [&](Probe&) {
    other->SetActive(true);
    Object::DestroyImmediate(c);
  };
  parent->SetActive(true);
  Events enables;
  for (const auto& e : events)
    if (e.find(":OnEnable") != std::string::npos) enables.push_back(e);
  // The hook of a switches on the other tree, so d and e come before b, although b belongs to the
  // activation that started first.
  EXPECT_EQ(enables, (Events{"a:OnEnable", "d:OnEnable", "e:OnEnable", "b:OnEnable"}));
  EXPECT_TRUE(Of("c").empty());  // destroyed before it woke
  // The other tree is a separate root, so switching the parent off disables b and leaves d
  // enabled.
  parent->SetActive(false);
  EXPECT_EQ(Of("b").back(), "OnDisable");
  EXPECT_EQ(Of("d").back(), "OnEnable");
}

TEST_F(EngineTest, BehaviourAddedDuringUpdateStartsNextFrame) {
  Node* n = Node::New("n");
  Probe* a = AddProbe(n, "a");
  bool added = false;
  a->on["Update"] = [&](Probe& self) {
    // The flag makes this happen once. Without it every frame would add another probe labelled b,
    // and their events would mix under one label.
    if (!std::exchange(added, true)) AddProbe(self.node(), "b");
  };
  engine.Step(0.02f);
  EXPECT_EQ(Of("b"), (Events{"Awake", "OnEnable"}));
  engine.Step(0.02f);
  EXPECT_EQ(Of("b"), (Events{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

// Three siblings under one parent; the first one's Update destroys something.
struct DestroyCase {
  const char* name;
  const char* target;  // "self", "sibling", "parent", "component"
  bool immediate;
};

class DestroyDuringCallback : public EngineTest, public ::testing::WithParamInterface<DestroyCase> {};

// Runs one warm-up frame so that Start is out of the way, then lets a's Update destroy the chosen
// victim and counts which hooks still ran in that frame.
TEST_P(DestroyDuringCallback, DispatchStaysSafe) {
  const DestroyCase& c = GetParam();
  Node* parent = Node::New("parent");
  Node* a = Node::New("a", parent);
  Node* b = Node::New("b", parent);
  Probe* pa = AddProbe(a, "a");
  Probe* pb = AddProbe(b, "b");
  AddProbe(parent, "parent");
  std::string target = c.target;
  Object* victim = target == "self" ? static_cast<Object*>(a)
                   : target == "sibling" ? static_cast<Object*>(b)
                   : target == "parent" ? static_cast<Object*>(parent)
                                        : static_cast<Object*>(pa);
  // Handles are needed because the raw pointers dangle after the step. Where only the sibling is
  // destroyed, a lives on and its Update runs again in the last step, with this handle already
  // reading null.
  Handle<Object> h = victim;
  Handle<Probe> ha = pa, hb = pb;
  engine.Step(0.02f);
  events.clear();
  pa->on["Update"] = [&](Probe&) {
    if (c.immediate) Object::DestroyImmediate(h.get());
    else Object::Destroy(h.get());
  };
  engine.Step(0.02f);
  EXPECT_FALSE(h) << c.name;
  bool bGone = target == "sibling" || target == "parent";
  // Destroying the parent takes both children along. The component case removes only the probe of
  // a, not its node, and that still counts as gone here.
  bool aGone = target != "sibling";
  EXPECT_EQ(static_cast<bool>(hb), !bGone);
  EXPECT_EQ(static_cast<bool>(ha), !aGone);
  // Deferred destruction lets the frame finish; immediate destruction stops the victims'
  // hooks at once, and the ones after them in the frame never run.
  auto count = [&](const std::string& e) { return std::count(events.begin(), events.end(), e); };
  EXPECT_EQ(count("a:OnDestroy"), aGone ? 1 : 0);
  EXPECT_EQ(count("b:OnDestroy"), bGone ? 1 : 0);
  EXPECT_EQ(count("b:Update"), (c.immediate && bGone) ? 0 : 1);
  EXPECT_EQ(count("a:LateUpdate"), (c.immediate && aGone) ? 0 : 1);
  engine.Step(0.02f);  // the frame after: freed memory is never touched (ASan)
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, so the name field must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, DestroyDuringCallback,
                         ::testing::Values(DestroyCase{"SelfImmediate", "self", true},
                                           DestroyCase{"SelfDeferred", "self", false},
                                           DestroyCase{"SiblingImmediate", "sibling", true},
                                           DestroyCase{"SiblingDeferred", "sibling", false},
                                           DestroyCase{"ParentImmediate", "parent", true},
                                           DestroyCase{"ParentDeferred", "parent", false},
                                           DestroyCase{"OwnComponentImmediate", "component", true},
                                           DestroyCase{"OwnComponentDeferred", "component", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, DestroyFromDestroyCallbacksAndAwake) {
  Node* a = Node::New("a");
  Node* b = Node::New("b");
  AddProbe(b, "b");
  Probe* pa = AddProbe(a, "a");
  pa->on["OnDestroy"] = [&](Probe&) { Object::DestroyImmediate(b); };
  Handle<Node> hb = b;
  Object::DestroyImmediate(a);
  EXPECT_FALSE(hb);

  Node* c = Node::New("c");
  // Built by hand because AddProbe returns only after Awake has run, too late to set an Awake
  // action. AddComponent takes ownership through the unique_ptr.
  auto* p = new Probe(&events, "self");
  p->on["Awake"] = [](Probe& self) { Object::DestroyImmediate(&self); };
  auto* added = c->AddComponent(std::unique_ptr<engine::Component>(p));
  EXPECT_TRUE(added->isDestroyed());  // still readable until the frame ends
  EXPECT_EQ(c->GetComponent<Probe>(), nullptr);
  engine.Step(0.02f);
  // It was never enabled, so there is neither an OnEnable nor an OnDisable before OnDestroy.
  EXPECT_EQ(Of("self"), (Events{"Awake", "OnDestroy"}));
}

TEST_F(EngineTest, DelayedDestroyUsesScaledTime) {
  Node* n = Node::New("n");
  Handle<Node> h = n;
  Object::Destroy(n, 0.5f);
  // Four steps of 0.1 reach 0.4 of the 0.5 seconds. The step at scale 0 adds nothing, and the one
  // after it completes the delay.
  for (int i = 0; i < 4; ++i) engine.Step(0.1f);
  EXPECT_TRUE(h);
  engine::Time::SetTimeScale(0);
  engine.Step(0.1f);
  EXPECT_TRUE(h);
  engine::Time::SetTimeScale(1);
  engine.Step(0.1f);
  EXPECT_FALSE(h);
}

TEST_F(EngineTest, HandlesReadNullOnceDestroyed) {
  Node* n = Node::New("n");
  Probe* p = AddProbe(n, "p");
  Handle<Node> hn = n;
  Handle<engine::Behaviour> hb = p;  // upcast
  Handle<Probe> back = engine::HandleCast<Probe>(hb);
  EXPECT_EQ(back.get(), p);
  // HandleCast goes by the object's real type: the handle refers to a Probe, so asking for a
  // Transform gives null.
  EXPECT_EQ(engine::HandleCast<engine::Transform>(hb).get(), nullptr);
  Object::Destroy(n);
  EXPECT_TRUE(hn);  // deferred: alive until the frame ends
  engine.Step(0.02f);
  EXPECT_FALSE(hn);
  EXPECT_FALSE(hb);
  EXPECT_TRUE(hn == nullptr);
  Handle<Node> copy = hn;
  engine.Step(0.02f);  // the node's memory is gone; the handle still answers
  EXPECT_EQ(copy.get(), nullptr);
  Node* m = Node::New("m");
  Object::DestroyImmediate(m);  // memory kept until the frame ends
  // Making a handle from the raw pointer works here only because no Step has run since the
  // destruction. The new handle reads null from the start.
  EXPECT_EQ(Handle<Node>(m).get(), nullptr);
}

// A node relies on its transform, so destroying that alone is ignored and the node keeps it.
TEST_F(EngineTest, TransformCannotBeDestroyedAlone) {
  Node* n = Node::New("n");
  Object::DestroyImmediate(n->transform());
  EXPECT_FALSE(n->transform()->isDestroyed());
}

TEST_F(EngineTest, ExceptionInHookIsLoggedAndFrameGoesOn) {
  halltest::LogCapture log;
  Node* n = Node::New("n");
  AddProbe(n, "a")->on["Update"] = [](Probe&) { throw std::runtime_error("boom"); };
  AddProbe(n, "b");
  engine.Step(0.02f);
  // One throw gives one logged error. It stops neither b, which comes later in the same pass, nor
  // the LateUpdate of a itself.
  const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
  EXPECT_EQ(std::count(events.begin(), events.end(), "b:Update"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "a:LateUpdate"), 1);
}

TEST_F(EngineTest, PauseAndQuitReachActiveBehaviours) {
  Node* n = Node::New("n");
  AddProbe(n, "p");
  Node* off = Node::New("off");
  off->SetActive(false);
  AddProbe(off, "off");
  engine.Pause(true);
  engine.Pause(false);
  EXPECT_FALSE(engine.quitRequested());
  engine.Quit();
  // The second Quit must not call the hook again. The probe on the inactive node hears nothing,
  // not even Awake.
  engine.Quit();
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(Of("p"), (Events{"Awake", "OnEnable", "Pause", "Resume", "Quit"}));
  EXPECT_TRUE(Of("off").empty());
}

TEST_F(EngineTest, FindByNameAndPath) {
  Node* root = Node::New("Root");
  Node* child = Node::New("Child", root);
  Node* leaf = Node::New("Leaf", child);
  Node* hidden = Node::New("Hidden", root);
  hidden->SetActive(false);
  struct Row {
    const char* path;
    Node* want;
  } rows[] = {{"Root", root},        {"Root/Child", child}, {"/Root/Child/Leaf", leaf}, {"Leaf", leaf},
              {"Root/Hidden", nullptr}, {"Hidden", nullptr}, {"Nope", nullptr},       {"Root/Nope", nullptr}};
  for (const Row& r : rows) EXPECT_EQ(Node::Find(r.path), r.want) << r.path;
  EXPECT_EQ(root->FindChild("Child/Leaf"), leaf);
  EXPECT_EQ(root->FindChild("Hidden"), hidden);  // member lookups include inactive nodes
  EXPECT_EQ(root->FindDescendant("Leaf"), leaf);
  EXPECT_EQ(root->transform()->Find("Child/Leaf"), leaf->transform());
}

TEST_F(EngineTest, ChildrenOrderAndSiblingIndex) {
  Node* p = Node::New("p");
  Node* a = Node::New("a", p);
  Node* b = Node::New("b", p);
  Node* c = Node::New("c", p);
  // Moving c to index 0 gives c, a, b, and sending a to the end then gives c, b, a.
  c->SetSiblingIndex(0);
  EXPECT_EQ(p->children(), (std::vector<Node*>{c, a, b}));
  a->transform()->SetAsLastSibling();
  EXPECT_EQ(p->children(), (std::vector<Node*>{c, b, a}));
  EXPECT_EQ(b->GetSiblingIndex(), 1);
  EXPECT_EQ(p->transform()->GetChild(2), a->transform());
  EXPECT_EQ(p->transform()->GetChild(3), nullptr);
  // Here a is already a child of p, so the call returns false and p stays a root.
  EXPECT_FALSE(p->SetParent(a));  // a cycle is refused
  EXPECT_EQ(p->parent(), nullptr);
}

TEST_F(EngineTest, SceneChangeKeepsSurvivors) {
  Node* keep = Node::New("keep");
  Node* child = Node::New("child", keep);
  Node* drop = Node::New("drop");
  AddProbe(drop, "drop");
  Object::DontDestroyOnLoad(child);  // not a root: ignored with a warning
  EXPECT_FALSE(child->surviveSceneChange());
  // Passing the transform marks its node, so either object may be given.
  Object::DontDestroyOnLoad(keep->transform());
  Handle<Node> hk = keep, hd = drop;
  engine.scene().DestroyNonSurvivors();
  EXPECT_TRUE(hk);
  EXPECT_FALSE(hd);
  EXPECT_EQ(engine.scene().Roots(), std::vector<Node*>{keep});
  EXPECT_EQ(Of("drop").back(), "OnDestroy");
}

TEST_F(EngineTest, ComponentQueries) {
  Node* root = Node::New("root");
  Node* child = Node::New("child", root);
  Node* off = Node::New("off", root);
  off->SetActive(false);
  Probe* pc = AddProbe(child, "c");
  Probe* po = AddProbe(off, "o");
  // This lookup covers the node alone. The search through children skips inactive nodes unless
  // true is passed, and the search through parents begins at the node itself.
  EXPECT_EQ(root->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), pc);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(), std::vector<Probe*>{pc});
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true), (std::vector<Probe*>{pc, po}));
  EXPECT_EQ(child->GetComponentInParent<engine::Transform>(), child->transform());
  EXPECT_EQ(pc->GetComponent<engine::Transform>(), child->transform());
}

// If the nested Step ran, Update would call itself without end. The refused call must not advance
// the frame count either.
TEST_F(EngineTest, StepInsideCallbackIsRefused) {
  Node* n = Node::New("n");
  int updates = 0;
  AddProbe(n, "p")->on["Update"] = [&](Probe&) {
    ++updates;
    engine.Step(0.02f);
  };
  engine.Step(0.02f);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(engine::Time::frameCount(), 1);
}

// A plain TEST, because the EngineTest fixture already holds a live engine and a second one
// throws. Reset empties the scene and puts the time scale back to 1, and the same engine then
// takes new nodes.
TEST(EngineInstance, OneLiveAtATimeAndResetClearsScene) {
  engine::Engine e;
  EXPECT_THROW(engine::Engine second, std::logic_error);
  Node::New("n");
  engine::Time::SetTimeScale(0.5f);
  e.Reset();
  EXPECT_EQ(e.scene().rootCount(), 0);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  Node::New("again");
  EXPECT_EQ(e.scene().rootCount(), 1);
}

}  // namespace
}  // namespace enginetest
