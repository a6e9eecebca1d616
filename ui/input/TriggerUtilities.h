#pragma once
// TouchTriggerUtility and CollisionTriggerUtility: script slots raised by the pointer events
// and the contacts on their node. A slot left null ignores its event; what a slot's script
// function raises reaches the event system's or the collision world's delivery, which logs
// it. Get adds the component on first use (one per node) and refuses a null or destroyed
// transform with an error. Main thread only.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventHandler.h"
#include "script_delegates/DelegateTypes.h"

namespace hostui {

class TouchTriggerUtility final : public engine::Behaviour, public engine::EventHandler {
 public:
  using VoidDelegate = script::TouchTriggerUtility_VoidDelegate;
  VoidDelegate onClick, onDown, onUp, onEnter, onExit, onDrag;

  static TouchTriggerUtility* Get(engine::Transform* t);

  void OnPointerClick(std::shared_ptr<engine::PointerData> data);
  void OnPointerDown(std::shared_ptr<engine::PointerData> data);
  void OnPointerUp(std::shared_ptr<engine::PointerData> data);
  void OnPointerEnter(std::shared_ptr<engine::PointerData> data);
  void OnPointerExit(std::shared_ptr<engine::PointerData> data);
  void OnDrag(std::shared_ptr<engine::PointerData> data);

  engine::EventMask HandledEvents() const override;
  void OnEvent(engine::EventKind kind, engine::EventData& data) override;

 private:
  void Raise(const VoidDelegate& slot);
};

class CollisionTriggerUtility final : public engine::Behaviour, public engine::ContactReceiver {
 public:
  using VoidDelegate = script::CollisionTriggerUtility_VoidDelegate;
  VoidDelegate onTriggerEnter2D, onTriggerExit2D, onTriggerStay2D;
  VoidDelegate onCollisionEnter2D, onCollisionExit2D, onCollisionStay2D;
  VoidDelegate onTriggerEnter, onTriggerExit, onTriggerStay;
  VoidDelegate onCollisionEnter, onCollisionExit, onCollisionStay;

  static CollisionTriggerUtility* Get(engine::Transform* t);

 private:
  void OnTriggerEnter(engine::Collider& o) override { Raise(onTriggerEnter, o.node()); }
  void OnTriggerStay(engine::Collider& o) override { Raise(onTriggerStay, o.node()); }
  void OnTriggerExit(engine::Collider& o) override { Raise(onTriggerExit, o.node()); }
  void OnCollisionEnter(const engine::Collision& c) override { Raise(onCollisionEnter, c.node.get()); }
  void OnCollisionStay(const engine::Collision& c) override { Raise(onCollisionStay, c.node.get()); }
  void OnCollisionExit(const engine::Collision& c) override { Raise(onCollisionExit, c.node.get()); }
  void OnTriggerEnter2D(engine::Collider2D& o) override { Raise(onTriggerEnter2D, o.node()); }
  void OnTriggerStay2D(engine::Collider2D& o) override { Raise(onTriggerStay2D, o.node()); }
  void OnTriggerExit2D(engine::Collider2D& o) override { Raise(onTriggerExit2D, o.node()); }
  void OnCollisionEnter2D(const engine::Collision2D& c) override { Raise(onCollisionEnter2D, c.node.get()); }
  void OnCollisionStay2D(const engine::Collision2D& c) override { Raise(onCollisionStay2D, c.node.get()); }
  void OnCollisionExit2D(const engine::Collision2D& c) override { Raise(onCollisionExit2D, c.node.get()); }
  void Raise(const VoidDelegate& slot, engine::Node* other);
};

}  // namespace hostui
