// Controls: toggle groups, equal-ended ranges, the scroll view's elastic edge and its
// scrollbars, events raised while their listeners change.

#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiEvent.h"

namespace uitest {
namespace {

using engine::Node;
using engine::Vector2;

class ControlsTest : public UiTest {};

TEST_F(ControlsTest, AGroupKeepsOneToggleOnUnlessSwitchingOffIsAllowed) {
  auto* group = Add<engine::ToggleGroup>("Group");
  std::vector<engine::Toggle*> toggles;
  std::vector<int> changes(3, 0);
  for (int i = 0; i < 3; ++i) {
    auto* t = Add<engine::Toggle>("T" + std::to_string(i), group->node());
    t->SetGroup(group);
    t->onValueChanged.AddListener([&changes, i](bool) { ++changes[static_cast<std::size_t>(i)]; });
    toggles.push_back(t);
  }
  // Toggle 0 ends with two changes, its own switch-on and the switch-off the group forces when
  // toggle 1 comes on. Toggle 1 has one and toggle 2 none.
  toggles[0]->SetIsOn(true);
  toggles[1]->SetIsOn(true);
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_EQ(changes, (std::vector<int>{2, 1, 0}));
  toggles[1]->SetIsOn(false);  // the last one on stays on
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_EQ(group->ActiveToggles(), (std::vector<engine::Toggle*>{toggles[1]}));
  group->allowSwitchOff = true;
  toggles[1]->SetIsOn(false);
  EXPECT_FALSE(group->AnyTogglesOn());
  // A destroyed member leaves the group.
  toggles[2]->SetIsOn(true);
  engine::Object::DestroyImmediate(toggles[2]->node());
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, EqualEndedRangesGiveZeroNotNaN) {
  auto* slider = Add<engine::Slider>("Slider");
  slider->SetMinValue(5);
  slider->SetMaxValue(5);
  // With both ends at 5 the span is 0, so turning the value into a fraction would divide 0 by 0.
  // The fraction must read 0 and the value 5, whatever was set.
  slider->SetNormalizedValue(0.7f);
  EXPECT_EQ(slider->value(), 5);
  EXPECT_EQ(slider->normalizedValue(), 0);
  slider->SetMaxValue(15);
  slider->SetWholeNumbers(true);
  // Over 5 to 15 a fraction of 0.44 is 5 + 4.4 = 9.4, which whole numbers turn into 9.
  slider->SetNormalizedValue(0.44f);
  EXPECT_EQ(slider->value(), 9);
  // The value is 9 here, so reading 5 afterwards shows that NaN lands on the minimum and is not
  // merely ignored.
  slider->SetValue(std::nanf(""));
  EXPECT_EQ(slider->value(), 5);

  auto* view = Add<engine::ScrollView>("View");
  view->rectTransform()->SetSizeDelta({200, 200});
  auto* content = NewRect("Content", view->node());
  // Content exactly as large as the view leaves nothing to scroll, a zero span again: the position
  // is 0 on both axes and the bar's size is 1.
  content->SetSizeDelta({200, 200});
  view->content.Set(content);
  auto* bar = Add<engine::Scrollbar>("Bar");
  view->verticalScrollbar.Set(bar);
  Frame();
  EXPECT_EQ(view->normalizedPosition(), (Vector2{0, 0}));
  EXPECT_EQ(bar->size(), 1);
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(ControlsTest, DraggingEightyPastTheEdgeOfA400View) {
  canvasNode->AddComponent<engine::GraphicRaycaster>();
  auto* system = Node::New("EventSystem")->AddComponent<engine::EventSystem>();
  auto* view = Add<engine::ScrollView>("View");
  view->rectTransform()->SetSizeDelta({400, 400});
  view->horizontal = false;
  // An Image, not a bare rect, gives the raycaster a graphic to hit. It is as large as the view,
  // so it has no scroll range and any offset counts as past the edge.
  auto* content = Add<engine::Image>("Content", view->node());
  content->rectTransform()->SetSizeDelta({400, 400});
  view->content.Set(content->rectTransform());
  std::vector<Vector2> seen;
  view->onValueChanged.AddListener([&seen](Vector2 v) { seen.push_back(v); });
  Frame();
  system->InjectPress({640, 360});
  // The offset is counted from this point and not from the press: 350 - 270 = 80, where 360 would
  // give 90.
  system->InjectMove({640, 350});  // the drag starts here
  system->InjectMove({640, 270});  // 80 further down, past the top edge
  // Past the edge the content follows the pointer by about half: 80 in a 400 view becomes 39.64,
  // negative because the drag goes down.
  EXPECT_NEAR(content->rectTransform()->anchoredPosition().y, -39.64f, 0.01f);
  EXPECT_NEAR(engine::ScrollView::RubberDelta(80, 400), 39.64f, 0.01f);
  system->InjectRelease({640, 270});
  for (int i = 0; i < 120; ++i) Frame();  // the elastic edge brings it back
  EXPECT_NEAR(content->rectTransform()->anchoredPosition().y, 0, 0.01f);
  EXPECT_FALSE(seen.empty());
}

TEST_F(ControlsTest, ContentLargerThanTheViewScrollsByNormalisedPositionAndScrollbar) {
  auto* view = Add<engine::ScrollView>("View");
  view->rectTransform()->SetSizeDelta({100, 100});
  view->horizontal = false;
  auto* content = NewRect("Content", view->node());
  content->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 400});  // top-anchored, 400 tall
  view->content.Set(content);
  auto* bar = Add<engine::Scrollbar>("Bar");
  view->verticalScrollbar.Set(bar);
  // The bar was assigned while the view was already active. Without this round of switching off
  // and on, bar->SetValue below would have no connection through which to move the content.
  view->node()->SetActive(false);
  view->node()->SetActive(true);  // connects the scrollbar
  Frame();
  EXPECT_NEAR(view->verticalNormalizedPosition(), 1, 1e-4f) << "at the top";
  // The view shows 100 of 400, a quarter. The other 300 are the scroll range: position 1 is the
  // top, 0 puts y at 300 and 0.5 puts it at 150.
  EXPECT_NEAR(bar->size(), 0.25f, 1e-4f);
  view->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->anchoredPosition().y, 300, 1e-3f);
  bar->SetValue(0.5f);
  EXPECT_NEAR(content->anchoredPosition().y, 150, 1e-3f);
}

// The view keeps the bounds it measured while nothing moved: a resize, a scaled ancestor or
// another content must each be measured afresh by the next position set.
TEST_F(ControlsTest, BoundsFollowASizeAScaleAndAContentChangedBetweenFrames) {
  auto* view = Add<engine::ScrollView>("View");
  view->rectTransform()->SetSizeDelta({100, 100});
  view->horizontal = false;
  view->movementType = engine::ScrollView::MovementType::Unrestricted;
  auto* content = NewRect("Content", view->node());
  content->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 400});
  auto* other = NewRect("Other", view->node());
  other->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 250});
  view->content.Set(content);
  Frame();
  view->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->anchoredPosition().y, 300, 1e-3f);
  // No Frame() runs from here on, so each position set has to notice the change by itself. Now 200
  // - 100 = 100 is hidden; stale bounds would still give 300.
  content->SetSizeDelta({0, 200});
  view->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->anchoredPosition().y, 100, 1e-3f) << "resized";
  content->SetLocalScale({1, 2, 1});
  view->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->anchoredPosition().y, 300, 1e-3f) << "scaled: 400 tall in the view";
  view->content.Set(other);
  view->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(other->anchoredPosition().y, 150, 1e-3f) << "another content";
}

TEST_F(ControlsTest, AListenerAddedWhileRaisingRunsFromTheNextRaise) {
  engine::UiEvent<int> ev;
  std::vector<int> calls;
  engine::ListenerId second = 0;
  ev.AddListener([&](int v) {
    calls.push_back(v);
    // A zero id stands for "not added yet"; without the check every raise would add one more
    // listener. The id stays nonzero after the removal below, so the third raise adds none.
    if (!second) second = ev.AddListener([&](int w) { calls.push_back(100 + w); });
  });
  ev.Invoke(1);
  EXPECT_EQ(calls, (std::vector<int>{1}));
  ev.Invoke(2);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 102}));
  ev.RemoveListener(second);
  ev.Invoke(3);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 102, 3}));
}

// A raise keeps the listeners it started with alive to its end: one may remove them all or
// delete the event itself. Two listeners are held on the stack, six on the heap.
TEST_F(ControlsTest, ARaiseOutlivesTheListenersItDropsAndItsEvent) {
  for (const int count : {2, 6}) {
    for (const bool deleteEvent : {false, true}) {
      auto ev = std::make_unique<engine::UiEvent<int>>();
      std::vector<int> calls;
      for (int i = 0; i < count; ++i)
        ev->AddListener([&calls, &ev, deleteEvent, i](int) {
          calls.push_back(i);
          // Only the first listener acts, once it has recorded its own call, so the rest are still
          // waiting when the event is emptied or deleted.
          if (i > 0) return;
          if (deleteEvent) ev.reset();
          else ev->RemoveAllListeners();
        });
      ev->Invoke(0);
      // Removed listeners are skipped; a deleted event's listeners still finish the raise.
      EXPECT_EQ(calls.size(), deleteEvent ? static_cast<std::size_t>(count) : 1u) << count;
      // After a deletion ev is null, so the count can be asked only in the other case.
      if (!deleteEvent) {
        EXPECT_EQ(ev->listenerCount(), 0);
      }
    }
  }
}

}  // namespace
}  // namespace uitest
