#include "ui/input/PointerEventListener.h"

#include <stdexcept>

#include "engine/Node.h"
#include "ui/input/BaseEventListener.h"

namespace hostui {
namespace {

template <class L>
void Store(PointerEventListener& self, script::LuaFunction fn) {
  engine::Node* node = self.isDestroyed() ? nullptr : self.node();
  if (!node || node->isDestroyed()) throw std::runtime_error("null reference: the listener's node is gone");
  L* listener = node->GetComponent<L>();
  if (!listener) listener = node->AddComponent<L>();
  if (!listener) throw std::runtime_error("null reference: the listener's node is gone");
  listener->func = std::move(fn);
}

}  // namespace

void PointerEventListener::SetOnClick(script::LuaFunction fn) { Store<OnClickFunc>(*this, std::move(fn)); }
void PointerEventListener::SetOnDown(script::LuaFunction fn) { Store<OnDownFunc>(*this, std::move(fn)); }
void PointerEventListener::SetOnUp(script::LuaFunction fn) { Store<OnUpFunc>(*this, std::move(fn)); }
void PointerEventListener::SetOnExit(script::LuaFunction fn) { Store<OnExitFunc>(*this, std::move(fn)); }
void PointerEventListener::SetOnDrag(script::LuaFunction fn) { Store<OnDragFunc>(*this, std::move(fn)); }
void PointerEventListener::SetOnBeginDrag(script::LuaFunction fn) { Store<OnBeginDragFunc>(*this, std::move(fn)); }
void PointerEventListener::SetOnEndDrag(script::LuaFunction fn) { Store<OnEndDragFunc>(*this, std::move(fn)); }
void PointerEventListener::SetOnMove(script::LuaFunction fn) { Store<OnMoveFunc>(*this, std::move(fn)); }

PointerEventListener* PointerEventListener::Get(engine::Node* node) {
  if (!node || node->isDestroyed()) throw std::runtime_error("null reference: no node");
  if (auto* l = node->GetComponent<PointerEventListener>()) return l;
  auto* l = node->AddComponent<PointerEventListener>();
  if (!l) throw std::runtime_error("null reference: the node is being destroyed");
  return l;
}

}  // namespace hostui
