#pragma once
// PointerEventListener: script-facing setters that put one listener component per event kind
// on the node (added on first use, never removed) and store the function there; nil leaves
// the component in place with no function. Main thread only.

#include "engine/Behaviour.h"
#include "script_runtime/LuaFunction.h"

namespace hostui {

class PointerEventListener final : public engine::Behaviour {
 public:
  void SetOnClick(script::LuaFunction fn);
  void SetOnDown(script::LuaFunction fn);
  void SetOnUp(script::LuaFunction fn);
  void SetOnExit(script::LuaFunction fn);
  void SetOnDrag(script::LuaFunction fn);
  void SetOnBeginDrag(script::LuaFunction fn);
  void SetOnEndDrag(script::LuaFunction fn);
  void SetOnMove(script::LuaFunction fn);

  // The node's listener of `node`, added when it has none.
  static PointerEventListener* Get(engine::Node* node);
};

}  // namespace hostui
