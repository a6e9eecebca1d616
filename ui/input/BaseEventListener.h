#pragma once
// The per-event listener components that PointerEventListener puts on a node, one per kind:
// each calls its script function with (its node's transform, the pointer data). A script
// error reaches the event system's delivery, which logs it. Main thread only.

#include "engine/Behaviour.h"
#include "engine/ui/EventHandler.h"
#include "script_runtime/LuaFunction.h"

namespace engine {
class PointerData;
class Selectable;
}  // namespace engine

namespace hostui {

class BaseEventListener : public engine::Behaviour, public engine::EventHandler {
 public:
  script::LuaFunction func;

  // Calls func(transform, pointer data) when func is set and not released.
  void OnFunc(engine::PointerData& data);
  void OnEvent(engine::EventKind kind, engine::EventData& data) override;

 protected:
  // The kind that runs OnFunc.
  virtual engine::EventKind kind() const = 0;
  virtual void Handle(engine::PointerData& data) { OnFunc(data); }
  engine::EventMask HandledEvents() const override { return engine::EventBit(kind()); }
};

// A click that ends a drag, or on a disabled or non-interactable control of its own node
// (its own flag only: groups above are not consulted), calls nothing.
class OnClickFunc final : public BaseEventListener {
 public:
  engine::Selectable* selectable() const;

 protected:
  void Awake() override;
  engine::EventKind kind() const override { return engine::EventKind::PointerClick; }
  void Handle(engine::PointerData& data) override;

 private:
  engine::Handle<engine::Selectable> selectable_;
};

class OnDownFunc final : public BaseEventListener {
 protected:
  engine::EventKind kind() const override { return engine::EventKind::PointerDown; }
};

class OnUpFunc final : public BaseEventListener {
 protected:
  engine::EventKind kind() const override { return engine::EventKind::PointerUp; }
};

class OnExitFunc final : public BaseEventListener {
 protected:
  engine::EventKind kind() const override { return engine::EventKind::PointerExit; }
};

class OnDragFunc final : public BaseEventListener {
 protected:
  engine::EventKind kind() const override { return engine::EventKind::Drag; }
};

// Also answers drag steps, doing nothing, so a node with begin drag alone takes the drag.
class OnBeginDragFunc final : public BaseEventListener {
 protected:
  engine::EventKind kind() const override { return engine::EventKind::BeginDrag; }
  engine::EventMask HandledEvents() const override {
    return engine::EventBits(engine::EventKind::BeginDrag, engine::EventKind::Drag);
  }
};

class OnEndDragFunc final : public BaseEventListener {
 protected:
  engine::EventKind kind() const override { return engine::EventKind::EndDrag; }
};

// Moves its node with the pointer on each drag step (through the press camera, at depth 0),
// then calls. Without a press camera nothing moves and nothing is called.
class OnMoveFunc final : public BaseEventListener {
 protected:
  engine::EventKind kind() const override { return engine::EventKind::Drag; }
  void Handle(engine::PointerData& data) override;
};

}  // namespace hostui
