#pragma once
// Press helpers on UI nodes. DragEx calls its three script functions on begin drag, drag and
// end drag and hands each of these events on to the nodes under the pointer named "Scroller"
// (not the node hit) or "Container" (even the node hit), so a list below the dragged node moves
// with it. RepeatPressEventTrigger raises its repeat event while the pointer is held on its node,
// once per frame at most, each time more than `interval` seconds of game time passed; pointer
// up and pointer exit raise its release event, every time. PassClickEvent hands down and up at
// once, and submit then click 0.01 s of game time after a click, to the first node under the
// pointer other than the one hit; it keeps its own copy of the click's pointer data (the copy
// kept last serves every pending hand-on). Main thread only.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventHandler.h"
#include "engine/ui/UiEvent.h"
#include "script_runtime/LuaFunction.h"

namespace hostui {

class DragEx final : public engine::Behaviour, public engine::EventHandler {
 public:
  script::LuaFunction func1;  // begin drag
  script::LuaFunction func2;  // each drag step
  script::LuaFunction func3;  // end drag

  void OnBeginDrag(engine::PointerData& data);
  void OnDrag(engine::PointerData& data);
  void OnEndDrag(engine::PointerData& data);

  engine::EventMask HandledEvents() const override;
  void OnEvent(engine::EventKind kind, engine::EventData& data) override;

 private:
  void Handle(const script::LuaFunction& fn, engine::EventKind kind, engine::PointerData& data);
  bool handing_ = false;
};

class RepeatPressEventTrigger final : public engine::Behaviour, public engine::EventHandler {
 public:
  float interval = 0.1f;
  engine::UiEvent<> m_OnLongpress{this};
  engine::UiEvent<> m_OnMoveexit{this};
  bool isPointDown = false;
  float lastInvokeTime = 0;

  engine::EventMask HandledEvents() const override;
  void OnEvent(engine::EventKind kind, engine::EventData& data) override;

 protected:
  void Update() override;
};

class PassClickEvent final : public engine::Behaviour, public engine::EventHandler {
 public:
  std::shared_ptr<engine::PointerData> m_eventData;

  engine::EventMask HandledEvents() const override;
  void OnEvent(engine::EventKind kind, engine::EventData& data) override;

  // Hands `kind` to the first node under the pointer other than the one hit; false when none.
  static bool PassEvent(engine::EventKind kind, engine::PointerData& data);

 private:
  void Pass();
};

}  // namespace hostui
