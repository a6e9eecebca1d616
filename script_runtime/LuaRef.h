#pragma once
// The host's handle on a Lua object kept alive through the registry. Copies share one slot;
// the slot's reference is released at the state's next Collect once the last copy is gone,
// so a handle may be dropped on any thread. Pushing and reading are main thread only.

#include <memory>

#include "script_runtime/RefRegistry.h"

struct lua_State;

namespace script {

class LuaRef {
 public:
  LuaRef() = default;
  // Takes a reference to the value at `idx` (any Lua object). Main thread only.
  LuaRef(lua_State* L, int idx);

  // The registry reference, or 0 when none, released, or the state is closed.
  int Ref() const { return slot_ && slot_->owner->state() ? slot_->ref : 0; }
  bool IsNone() const { return Ref() <= 0; }
  explicit operator bool() const { return !IsNone(); }
  // The Lua object's address: equal for every handle on the same object.
  const void* Identity() const { return IsNone() ? nullptr : slot_->identity; }
  // The main state of the handle's registry, or null once it is closed.
  lua_State* State() const { return slot_ ? slot_->owner->state() : nullptr; }

  // Pushes the object, or nil when none. Main thread only.
  void Push(lua_State* L) const;
  // Drops this handle's share; the registry slot goes with the last share. Safe from any thread.
  void Dispose() { slot_.reset(); }
  // How many handles share the slot (diagnostics and tests).
  long UseCount() const { return slot_.use_count(); }

  // Same Lua object and both alive; two none handles are equal.
  friend bool operator==(const LuaRef& a, const LuaRef& b) {
    if (a.IsNone() || b.IsNone()) return a.IsNone() && b.IsNone();
    return a.slot_->identity == b.slot_->identity;
  }

 private:
  std::shared_ptr<RefSlot> slot_;
};

}  // namespace script
