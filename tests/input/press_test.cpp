// DragEx, RepeatPressEventTrigger and PassClickEvent on the event system's injection entries,
// with nodes stacked by a raycaster that answers rects (later ones in front).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Raycaster.h"
#include "tests/support/LogCapture.h"
#include "ui/input/PressHelpers.h"

namespace {

using engine::EventKind;
using engine::Node;

// Answers a raycast with the targets whose rect contains the pointer, using the list index as
// depth, so a target added later gets a higher depth than the ones before it. An entry whose
// handle gives no node is skipped.
class RectRaycaster : public engine::Raycaster {
 public:
  std::vector<std::pair<engine::Handle<Node>, engine::Rect>> targets;
  void Raycast(const engine::PointerData& p, std::vector<engine::RaycastResult>& out) override {
    for (std::size_t i = 0; i < targets.size(); ++i)
      if (Node* n = targets[i].first.get(); n && targets[i].second.Contains(p.position)) {
        engine::RaycastResult r;
        r.node = n;
        r.depth = static_cast<int>(i);
        out.push_back(r);
      }
  }
};

// Writes "name:kind" to a shared log for the event kinds its mask admits. log must be set before
// the first event arrives, since OnEvent uses it without a null check; Target sets it right after
// adding the component.
class Recorder : public engine::Behaviour, public engine::EventHandler {
 public:
  std::vector<std::string>* log = nullptr;
  engine::EventMask mask = 0;
  engine::EventMask HandledEvents() const override { return mask; }
  void OnEvent(EventKind kind, engine::EventData&) override {
    log->push_back(node()->name() + ":" + engine::EventKindName(kind));
  }
};


class PressTest : public ::testing::Test {
 protected:
  PressTest() {
    Node* es = Node::New("EventSystem");
    system = es->AddComponent<engine::EventSystem>();
    raycaster = es->AddComponent<RectRaycaster>();
  }
  // A node answering `rect`, in front of those made before it.
  Node* Target(const std::string& name, engine::Rect rect, engine::EventMask record = 0) {
    Node* n = Node::New(name);
    raycaster->targets.push_back({n, rect});
    // With record at 0 the node is still hit by the raycaster but gets no Recorder, so it leaves
    // nothing in the log.
    if (record) {
      auto* r = n->AddComponent<Recorder>();
      r->log = &log;
      r->mask = record;
    }
    return n;
  }
  // Empties the log while returning it, so an expectation sees just the events since the last
  // Take.
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  // Declared first, so the engine exists before the constructor body makes nodes and is destroyed
  // after the other members.
  engine::Engine eng;
  engine::EventSystem* system = nullptr;
  RectRaycaster* raycaster = nullptr;
  std::vector<std::string> log;
};

// All four nodes lie under the pointer. "Other" has the same mask as its neighbours yet stays
// silent, which shows that the node's name decides who is handed the event.
TEST_F(PressTest, DragExHandsEachDragEventToScrollersAndContainersInHitOrder) {
  constexpr engine::EventMask drags = engine::EventBits(EventKind::BeginDrag, EventKind::Drag, EventKind::EndDrag);
  Target("Container", {0, 0, 200, 200}, drags);
  Target("Other", {0, 0, 200, 200}, drags);
  Target("Scroller", {0, 0, 200, 200}, drags);
  Node* top = Target("Top", {0, 0, 200, 200});
  top->AddComponent<hostui::DragEx>();  // no functions set
  halltest::LogCapture lines;
  system->InjectPress({50, 50});
  // This first move yields both beginDrag and drag, the second yields one more drag, and the
  // release yields endDrag.
  system->InjectMove({50, 80});
  system->InjectMove({50, 90});
  system->InjectRelease({50, 90});
  EXPECT_EQ(Take(), (std::vector<std::string>{"Scroller:beginDrag", "Container:beginDrag", "Scroller:drag",
                                              "Container:drag", "Scroller:drag", "Container:drag",
                                              "Scroller:endDrag", "Container:endDrag"}));
  // One line per drag event with no function set: one begin, two drags and one end.
  EXPECT_EQ(lines.Count("function is nil\xEF\xBC\x81"), 4);
  // A node named "Container" is handed the event even when it is the one hit; "Scroller" is not.
  Node* container = Target("Container", {300, 0, 100, 100}, drags);
  container->AddComponent<hostui::DragEx>();
  Node* scroller = Target("Scroller", {500, 0, 100, 100}, drags);
  scroller->AddComponent<hostui::DragEx>();
  // OnDrag is called directly with a hand-made event. The new rects start at x 300 and x 500,
  // clear of the earlier ones that end at 200, so the node under test is the one target at its
  // position.
  engine::PointerData p;
  p.position = {350, 50};
  p.currentRaycast.node = container;
  container->GetComponent<hostui::DragEx>()->OnDrag(p);
  p.position = {550, 50};
  p.currentRaycast.node = scroller;
  scroller->GetComponent<hostui::DragEx>()->OnDrag(p);
  EXPECT_EQ(Take(), std::vector<std::string>{"Container:drag"});
}

// Driven through the mouse stand-in, so every frame's pointer step sees the same pointer.
TEST_F(PressTest, RepeatPressRepeatsStrictlyAfterTheIntervalAndReleasesOnExitThenUp) {
  // After the press frame, two steps of 0.05 s reach the 0.1 s interval without passing it, and
  // the third, at 0.15 s, gives the first repeat.
  Node* button = Target("Hold", {200, 200, 100, 100});
  auto* trigger = button->AddComponent<hostui::RepeatPressEventTrigger>();
  int repeats = 0, releases = 0;
  trigger->m_OnLongpress.AddListener([&] { ++repeats; });
  trigger->m_OnMoveexit.AddListener([&] { ++releases; });
  const auto frame = [this](float dt) { eng.Step(dt); };
  engine::Input::MouseMove({250, 250});
  frame(0.05f);
  engine::Input::MouseButton(0, true);
  frame(0.05f);  // the press
  frame(0.05f);
  frame(0.05f);  // exactly 0.1 s: not yet
  EXPECT_EQ(repeats, 0);
  frame(0.05f);
  EXPECT_EQ(repeats, 1);
  // This step spans about three intervals and still adds a single repeat.
  frame(0.3f);  // one per frame at most
  EXPECT_EQ(repeats, 2);
  engine::Input::MouseMove({900, 900});  // pointer exit
  frame(0.05f);
  EXPECT_EQ(releases, 1);
  // Five intervals with the button still down, but with the pointer outside.
  frame(0.5f);
  EXPECT_EQ(repeats, 2) << "exit stops the repeats";
  engine::Input::MouseButton(0, false);
  frame(0.05f);
  EXPECT_EQ(releases, 2) << "the later up raises it again";
  // Held for less than the interval: no repeat, one release.
  engine::Input::MouseMove({250, 250});
  engine::Input::MouseButton(0, true);
  frame(0.05f);
  engine::Input::MouseButton(0, false);
  frame(0.05f);
  EXPECT_EQ(repeats, 2);
  EXPECT_EQ(releases, 3);
}

TEST_F(PressTest, PassClickEventHandsTheTapToTheNodeBelowOnly) {
  constexpr engine::EventMask taps =
      engine::EventBits(EventKind::PointerDown, EventKind::PointerUp, EventKind::PointerClick, EventKind::Submit);
  // Below has the same mask as Button and also lies under the tap, so its absence from the log
  // shows that the hand-on stops at the first node behind Pass.
  Target("Below", {0, 0, 100, 100}, taps);
  Target("Button", {0, 0, 100, 100}, taps);
  Node* pass = Target("Pass", {0, 0, 100, 100});
  pass->AddComponent<hostui::PassClickEvent>();
  system->InjectPress({50, 50});
  system->InjectRelease({50, 50});
  EXPECT_EQ(Take(), (std::vector<std::string>{"Button:down", "Button:up"}));
  // Down and up were handed on at once, while submit and click wait for 0.01 s of stepped time.
  // After this step 0.005 s has passed, and after the next 0.015 s.
  eng.Step(0.005f);
  EXPECT_TRUE(Take().empty()) << "0.01 s of game time later";
  eng.Step(0.01f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Button:submit", "Button:click"}));
  // A component destroyed before its hand-on runs hands nothing on.
  system->InjectPress({50, 50});
  system->InjectRelease({50, 50});
  // Drops the down and up already handed on, so the last check sees just the delayed events. The
  // 0.02 s step below is long enough for them to have run.
  Take();
  engine::Object::DestroyImmediate(pass->GetComponent<hostui::PassClickEvent>());
  eng.Step(0.02f);
  EXPECT_TRUE(Take().empty());
}

TEST_F(PressTest, TwoQuickClicksBothPassTheDataKeptLast) {
  Target("Left", {0, 0, 100, 100}, engine::EventBit(EventKind::PointerClick));
  Target("Right", {100, 0, 100, 100}, engine::EventBit(EventKind::PointerClick));
  Node* pass = Target("Pass", {0, 0, 200, 100});
  pass->AddComponent<hostui::PassClickEvent>();
  // Both taps finish before a step runs, so two hand-ons are waiting when the second tap replaces
  // the kept data. Both then use x 150, which lies in Right, and Left gets no click.
  system->InjectPress({50, 50});
  system->InjectRelease({50, 50});
  system->InjectPress({150, 50});
  system->InjectRelease({150, 50});
  eng.Step(0.02f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Right:click", "Right:click"}));
}

}  // namespace
