// Tebrix_MessageCenter: Register, Post, Call and DealMessage; argument values become host
// objects (see AnyValue).

#include "script_host/MessageCenter.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {
namespace {

using Handler = std::shared_ptr<MessageFunc>;

// Takes exactly two arguments, and the name must be a real string: a number is refused here. Both
// are checked before the string and the shared handle are made, so a wrong argument leaves neither
// behind.
int Register(lua_State* L) {
  script::StackCheck check(L, 0);
  if (lua_gettop(L) != 2 || lua_type(L, 1) != LUA_TSTRING || !script::ToObject<MessageFunc>(L, 2))
    return luaL_error(L, "invalid arguments to method: Tebrix_MessageCenter.Register");
  const std::string name = script::Stack<std::string>::Get(L, 1);
  Handler handler = script::Stack<Handler>::Get(L, 2);
  return script::Guarded(L, [&] {
    MessageCenter::Register(name, std::move(handler));
    return check.Return();
  });
}

// Unlike Register, the name may be a number, which Lua converts: 7 posts to "7". The values from
// index 2 on form the argument array.
int Post(lua_State* L) {
  script::StackCheck check(L, 0);
  const std::string name = luaL_checkstring(L, 1);
  return script::Guarded(L, [&] {
    MessageCenter::Post(name, AnyValue::GetRange(L, 2));
    return check.Return();
  });
}

int Call(lua_State* L) {
  script::StackCheck check(L, 0);
  if (!script::ToObject<MessageFunc>(L, 1)) return luaL_error(L, "invalid arguments to method: Tebrix_MessageCenter.Call");
  Handler handler = script::Stack<Handler>::Get(L, 1);
  return script::Guarded(L, [&] {
    MessageCenter::Call(std::move(handler), AnyValue::GetRange(L, 2));
    return check.Return();
  });
}

// A message leaves the queue before its handler runs, so a handler that calls this drains the rest
// of the queue inside itself without being run again for the same message.
int DealMessage(lua_State* L) {
  script::StackCheck check(L, 0);
  if (lua_gettop(L) != 0) return luaL_error(L, "invalid arguments to method: Tebrix_MessageCenter.DealMessage");
  return script::Guarded(L, [&] {
    MessageCenter::DealMessage();
    return check.Return();
  });
}

}  // namespace

// The qualified name is needed because a plain Register would find this member function instead of
// the Lua entry above.
void Tebrix_Tebrix_MessageCenterWrap::Register(script::Binder& b) {
  b.BeginClass<MessageCenter>("Tebrix_MessageCenter")
      .RawStatic("Register", &hostcore::Register)
      .RawStatic("Post", &Post)
      .RawStatic("Call", &Call)
      .RawStatic("DealMessage", &DealMessage);
}

}  // namespace hostcore
