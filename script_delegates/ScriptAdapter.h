#pragma once
// The script adapter of one callback type: runs its function with self (when made with one)
// and the callback's arguments in a protected call, and reads the first result back by the
// result's kind. Each argument's push is fixed by its C++ type at compile time. The adapter
// keeps no state between calls, so one serves every callback bound to it, nested calls too.
// Main thread only.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/AsyncOperation.h"
#include "engine/HttpClient.h"
#include "engine/Component.h"
#include "engine/Font.h"
#include "engine/ui/MeshText.h"
#include "engine/Node.h"
#include "engine/Transform.h"
#include "script_delegates/DelegateTypes.h"
#include "script_delegates/ResultConversion.h"
#include "script_runtime/DelegateAdapter.h"
#include "script_runtime/HostArray.h"
#include "script_runtime/LuaCall.h"
#include "script_runtime/ObjectStack.h"
#include "script_runtime/ValueStack.h"

namespace script {

// One callback argument onto a call in progress.
template <class T>
struct ArgKind {
  static void Push(LuaCall& call, const T& v) { call.Push(v); }
};
// Every element in turn, by its run-time kind; none at all when the array is absent.
template <>
struct ArgKind<ObjectArray> {
  static void Push(LuaCall& call, const ObjectArray& args) {
    if (!args) return;
    for (const Value& v : *args) call.Push(v);
  }
};
// A copy the script may keep, as a host object of its bound class.
template <>
struct ArgKind<mom::Result> {
  static void Push(LuaCall& call, const mom::Result& r) { call.Push(std::make_shared<mom::Result>(r)); }
};

// The first result by kind. A value of another kind (nil when the function returned nothing)
// ends the call and throws ScriptError "{kind} expected, got {found}".
[[noreturn]] void ThrowResultKind(LuaCall& call, int idx, bool present, const char* expected);

template <class R>
R ReadResult(LuaCall& call) {
  lua_State* L = call.L();
  const bool present = call.ResultCount() > 0;
  const int idx = call.FirstResultIndex();
  const int type = present ? lua_type(L, idx) : LUA_TNIL;
  if constexpr (std::is_same_v<R, bool>) {
    if (type != LUA_TBOOLEAN) ThrowResultKind(call, idx, present, "boolean");
    return lua_toboolean(L, idx) != 0;
  } else if constexpr (std::is_same_v<R, std::int64_t> || std::is_same_v<R, std::uint64_t>) {
    if (type == LUA_TNUMBER) {
      if constexpr (std::is_signed_v<R>) return convert::ToInt64(lua_tonumber(L, idx));
      else return convert::ToUInt64(lua_tonumber(L, idx));
    }
    if (!present || int64::KindAt(L, idx) == int64::Kind::None) ThrowResultKind(call, idx, present, "number");
    return static_cast<R>(int64::Bits(L, idx));
  } else if constexpr (std::is_arithmetic_v<R>) {
    if (type != LUA_TNUMBER) ThrowResultKind(call, idx, present, "number");
    const double d = lua_tonumber(L, idx);
    if constexpr (std::is_same_v<R, std::int32_t>) return convert::ToInt32(d);
    else if constexpr (std::is_same_v<R, std::uint32_t>) return convert::ToUInt32(d);
    else if constexpr (std::is_same_v<R, char16_t>) return convert::ToChar(d);
    else return static_cast<R>(d);
  } else if constexpr (std::is_same_v<R, std::string>) {
    if (type == LUA_TNIL) return std::string();  // nil is the absent string
    if (type != LUA_TSTRING) ThrowResultKind(call, idx, present, "string");
    return Stack<std::string>::Get(L, idx);
  } else {
    if (!present || !Stack<R>::Is(L, idx)) ThrowResultKind(call, idx, present, Stack<R>::Name());
    return Stack<R>::Get(L, idx);
  }
}

// What a do-nothing callback answers: every component zero, so neither the identity
// quaternion nor opaque black.
template <class R>
R ZeroValue() {
  if constexpr (std::is_same_v<R, engine::Quaternion>) return engine::Quaternion(0, 0, 0, 0);
  else if constexpr (std::is_same_v<R, engine::Color>) return engine::Color(0, 0, 0, 0);
  else return R{};
}

template <class D>
class ScriptAdapter;

template <class R, class... A, class Tag>
class ScriptAdapter<Delegate<R(A...), Tag>> final : public DelegateAdapter {
 public:
  using DelegateType = Delegate<R(A...), Tag>;
  using DelegateAdapter::DelegateAdapter;

  // The bound methods: the form without self, and the one passing self first.
  static R Call(void* target, const A&... args) { return static_cast<ScriptAdapter*>(target)->Run(false, args...); }
  static R CallWithSelf(void* target, const A&... args) {
    return static_cast<ScriptAdapter*>(target)->Run(true, args...);
  }

  // A callback bound to this adapter by the method its form calls for.
  static DelegateType Bind(const std::shared_ptr<ScriptAdapter>& adapter) {
    return DelegateType::Bind(adapter, adapter->withSelf() ? &CallWithSelf : &Call, adapter.get());
  }

 private:
  R Run(bool passSelf, const A&... args) const {
    LuaCall call(func());
    if (passSelf) call.Push(self());
    (ArgKind<A>::Push(call, args), ...);
    call.Run();
    if constexpr (!std::is_void_v<R>) return ReadResult<R>(call);
  }
};

}  // namespace script
