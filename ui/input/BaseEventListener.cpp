#include "ui/input/BaseEventListener.h"

#include <memory>

#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Selectable.h"
#include "script_runtime/Bindings.h"

namespace hostui {

void BaseEventListener::OnFunc(engine::PointerData& data) {
  if (func.IsNone()) return;
  // The event system's record when it owns one (scripts may keep it), else a copy.
  std::shared_ptr<engine::PointerData> held = data.Shared();
  func.Call(transform(), held);
}

void BaseEventListener::OnEvent(engine::EventKind k, engine::EventData& data) {
  auto* p = dynamic_cast<engine::PointerData*>(&data);
  if (p && k == kind()) Handle(*p);
}

void OnClickFunc::Awake() { selectable_ = node()->GetComponent<engine::Selectable>(); }

engine::Selectable* OnClickFunc::selectable() const { return selectable_.get(); }

void OnClickFunc::Handle(engine::PointerData& data) {
  if (data.dragging) return;
  if (engine::Selectable* s = selectable_.get(); s && (!s->enabled() || !s->interactable())) return;
  OnFunc(data);
}

void OnMoveFunc::Handle(engine::PointerData& data) {
  engine::Camera* camera = data.pressCamera.get();
  if (!camera) return;
  const engine::Vector2 before = data.position - data.delta;
  const engine::Vector3 from = camera->ScreenToWorldPoint({before.x, before.y, 0});
  const engine::Vector3 to = camera->ScreenToWorldPoint({data.position.x, data.position.y, 0});
  transform()->SetPosition(transform()->position() + (to - from));
  OnFunc(data);
}

}  // namespace hostui
