// The event system's order of pointer events, with a raycaster that answers fixed screen
// rects, so only the event path is under test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventDelivery.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Raycaster.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::EventKind;
using engine::Node;
using engine::Vector2;

// Answers every node it was given whose rect holds the point; later entries are in front.
class RectRaycaster : public engine::Raycaster {
 public:
  // The node is held by handle, and a target whose handle gives null is skipped, so a test can
  // destroy a node without taking its entry out of the list.
  struct Target {
    engine::Handle<Node> node;
    engine::Rect rect;
  };
  std::vector<Target> targets;
  void Raycast(const engine::PointerData& p, std::vector<engine::RaycastResult>& out) override {
    for (std::size_t i = 0; i < targets.size(); ++i)
      if (Node* n = targets[i].node.get(); n && targets[i].rect.Contains(p.position)) {
        engine::RaycastResult r;
        r.node = n;
        // The index is the depth, so tests add a parent before its children. In the click test
        // below the panel gets 0 and the icon 1, which puts the icon in front.
        r.depth = static_cast<int>(i);
        out.push_back(r);
      }
  }
};

// Writes "<node>:<kind>" for each event it answers; optional actions run inside the handler.
class Recorder : public engine::Behaviour, public engine::EventHandler {
 public:
  std::vector<std::string>* log = nullptr;
  // The mask alone decides which events this recorder answers. With 0 it sits on the node but
  // answers none, as the cell in the wheel test does.
  engine::EventMask mask = 0;
  std::function<void(EventKind, engine::PointerData&)> action;
  engine::EventMask HandledEvents() const override { return mask; }
  void OnEvent(EventKind kind, engine::EventData& data) override {
    // The cast is unchecked, so whatever is delivered to a Recorder must be a PointerData. That is
    // why the tests that call EventDelivery directly pass one even for Submit.
    auto& p = static_cast<engine::PointerData&>(data);
    // The star shows the dragging flag as it stood at this very event. The entry is written before
    // the action runs, so an event whose action throws or destroys the node is still in the log.
    log->push_back(node()->name() + ":" + engine::EventKindName(kind) + (p.dragging ? "*" : ""));
    if (action) action(kind, p);
  }
};

constexpr engine::EventMask kClickKinds =
    engine::EventBits(EventKind::PointerEnter, EventKind::PointerExit, EventKind::PointerDown, EventKind::PointerUp,
                      EventKind::PointerClick);
constexpr engine::EventMask kDragKinds = engine::EventBits(EventKind::PotentialDrag, EventKind::BeginDrag,
                                                           EventKind::Drag, EventKind::EndDrag);

class EventOrderTest : public ::testing::Test {
 protected:
  // The raycaster sits on the same node as the event system. engine_ is a member of the fixture,
  // so it already exists when the first node is made here.
  void SetUp() override {
    Node* es = Node::New("EventSystem");
    system_ = es->AddComponent<engine::EventSystem>();
    raycaster_ = es->AddComponent<RectRaycaster>();
  }
  // Each call adds one more recorder and one more target, even on a node that has some already.
  // Tests that deliver events directly pass an empty rect, since they need no raycast.
  Recorder* Add(Node* n, engine::EventMask mask, engine::Rect rect) {
    auto* r = n->AddComponent<Recorder>();
    r->log = &log_;
    r->mask = mask;
    raycaster_->targets.push_back({n, rect});
    return r;
  }
  // Hands over the entries gathered since the last call and leaves the log empty, so each
  // expectation covers only the steps just before it.
  std::vector<std::string> Take() { return std::exchange(log_, {}); }

  engine::Engine engine_;
  engine::EventSystem* system_ = nullptr;
  RectRaycaster* raycaster_ = nullptr;
  std::vector<std::string> log_;
};

TEST_F(EventOrderTest, PressAndReleaseOnOneNodeIsAClick) {
  Node* button = Node::New("Button");
  Add(button, kClickKinds, {0, 0, 100, 100});
  // The hover is brought up to date before the press is sent, so enter comes before down although
  // no move was injected.
  system_->InjectPress({50, 50});
  EXPECT_EQ(Take(), (std::vector<std::string>{"Button:enter", "Button:down"}));
  system_->InjectRelease({52, 50});
  EXPECT_EQ(Take(), (std::vector<std::string>{"Button:up", "Button:click"}));
  // Released elsewhere: up, but no click.
  system_->InjectPress({50, 50});
  // The hover changes first here too, so exit comes before up. The up still goes to the pressed
  // node, although the pointer is now far outside its rect.
  system_->InjectRelease({500, 500});
  // There is no second enter, because the pointer never left the button after the first click.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Button:down", "Button:exit", "Button:up"}));
}

TEST_F(EventOrderTest, APressWithoutDownHandlerGoesToTheClickHandlerAbove) {
  Node* panel = Node::New("Panel");
  Node* icon = Node::New("Icon", panel);
  // The icon is in front and takes the hit, but neither node answers down. The press then goes to
  // the nearest click handler up the parents, the panel, which is also what lastPress holds.
  Add(panel, engine::EventBit(EventKind::PointerClick), {0, 0, 100, 100});
  Add(icon, engine::EventBit(EventKind::PointerEnter), {10, 10, 20, 20});
  system_->InjectPress({15, 15});
  system_->InjectRelease({15, 15});
  EXPECT_EQ(Take(), (std::vector<std::string>{"Icon:enter", "Panel:click"}));
  EXPECT_EQ(system_->GetPointerData(-1)->lastPress.get(), panel);
}

TEST_F(EventOrderTest, DragOnAnotherNodeSendsUpEarlyAndNoClick) {
  Node* list = Node::New("List");
  Node* item = Node::New("Item", list);
  // The masks share no kind, so the press belongs to the item and the drag to its parent. The list
  // gets no enter either, since its mask lacks it.
  Add(list, kDragKinds, {0, 0, 200, 400});
  Add(item, kClickKinds, {0, 100, 200, 50});
  system_->InjectPress({50, 120});
  EXPECT_EQ(Take(), (std::vector<std::string>{"Item:enter", "Item:down", "List:potentialDrag"}));
  system_->InjectMove({50, 125});  // under the threshold of 10 px
  EXPECT_EQ(Take(), (std::vector<std::string>{}));
  // 131 - 120 is 11 px, just past the threshold. beginDrag has no star because dragging is set
  // only after it is delivered. The item then gets its up early, since the drag belongs to another
  // node.
  system_->InjectMove({50, 131});
  EXPECT_EQ(Take(), (std::vector<std::string>{"List:beginDrag", "Item:up*", "List:drag*"}));
  system_->InjectMove({50, 140});
  EXPECT_EQ(Take(), (std::vector<std::string>{"List:drag*"}));
  system_->InjectRelease({50, 140});
  // The item's press ended with the early up, so the release brings it neither up nor click.
  // endDrag still sees dragging set, and the flag is cleared afterwards.
  EXPECT_EQ(Take(), (std::vector<std::string>{"List:endDrag*"}));
  EXPECT_FALSE(system_->GetPointerData(-1)->dragging);
}

TEST_F(EventOrderTest, DragOnTheClickNodeStillClicksWithDraggingSet) {
  Node* knob = Node::New("Knob");
  Add(knob, kClickKinds | kDragKinds, {0, 0, 100, 100});
  system_->InjectPress({10, 10});
  // A single move of 30 px passes the threshold, so beginDrag and the first drag come from the
  // same move.
  system_->InjectMove({40, 10});
  system_->InjectRelease({40, 10});
  // Press and drag share a node, so the press is not cut short: up and click wait for the release,
  // and endDrag comes last.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Knob:enter", "Knob:down", "Knob:potentialDrag", "Knob:beginDrag",
                                              "Knob:drag*", "Knob:up*", "Knob:click*", "Knob:endDrag*"}));
}

TEST_F(EventOrderTest, EnterAndExitStopAtTheSharedParent) {
  Node* panel = Node::New("Panel");
  Node* a = Node::New("A", panel);
  Node* b = Node::New("B", panel);
  const auto hover = engine::EventBits(EventKind::PointerEnter, EventKind::PointerExit);
  Add(panel, hover, {0, 0, 300, 100});
  Add(a, hover, {0, 0, 100, 100});
  Add(b, hover, {200, 0, 100, 100});
  // Enter runs from the hit node up through its parents, so A hears it before Panel.
  system_->InjectMove({50, 50});
  EXPECT_EQ(Take(), (std::vector<std::string>{"A:enter", "Panel:enter"}));
  // The walk stops at Panel, which holds both A and B, so Panel hears neither exit nor enter.
  system_->InjectMove({250, 50});
  EXPECT_EQ(Take(), (std::vector<std::string>{"A:exit", "B:enter"}));
  // x = 150 lies between A (0 to 100) and B (200 to 300) but still inside Panel, so only B is
  // left.
  system_->InjectMove({150, 50});
  EXPECT_EQ(Take(), (std::vector<std::string>{"B:exit"}));
  system_->InjectMove({900, 50});
  EXPECT_EQ(Take(), (std::vector<std::string>{"Panel:exit"}));
}

TEST_F(EventOrderTest, AHandlerThatDestroysItsNodeEndsThatNodesEvents) {
  Node* button = Node::New("Button");
  Recorder* r = Add(button, kClickKinds, {0, 0, 100, 100});
  // The node is destroyed from inside its own down handler, while the event system is still
  // working through the press.
  r->action = [](EventKind k, engine::PointerData& p) {
    if (k == EventKind::PointerDown) engine::Object::DestroyImmediate(p.pointerEnter.get());
  };
  system_->InjectPress({50, 50});
  system_->InjectMove({60, 50});
  // The point is still inside the button's rect, yet neither the move nor the release adds an
  // exit, up or click to the log.
  system_->InjectRelease({60, 50});
  EXPECT_EQ(Take(), (std::vector<std::string>{"Button:enter", "Button:down"}));
  engine_.Step(0.02f);  // freed at the frame's end; nothing refers to it
}

TEST_F(EventOrderTest, WheelScrollsTheFirstHandlerUpwards) {
  Node* view = Node::New("View");
  Node* cell = Node::New("Cell", view);
  Add(view, engine::EventBit(EventKind::Scroll), {0, 0, 100, 100});
  Add(cell, 0, {0, 0, 50, 50});
  // The cell is in front and takes the hit but answers nothing, so the scroll climbs to the view.
  system_->InjectWheel({10, 10}, {0, -3});
  EXPECT_EQ(Take(), (std::vector<std::string>{"View:scroll"}));
  EXPECT_EQ(system_->GetPointerData(-1)->scrollDelta, (Vector2{0, -3}));
}

TEST_F(EventOrderTest, TheMouseAndTouchesDriveTheSameStepsEachFrame) {
  Node* button = Node::New("Button");
  Add(button, kClickKinds, {0, 0, 100, 100});
  // This test feeds engine::Input instead of injecting events. Press and release each get their
  // own frame, so that each is seen as a separate change.
  engine::Input::MouseMove({20, 20});
  engine::Input::MouseButton(0, true);
  engine_.Step(0.02f);
  engine::Input::MouseButton(0, false);
  engine_.Step(0.02f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Button:enter", "Button:down", "Button:up", "Button:click"}));
  engine::Input::MouseMove({500, 500});
  engine_.Step(0.02f);
  // What the mouse logged on its way out is dropped here, so the list below holds the touch's
  // events alone.
  Take();
  engine::Input::TouchDown(3, {30, 30});
  engine_.Step(0.02f);
  // A lifted finger no longer hovers, so exit follows the click. The mouse stayed over the button
  // after its release and brought no exit.
  engine::Input::TouchUp(3, {30, 30});
  engine_.Step(0.02f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Button:enter", "Button:down", "Button:up", "Button:click",
                                              "Button:exit"}));
}

TEST_F(EventOrderTest, DeliveryCatchesAndLogsEachHandlersError) {
  halltest::LogCapture log;
  Node* n = Node::New("Target");
  Recorder* first = Add(n, engine::EventBit(EventKind::Submit), {});
  Recorder* second = n->AddComponent<Recorder>();
  second->log = &log_;
  second->mask = engine::EventBit(EventKind::Submit);
  // The first handler logs its entry and then throws. The second must still be called, and Execute
  // still returns true.
  first->action = [](EventKind, engine::PointerData&) { throw std::runtime_error("boom"); };
  engine::PointerData p;
  EXPECT_TRUE(engine::EventDelivery::Execute(n, EventKind::Submit, p));
  EXPECT_EQ(Take(), (std::vector<std::string>{"Target:submit", "Target:submit"}));
  EXPECT_EQ(log.Count("event submit on Target: boom"), 1);
  // One node only: the parent of a node without a handler is not searched.
  Node* child = Node::New("Child", n);
  EXPECT_FALSE(engine::EventDelivery::Execute(child, EventKind::Submit, p));
  // Unlike Execute, this climbs from the child and returns the node that handled the event.
  EXPECT_EQ(engine::EventDelivery::ExecuteHierarchy(child, EventKind::Submit, p), n);
  EXPECT_EQ(engine::EventKindFromName("beginDrag"), EventKind::BeginDrag);
  EXPECT_FALSE(engine::EventKindFromName("hover").has_value());
}

}  // namespace

namespace {

// Delivery remembers a node's handlers: one added, disabled or destroyed later, or more
// handlers than it keeps for a node, must still be heard exactly as the node now stands.
TEST_F(EventOrderTest, DeliveryFollowsHandlersAddedDisabledAndDestroyedOnTheNode) {
  Node* n = Node::New("N");
  engine::PointerData data;
  const auto click = [&] { return engine::EventDelivery::Execute(n, EventKind::PointerClick, data); };
  Recorder* first = Add(n, engine::EventBit(EventKind::PointerClick), {});
  EXPECT_TRUE(click());
  EXPECT_EQ(Take(), (std::vector<std::string>{"N:click"}));
  Recorder* second = Add(n, engine::EventBit(EventKind::PointerClick), {});
  // Handlers write to the caller's own data object, so the 7 read back below shows that the second
  // recorder really ran.
  second->action = [](EventKind, engine::PointerData& p) { p.clickCount = 7; };
  EXPECT_TRUE(click());
  EXPECT_EQ(Take(), (std::vector<std::string>{"N:click", "N:click"}));
  EXPECT_EQ(data.clickCount, 7);
  first->SetEnabled(false);
  EXPECT_TRUE(click());
  EXPECT_EQ(Take(), (std::vector<std::string>{"N:click"}));
  engine::Object::DestroyImmediate(second);
  // The second recorder is gone and the first is still disabled, so nobody handles the click.
  EXPECT_FALSE(click());
  EXPECT_TRUE(Take().empty());
  for (int i = 0; i < 9; ++i) Add(n, engine::EventBit(EventKind::PointerClick), {});
  EXPECT_TRUE(click());
  EXPECT_EQ(Take().size(), 9u);
  // Eleven recorders were added to this node in all. The disabled one and the destroyed one are
  // not counted, which leaves the nine new ones.
  EXPECT_EQ(engine::EventDelivery::HandlersOn(n, EventKind::PointerClick).size(), 9u);
  EXPECT_EQ(engine::EventDelivery::GetHandler(n, EventKind::PointerUp), nullptr);
}

}  // namespace
