// Tebrix_MessageFunc: New over a script function, a Tebrix_CSFunction callback object or nil;
// Call with any values; the variables luaFunc and csFunc. Scripts see the host callback as a
// Tebrix_CSFunction, whose arguments are script values; the two forms are adapted here.

#include "script_delegates/DelegateFactory.h"
#include "script_host/LuaManager.h"
#include "script_host/MessageFunc.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {
namespace {

using Handler = std::shared_ptr<MessageFunc>;
using ScriptCallback = script::Tebrix_CSFunction;

// Wraps a script-side callback as a host one. An unset callback gives an empty function, so
// MessageFunc::Call still falls through to luaFunc.
CSFunction FromScript(ScriptCallback callback) {
  if (!callback) return nullptr;
  return [callback = std::move(callback)](const std::optional<ObjectArray>& args) {
    script::ObjectArray values;
    if (args) {
      // The Lua state is looked up at each call instead of being captured, because the handler may
      // be kept longer than the state; without a manager or state the conversion gets null.
      lua_State* L = LuaManager::inst() && LuaManager::inst()->lua() ? LuaManager::inst()->lua()->L() : nullptr;
      // Set even when there are no elements, so an empty array stays distinct from an absent one.
      values.emplace();
      for (const std::any& a : *args) values->push_back(AnyValue::ToValue(L, a));
    }
    callback(values);
  };
}

// Captures a copy of the function, so a callback already read by a script keeps its target when
// csFunc is replaced later. The host function receives each element as a script::Value inside the
// any, not as a converted host type.
ScriptCallback ToScript(const CSFunction& fn) {
  if (!fn) return nullptr;
  return ScriptCallback([fn](const script::ObjectArray& values) {
    std::optional<ObjectArray> args;
    if (values) {
      args.emplace();
      for (const script::Value& v : *values) args->push_back(v);
    }
    fn(args);
  });
}

ScriptCallback GetCsFunc(MessageFunc* self) { return ToScript(self->csFunc); }
void SetCsFunc(MessageFunc* self, ScriptCallback callback) { self->csFunc = FromScript(std::move(callback)); }

// Needs exactly one argument: New(nil) makes a handler that does nothing until one of its fields
// is set, while New() is an error because no branch fills made.
int New(lua_State* L) {
  script::StackCheck check(L, 1);
  const bool one = lua_gettop(L) == 1;
  Handler made;
  if (one && lua_isnil(L, 1)) made = std::make_shared<MessageFunc>();
  else if (one && lua_isfunction(L, 1)) made = std::make_shared<MessageFunc>(script::LuaFunction(L, 1));
  else if (one && script::DelegateObject<ScriptCallback>::Test(L, 1))
    made = std::make_shared<MessageFunc>(FromScript(*script::DelegateObject<ScriptCallback>::Test(L, 1)));
  if (!made) return luaL_error(L, "invalid arguments to ctor method: Tebrix_MessageFunc.New");
  return script::Guarded(L, [&] {
    script::Push(L, made);
    return check.Return();
  });
}

// Runs the handler at once, without going through the message queue; index 1 is the handler
// itself, so its arguments start at 2.
int Call(lua_State* L) {
  script::StackCheck check(L, 0);
  MessageFunc* self = script::CheckObject<MessageFunc>(L, 1, false);
  return script::Guarded(L, [&] {
    self->Call(AnyValue::GetRange(L, 2));
    return check.Return();
  });
}

}  // namespace

// luaFunc is bound directly, but csFunc goes through the two adapters because its host type
// differs from the one scripts hold.
void Tebrix_Tebrix_MessageFuncWrap::Register(script::Binder& b) {
  b.BeginClass<MessageFunc>("Tebrix_MessageFunc")
      .RawStatic("New", &New)
      .Raw("Call", &Call)
      .Field("luaFunc", &MessageFunc::luaFunc)
      .Property("csFunc", &GetCsFunc, &SetCsFunc);
  AnyValue::RegisterShared<MessageFunc>();
}

}  // namespace hostcore
