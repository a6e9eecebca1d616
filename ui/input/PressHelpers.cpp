#include "ui/input/PressHelpers.h"

#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Reflection.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/EventDelivery.h"
#include "engine/ui/EventSystem.h"
#include "script_runtime/Bindings.h"

namespace hostui {
namespace {

using engine::EventKind;

// Every hit under the pointer, front to back, and the node the event system counts as hit.
std::vector<engine::RaycastResult> HitsUnder(const engine::PointerData& data) {
  std::vector<engine::RaycastResult> hits;
  if (engine::EventSystem* es = engine::EventSystem::current()) es->RaycastAll(data, hits);
  return hits;
}

}  // namespace

// ---- DragEx ----

engine::EventMask DragEx::HandledEvents() const {
  return engine::EventBits(EventKind::BeginDrag, EventKind::Drag, EventKind::EndDrag);
}

void DragEx::OnEvent(EventKind kind, engine::EventData& data) {
  auto* p = dynamic_cast<engine::PointerData*>(&data);
  if (!p) return;
  if (kind == EventKind::BeginDrag) OnBeginDrag(*p);
  else if (kind == EventKind::Drag) OnDrag(*p);
  else if (kind == EventKind::EndDrag) OnEndDrag(*p);
}

void DragEx::OnBeginDrag(engine::PointerData& data) { Handle(func1, EventKind::BeginDrag, data); }
void DragEx::OnDrag(engine::PointerData& data) { Handle(func2, EventKind::Drag, data); }
void DragEx::OnEndDrag(engine::PointerData& data) { Handle(func3, EventKind::EndDrag, data); }

void DragEx::Handle(const script::LuaFunction& fn, EventKind kind, engine::PointerData& data) {
  // An event handed on to this very node (one named "Container") comes back here: once is enough.
  if (handing_) return;
  struct Handing {
    bool& on;
    explicit Handing(bool& b) : on(b) { on = true; }
    ~Handing() { on = false; }
  } handing(handing_);
  if (!fn.IsNone()) fn.Call(transform(), data.Shared());
  else engine::Log::Error("function is nil\xEF\xBC\x81");
  engine::Node* current = data.currentRaycast.node.get();
  for (const engine::RaycastResult& hit : HitsUnder(data)) {
    engine::Node* n = hit.node.get();
    if (!n) continue;
    if ((n != current && n->name() == "Scroller") || n->name() == "Container") engine::EventDelivery::Execute(n, kind, data);
  }
}

// ---- RepeatPressEventTrigger ----

engine::EventMask RepeatPressEventTrigger::HandledEvents() const {
  return engine::EventBits(EventKind::PointerDown, EventKind::PointerUp, EventKind::PointerExit);
}

void RepeatPressEventTrigger::OnEvent(EventKind kind, engine::EventData&) {
  if (kind == EventKind::PointerDown) {
    isPointDown = true;
    lastInvokeTime = engine::Time::time();
  } else {
    isPointDown = false;
    m_OnMoveexit.Invoke();
  }
}

void RepeatPressEventTrigger::Update() {
  if (!isPointDown) return;
  const float now = engine::Time::time();
  // Strictly later, by more than the engine's time tolerance (float steps of the interval
  // would otherwise repeat a frame early).
  if (now - lastInvokeTime > interval + 1e-6f) {
    lastInvokeTime = now;
    m_OnLongpress.Invoke();
  }
}

// ---- PassClickEvent ----

engine::EventMask PassClickEvent::HandledEvents() const {
  return engine::EventBits(EventKind::PointerDown, EventKind::PointerUp, EventKind::PointerClick);
}

bool PassClickEvent::PassEvent(EventKind kind, engine::PointerData& data) {
  engine::Node* current = data.currentRaycast.node.get();
  for (const engine::RaycastResult& hit : HitsUnder(data)) {
    engine::Node* n = hit.node.get();
    if (!n || n == current) continue;
    engine::EventDelivery::Execute(n, kind, data);
    return true;
  }
  return false;
}

void PassClickEvent::OnEvent(EventKind kind, engine::EventData& data) {
  auto* p = dynamic_cast<engine::PointerData*>(&data);
  if (!p) return;
  if (kind != EventKind::PointerClick) {
    PassEvent(kind, *p);
    return;
  }
  // Our own copy: the event system's record moves on before the hand-on runs.
  m_eventData = std::make_shared<engine::PointerData>(*p);
  engine::Handle<PassClickEvent> self(this);
  Invoke(
      [self] {
        if (PassClickEvent* s = self.get()) s->Pass();
      },
      0.01f);
}

void PassClickEvent::Pass() {
  std::shared_ptr<engine::PointerData> data = m_eventData;
  if (!data) return;
  PassEvent(EventKind::Submit, *data);
  PassEvent(EventKind::PointerClick, *data);
}

}  // namespace hostui
