#pragma once
// The one place that turns a script function (with an optional self table) into a host
// callback of the exact type a slot needs, and takes it out of a combined callback again.
// Register fills the registry and the runtime's per-type hooks from the row table; until
// Init has run every conversion fails with "Delegate {0} not register".
//
// One script adapter serves every callback made from one (type, function, self, form): the
// state's adapter map holds adapters weakly under that key, each callback entry co-owns its
// adapter, and the adapter owns its references, so removing an entry drops only that entry
// and the references go at the collection step after the last entry that used them.
// Main thread only, like the Lua state it calls into.
//
// Bindings that take or return callback types include this header (it also defines their
// marshalling); DelegateTypes.h alone is enough to declare slots.

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "script_delegates/AdapterKey.h"
#include "script_delegates/DelegateTypes.h"
#include "script_delegates/ScriptAdapter.h"
#include "script_runtime/AdapterMap.h"
#include "script_runtime/DelegateHooks.h"
#include "script_runtime/LuaState.h"

namespace script {

class Binder;

// A callback of a type known only at run time.
class AnyDelegate {
 public:
  AnyDelegate() = default;
  template <class D>
  explicit AnyDelegate(D d) : type_(typeid(D)), value_(std::move(d)) {}

  std::type_index type() const { return type_; }
  // The callback as D; throws std::bad_any_cast when it is of another type.
  template <class D>
  D As() const {
    return std::any_cast<D>(value_);
  }

 private:
  std::type_index type_ = typeid(void);
  std::any value_;
};

class DelegateFactory {
 public:
  // Registers every row and installs the `+`/`-` metamethods of script functions in `state`.
  // Called once by the Lua state owner, after the bindings and before any script runs.
  static void Init(LuaState& state);
  // Empties and refills the registry and the per-type hooks, in row order.
  static void Register();

  // A callback of type t over func (form without self) or bound to func and self.
  // A missing func gives t's do-nothing callback and records nothing. Throws ScriptError
  // "Delegate {0} not register" for a type outside the registry.
  static AnyDelegate CreateDelegate(const std::type_info& t, const LuaFunction& func);
  static AnyDelegate CreateDelegate(const std::type_info& t, const LuaFunction& func, const LuaTable& self);
  template <class D>
  static D CreateDelegate(const LuaFunction& func) {
    return Hook<D>()(func, LuaTable(), false);
  }
  template <class D>
  static D CreateDelegate(const LuaFunction& func, const LuaTable& self) {
    return Hook<D>()(func, self, true);
  }

  // obj without its first entry whose adapter holds func (whatever its self). Throws
  // std::invalid_argument when obj or func is missing.
  template <class D>
  static D RemoveDelegate(const D& obj, const LuaFunction& func);
  // obj without its first entry whose adapter equals dg's (same function and self); a dg
  // that calls no script is removed as host callbacks are (its last occurrence).
  template <class D>
  static D RemoveDelegate(const D& obj, const D& dg);

  // A script value as a callback of a type known only at run time: nil gives none, a
  // function a new callback without self, a callback object of t itself; anything else
  // raises a script argument error naming t.
  static AnyDelegate ToDelegate(const std::type_info& t, lua_State* L, int idx);

  // The shared callback that stands for a missing function: ignores its arguments, touches
  // no script and answers the zero value of its result.
  template <class D>
  static const D& DoNothing() {
    static const D d = D::Bind(DoNothingHolder(), &DoNothingFor<D>::value);
    return d;
  }
  // The type's script name ("Tebrix_NotificationToLua.DelegateOnPause").
  template <class D>
  static const std::string& DisplayName() {
    static const std::string name = JoinName(DelegateTraits<D>::kRow.module, DelegateTraits<D>::kRow.name);
    return name;
  }
  static bool IsRegistered(const std::type_info& t);
  // Number of registered types, and of rows in the table.
  static std::size_t RegisteredCount();
  static std::size_t RowCount();

  // The script constructor of every row whose module is the one open in `binder`.
  static void RegisterConstructors(Binder& binder);
  // Every row's constructor in its module, opening and closing the modules; starts and ends
  // with no module open.
  static void RegisterAllConstructors(Binder& binder);

  // Creation shared by the hooks and the registry: a missing func gives the do-nothing
  // callback; otherwise the adapter recorded under the key is reused, or a new one recorded.
  template <class D>
  static D Make(const LuaFunction& func, const LuaTable& self, bool withSelf);

  [[noreturn]] static void ThrowNotRegistered(const std::string& displayName);

  // The adapter class of each row, named after its creator.
#define HALL_DELEGATE_EVENT(N, Module, Name, CppName, ...) using CppName##_Event = ScriptAdapter<CppName>;
  HALL_DELEGATE_ROWS(HALL_DELEGATE_EVENT)
#undef HALL_DELEGATE_EVENT

 private:
  // RowCallbackHooks.cpp: the engine slots' conversions for every row.
  static void FillRowCallbackHooks();
  template <class D>
  static const auto& Hook() {
    const auto& hook = DelegateHooks<D>::create;
    if (!hook) ThrowNotRegistered(DisplayName<D>());
    return hook;
  }
  template <class D>
  struct DoNothingFor;
  template <class R, class... A, class Tag>
  struct DoNothingFor<Delegate<R(A...), Tag>> {
    static R value(void*, const A&...) {
      if constexpr (!std::is_void_v<R>) return ZeroValue<R>();
    }
  };
  static const std::shared_ptr<void>& DoNothingHolder();
  static std::string JoinName(const char* module, const char* name);
};

template <class D>
D DelegateFactory::Make(const LuaFunction& func, const LuaTable& self, bool withSelf) {
  if (func.IsNone()) return DoNothing<D>();
  using Adapter = ScriptAdapter<D>;
  const auto key = AdapterKey(DelegateTraits<D>::kRow.number, func, self, withSelf);
  AdapterMap& map = LuaState::From(func.State()).adapters();
  std::shared_ptr<Adapter> adapter;
  if (key) adapter = std::dynamic_pointer_cast<Adapter>(map.Find(*key));
  if (!adapter) {
    adapter = withSelf ? std::make_shared<Adapter>(func, self) : std::make_shared<Adapter>(func);
    if (key) map.Put(*key, adapter);
  }
  return Adapter::Bind(adapter);
}

template <class D>
D DelegateFactory::RemoveDelegate(const D& obj, const LuaFunction& func) {
  if (!obj || func.IsNone()) throw std::invalid_argument("null reference: RemoveDelegate needs a callback and a function");
  for (std::size_t i = 0; i < obj.size(); ++i) {
    const DelegateAdapter* a = obj.entry(i).adapter;
    if (a && !a->IsNone() && a->func() == func) return obj.Without(i);
  }
  return obj;
}

template <class D>
D DelegateFactory::RemoveDelegate(const D& obj, const D& dg) {
  const DelegateAdapter* da = dg.size() == 1 ? dg.entry(0).adapter : nullptr;
  if (!da || da->IsNone()) return obj - dg;
  for (std::size_t i = 0; i < obj.size(); ++i) {
    const DelegateAdapter* a = obj.entry(i).adapter;
    if (a && *a == *da) return obj.Without(i);
  }
  return obj;
}

}  // namespace script

#include "script_delegates/DelegateObject.h"
