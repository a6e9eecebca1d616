/*
 * Turns polled mouse and touch state into events, keeping one PointerData record per mouse button
 * or finger. Locate runs first: it stores the position and front hit in the record, and the hover,
 * press, drag, release and scroll steps work from those. Injected input goes through the same
 * steps and the same records as the real mouse. Handlers run in the middle of a step and may
 * destroy nodes, so targets are kept in handles and read again between deliveries.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventDelivery.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Raycaster.h"

namespace engine {
namespace {

constexpr int kMouseLeft = -1;
constexpr float kDoubleClickSeconds = 0.3f;

// Enabled systems in enable order, the current one at the back. Disabling the last makes the one
// enabled before it current again.
std::vector<Handle<EventSystem>>& Systems() {
  static std::vector<Handle<EventSystem>> list;
  return list;
}

// Counts down from -1, so button 2 gets -1 - 2 = -3. Touches share the map under their finger ids.
int MouseId(PointerButton b) { return kMouseLeft - static_cast<int>(b); }

// Compares squared lengths, which needs no root: with a threshold of 10, a move of (6, 8) gives 36
// + 64 = 100 and already counts.
bool PastThreshold(const PointerData& p, int threshold) {
  if (!p.useDragThreshold) return true;
  const Vector2 d = p.position - p.pressPosition;
  return d.x * d.x + d.y * d.y >= float(threshold) * float(threshold);
}

// The nearest node holding both `a` and `b` (each counts as holding itself).
Node* CommonRoot(Node* a, Node* b) {
  for (Node* x = a; x; x = x->parent())
    for (Node* y = b; y; y = y->parent())
      if (x == y) return x;
  // Separate trees share nothing; UpdateHover then exits and enters whole chains up to the top.
  return nullptr;
}

}  // namespace

Camera* PointerData::enterCamera() const {
  Raycaster* r = currentRaycast.module.get();
  return r ? r->eventCamera() : nullptr;
}

EventSystem* EventSystem::current() {
  auto& list = Systems();
  std::erase_if(list, [](const Handle<EventSystem>& h) { return !h; });
  return list.empty() ? nullptr : list.back().get();
}

void EventSystem::OnEnable() {
  Systems().emplace_back(this);
}

void EventSystem::OnDisable() {
  std::erase_if(Systems(), [this](const Handle<EventSystem>& h) { return !h || h.get() == this; });
}

// Deselect goes out while `selected_` still names the old node, Select after it names the new one,
// so handlers that read selected() see matching state. Selecting the selected node again sends
// nothing.
void EventSystem::SetSelected(Node* node, EventData* data) {
  if (selected_.get() == node) return;
  EventData plain;
  EventData& d = data ? *data : plain;
  if (Node* old = selected_.get()) EventDelivery::Execute(old, EventKind::Deselect, d);
  selected_ = node;
  if (node) EventDelivery::Execute(node, EventKind::Select, d);
}

void EventSystem::RaycastAll(const PointerData& pointer, std::vector<RaycastResult>& out) const {
  out.clear();
  for (Raycaster* r : Raycaster::All()) {
    if (!r->isActiveAndEnabled()) continue;
    const std::size_t from = out.size();
    r->Raycast(pointer, out);
    // The index counts within one raycaster's own hits: if the first adds two and the second
    // three, the second's are numbered 0 to 2 although they sit at 2 to 4 in `out`.
    for (std::size_t i = from; i < out.size(); ++i) {
      out[i].module = r;
      out[i].index = static_cast<int>(i - from);
    }
  }
  // Stable, so hits that HitInFront ranks equal keep the order in which the raycasters gave them.
  std::stable_sort(out.begin(), out.end(), HitInFront);
}

std::shared_ptr<PointerData> EventSystem::GetPointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second;
}

// Creates the record on first use; `button` counts only then. The reference points into a
// std::map, so it survives the insertion of other ids, which ProcessMouse and Inject need while
// they hold the left pointer.
std::shared_ptr<PointerData>& EventSystem::Pointer(int id, PointerButton button) {
  auto& p = pointers_[id];
  if (!p) {
    p = std::make_shared<PointerData>();
    p->pointerId = id;
    p->button = button;
  }
  return p;
}

Node* EventSystem::Locate(PointerData& p, Vector2 position) {
  p.Reset();
  // Must come before the position is overwritten: going from (100, 50) to (103, 54) gives (3, 4).
  p.delta = position - p.position;
  p.position = position;
  RaycastAll(p, hits_);
  p.currentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
  hits_.clear();
  return p.currentRaycast.node.get();
}

void EventSystem::UpdateHover(PointerData& p, Node* over) {
  Node* old = p.pointerEnter.get();
  // A destroyed old node also reads as null here. Its surviving ancestors then get an exit, and
  // enter again if they are part of the new chain.
  if (!over || !old) {
    // Everything hovered leaves (destroyed ones are skipped).
    const auto hovered = p.hovered;
    for (const auto& h : hovered)
      if (Node* n = h.get()) EventDelivery::Execute(n, EventKind::PointerExit, p);
    p.hovered.clear();
    if (!over) {
      p.pointerEnter.reset();
      return;
    }
    old = nullptr;
  }
  if (old == over) return;
  // Moving from a parent to its child makes the parent the root, so only the child is entered;
  // moving back only exits the child.
  Node* root = old ? CommonRoot(old, over) : nullptr;
  // Exit from the old node up to (not including) the shared ancestor, then enter down there.
  for (Node* n = old; n && n != root;) {
    // Taken before the delivery, because the exit handler may destroy `n`. If the parent goes too,
    // the walk ends.
    Handle<Node> parent(n->parent());
    EventDelivery::Execute(n, EventKind::PointerExit, p);
    std::erase_if(p.hovered, [n](const Handle<Node>& h) { return !h || h.get() == n; });
    n = parent.get();
  }
  p.pointerEnter = over;
  std::vector<Handle<Node>> chain;
  // The whole chain is collected before the first enter, so a handler that changes the hierarchy
  // cannot derail the walk.
  for (Node* n = over; n && n != root; n = n->parent()) chain.emplace_back(n);
  for (const auto& h : chain)
    if (Node* n = h.get()) {
      EventDelivery::Execute(n, EventKind::PointerEnter, p);
      p.hovered.push_back(h);
    }
}

// Compares the node that would take the selection, not the one hit, so pressing a child of the
// selected node keeps it selected. This only clears; nothing new is selected here.
void EventSystem::DeselectIfChanged(Node* over, PointerData& p) {
  if (EventDelivery::GetHandler(over, EventKind::Select) != selected_.get()) SetSelected(nullptr, &p);
}

void EventSystem::ProcessPress(PointerData& p, Node* over) {
  p.eligibleForClick = true;
  p.delta = {};
  p.dragging = false;
  p.useDragThreshold = true;
  p.pressPosition = p.position;
  p.pressRaycast = p.currentRaycast;
  p.pressCamera = p.enterCamera();
  DeselectIfChanged(over, p);
  Node* press = EventDelivery::ExecuteHierarchy(over, EventKind::PointerDown, p);
  if (!press) press = EventDelivery::GetHandler(over, EventKind::PointerClick);
  const float now = Time::unscaledTime();
  // Each press restarts the clock, so presses on one node at 1.00, 1.20 and 1.45 s count 1, 2 and
  // 3, the gaps being 0.20 and 0.25. `lastPress` comes from the previous release.
  if (press && press == p.lastPress.get() && now - p.clickTime < kDoubleClickSeconds) ++p.clickCount;
  else p.clickCount = 1;
  p.clickTime = now;
  p.pointerPress = press;
  p.rawPointerPress = over;
  // Chosen once at the press and kept until release, wherever the pointer goes meanwhile.
  p.pointerDrag = EventDelivery::GetHandler(over, EventKind::Drag);
  if (Node* drag = p.pointerDrag.get()) EventDelivery::Execute(drag, EventKind::PotentialDrag, p);
}

void EventSystem::ProcessRelease(PointerData& p, Node* over) {
  Node* press = p.pointerPress.get();
  if (press) EventDelivery::Execute(press, EventKind::PointerUp, p);
  // Looked up from the node under the pointer now, so a release over another click handler gives
  // no click.
  Node* clickHandler = EventDelivery::GetHandler(over, EventKind::PointerClick);
  // The up handler may have destroyed the press node: read it afresh.
  press = p.pointerPress.get();
  if (press && p.eligibleForClick && press == clickHandler) EventDelivery::Execute(press, EventKind::PointerClick, p);
  if (p.dragging && p.pointerDrag) EventDelivery::ExecuteHierarchy(over, EventKind::Drop, p);
  if (Node* drag = p.pointerDrag.get(); drag && p.dragging) EventDelivery::Execute(drag, EventKind::EndDrag, p);
  p.eligibleForClick = false;
  // Saved before the reset for the next press to compare. If a drag already took the press node
  // away, this is null and the click count starts again at 1.
  p.lastPress = p.pointerPress;
  p.pointerPress.reset();
  p.rawPointerPress.reset();
  p.dragging = false;
  p.pointerDrag.reset();
}

void EventSystem::ProcessDrag(PointerData& p) {
  Node* drag = p.pointerDrag.get();
  if (!drag) return;
  // Clearing the press here keeps the later release from sending a second up or a click.
  const auto dropPress = [&p, drag] {
    if (Node* press = p.pointerPress.get(); press && press != drag) {
      EventDelivery::Execute(press, EventKind::PointerUp, p);
      p.eligibleForClick = false;
      p.pointerPress.reset();
      p.rawPointerPress.reset();
    }
  };
  if (!p.dragging && PastThreshold(p, dragThreshold)) {
    EventDelivery::Execute(drag, EventKind::BeginDrag, p);
    p.dragging = true;
  }
  // The drag node is tested again because the BeginDrag handler may have destroyed it.
  if (p.dragging && p.IsPointerMoving() && p.pointerDrag) {
    dropPress();
    if (Node* d = p.pointerDrag.get()) EventDelivery::Execute(d, EventKind::Drag, p);
  }
}

void EventSystem::ProcessScroll(PointerData& p, Vector2 delta) {
  p.scrollDelta = delta;
  if (!p.IsScrolling()) return;
  EventDelivery::ExecuteHierarchy(p.currentRaycast.node.get(), EventKind::Scroll, p);
}

void EventSystem::ProcessButton(PointerData& p, Step step) {
  Node* over = p.currentRaycast.node.get();
  if (step.pressed) ProcessPress(p, over);
  // Runs in the press step too, but not in a release step: a press and release in one step gives
  // down and up with no drag between.
  if (!step.released) ProcessDrag(p);
  if (step.released) ProcessRelease(p, over);
}

void EventSystem::ProcessMouse() {
  const Vector2 position = Input::mousePosition();
  auto& left = Pointer(MouseId(PointerButton::Left), PointerButton::Left);
  Node* over = Locate(*left, position);
  // Hover follows the left pointer, pressed or not (a press that leaves its node exits it).
  UpdateHover(*left, over);
  for (int b = 0; b < Input::kMouseButtons; ++b) {
    const auto button = static_cast<PointerButton>(b);
    auto& p = Pointer(MouseId(button), button);
    // The other buttons reuse the left pointer's hit instead of raycasting again.
    if (b != 0) {
      p->Reset();
      p->delta = left->delta;
      p->position = left->position;
      p->currentRaycast = left->currentRaycast;
    }
    ProcessButton(*p, Step{Input::GetMouseButtonDown(b), Input::GetMouseButtonUp(b)});
  }
  ProcessScroll(*left, Input::mouseScrollDelta());
}

void EventSystem::ProcessTouches() {
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch t = Input::GetTouch(i);
    auto& p = Pointer(t.fingerId, PointerButton::Left);
    const Step step{t.phase == TouchPhase::Began,
                    t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled};
    if (step.pressed) p->position = t.position;  // no delta from an earlier touch
    Node* over = Locate(*p, t.position);
    UpdateHover(*p, over);
    ProcessButton(*p, step);
    if (step.released) {
      // A lifted finger hovers nothing, so its nodes get their exits before the record goes. `p`
      // refers into the map and is invalid after the erase.
      UpdateHover(*p, nullptr);
      pointers_.erase(t.fingerId);
    }
  }
}

void EventSystem::Update() {
  // One touch shuts out the mouse for the frame. Pointers go first, so a press that changes the
  // selection already decides where this frame's text or Return goes.
  if (Input::touchCount() > 0) ProcessTouches();
  else ProcessMouse();
  // The keyboard's text goes to the selected field while it edits; Return then is part of that
  // text (it may end the edit), not a submit that would start the edit again.
  if (Node* sel = selected_.get(); sel && !Input::inputString().empty())
    if (auto* field = sel->GetComponent<InputField>(); field && field->isFocused()) {
      field->Type(Input::inputString());
      return;
    }
  if (Node* sel = selected_.get(); sel && Input::GetKeyDown(KeyCode::Return)) {
    EventData d;
    EventDelivery::Execute(sel, EventKind::Submit, d);
  }
}

void EventSystem::Inject(Vector2 position, PointerButton button, Step step, Vector2 wheel) {
  auto& left = Pointer(MouseId(PointerButton::Left), PointerButton::Left);
  Node* over = Locate(*left, position);
  auto& p = Pointer(MouseId(button), button);
  if (p != left) {
    p->Reset();
    p->delta = left->delta;
    p->position = left->position;
    p->currentRaycast = left->currentRaycast;
  }
  UpdateHover(*left, over);
  ProcessButton(*p, step);
  if (wheel.x != 0 || wheel.y != 0) ProcessScroll(*left, wheel);
}

void EventSystem::InjectPress(Vector2 position, PointerButton button) { Inject(position, button, {true, false}, {}); }
// Neither pressed nor released, so it drags the left button if that is down: a press at (0, 0) and
// a move to (6, 8) begins a drag at the default threshold.
void EventSystem::InjectMove(Vector2 position) { Inject(position, PointerButton::Left, {}, {}); }
void EventSystem::InjectRelease(Vector2 position, PointerButton button) {
  Inject(position, button, {false, true}, {});
}
void EventSystem::InjectWheel(Vector2 position, Vector2 wheel) { Inject(position, PointerButton::Left, {}, wheel); }

}  // namespace engine
