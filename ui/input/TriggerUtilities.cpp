#include "ui/input/TriggerUtilities.h"

#include <stdexcept>

#include "engine/Node.h"
#include "engine/Transform.h"

namespace hostui {
namespace {

using engine::EventKind;

template <class T>
T* GetOrAdd(engine::Transform* t, const char* kind) {
  if (!t || t->isDestroyed()) throw std::invalid_argument(std::string(kind) + ".Get: the transform is null or destroyed");
  engine::Node* n = t->node();
  if (T* c = n->GetComponent<T>()) return c;
  return n->AddComponent<T>();
}

}  // namespace

TouchTriggerUtility* TouchTriggerUtility::Get(engine::Transform* t) {
  return GetOrAdd<TouchTriggerUtility>(t, "TouchTriggerUtility");
}

void TouchTriggerUtility::Raise(const VoidDelegate& slot) {
  if (VoidDelegate call = slot) call(node());
}

void TouchTriggerUtility::OnPointerClick(std::shared_ptr<engine::PointerData>) { Raise(onClick); }
void TouchTriggerUtility::OnPointerDown(std::shared_ptr<engine::PointerData>) { Raise(onDown); }
void TouchTriggerUtility::OnPointerUp(std::shared_ptr<engine::PointerData>) { Raise(onUp); }
void TouchTriggerUtility::OnPointerEnter(std::shared_ptr<engine::PointerData>) { Raise(onEnter); }
void TouchTriggerUtility::OnPointerExit(std::shared_ptr<engine::PointerData>) { Raise(onExit); }
void TouchTriggerUtility::OnDrag(std::shared_ptr<engine::PointerData>) { Raise(onDrag); }

engine::EventMask TouchTriggerUtility::HandledEvents() const {
  return engine::EventBits(EventKind::PointerClick, EventKind::PointerDown, EventKind::PointerUp,
                           EventKind::PointerEnter, EventKind::PointerExit, EventKind::Drag);
}

void TouchTriggerUtility::OnEvent(EventKind kind, engine::EventData&) {
  switch (kind) {
    case EventKind::PointerClick: Raise(onClick); break;
    case EventKind::PointerDown: Raise(onDown); break;
    case EventKind::PointerUp: Raise(onUp); break;
    case EventKind::PointerEnter: Raise(onEnter); break;
    case EventKind::PointerExit: Raise(onExit); break;
    case EventKind::Drag: Raise(onDrag); break;
    default: break;
  }
}

CollisionTriggerUtility* CollisionTriggerUtility::Get(engine::Transform* t) {
  return GetOrAdd<CollisionTriggerUtility>(t, "CollisionTriggerUtility");
}

void CollisionTriggerUtility::Raise(const VoidDelegate& slot, engine::Node* other) {
  // A copy: the script may replace the slot while it runs.
  if (VoidDelegate call = slot) call(node(), other);
}

}  // namespace hostui
