#pragma once
// RichTextDelegateUtil: the callback types of the rich text. StringDelegate (the link
// handler's type) is row 92 of the delegate type table, so scripts make it through the bridge;
// LinkDelegate wraps a script function directly. Main thread only.

#include <functional>

#include "script_delegates/DelegateTypes.h"
#include "script_runtime/LuaFunction.h"

namespace engine {
class Node;
class PointerData;
}  // namespace engine

namespace hostui {

struct RichTextDelegateUtil {
  using StringDelegate = script::RichTextDelegateUtil_StringDelegate;
  using VoidDelegate = std::function<void(engine::Node* go, engine::PointerData* eventData)>;

  // A handler that calls `func` with the link argument and ignores what it answers; a none or
  // released function gives a handler that does nothing.
  static StringDelegate LinkDelegate(script::LuaFunction func);
};

}  // namespace hostui
