#pragma once
// The protected-call operations of a LuaFunction: begin, push by kind, run, typed result reads,
// end. Calls nest; ending restores the stack to its height at the beginning. Main thread only.

#include <string>

#include "script_runtime/LuaFunction.h"
#include "script_runtime/LuaTable.h"
#include "script_runtime/ScriptError.h"
#include "script_runtime/Stack.h"

namespace script {

class LuaCall {
 public:
  // Places the traceback handler and the function. Throws ScriptError
  // "LuaFunction has been disposed" when the function is none or its state is gone.
  explicit LuaCall(const LuaFunction& fn);
  ~LuaCall() { End(); }
  LuaCall(const LuaCall&) = delete;
  LuaCall& operator=(const LuaCall&) = delete;

  template <class T>
  LuaCall& Push(const T& v) {
    Stack<T>::Push(L_, v);
    ++nargs_;
    return *this;
  }
  template <class... A>
  LuaCall& PushAll(const A&... args) {
    (Push(args), ...);
    return *this;
  }
  // Runs with the counted arguments, keeping every result. A Lua error ends the call and
  // throws ScriptError (message, traceback, and the host exception behind it, if any).
  void Run();
  int ResultCount() const { return ran_ ? lua_gettop(L_) - (base_ + 1) : 0; }
  // Where the first result sits once the call has run.
  int FirstResultIndex() const { return base_ + 2; }
  // The i-th result (0-based) as T; another kind throws ScriptError "{T} expected, got {kind}".
  template <class T>
  T Result(int i = 0) const {
    const int idx = base_ + 2 + i;
    if (!ran_ || !Stack<T>::Is(L_, idx)) ThrowKind(Stack<T>::Name(), idx);
    return Stack<T>::Get(L_, idx);
  }
  // Restores the stack; ending a call twice does nothing.
  void End();
  lua_State* L() const { return L_; }

 private:
  [[noreturn]] void ThrowKind(const char* expected, int idx) const;

  lua_State* L_;
  int base_;
  int nargs_ = 0;
  bool ran_ = false;
  bool open_ = true;
};

inline void Stack<LuaRef>::Push(lua_State* L, const LuaRef& v) { v.Push(L); }
inline LuaRef Stack<LuaRef>::Get(lua_State* L, int idx) { return LuaRef(L, idx); }
inline void Stack<LuaFunction>::Push(lua_State* L, const LuaFunction& v) { v.Push(L); }
inline LuaFunction Stack<LuaFunction>::Get(lua_State* L, int idx) { return LuaFunction(L, idx); }
inline LuaFunction Stack<LuaFunction>::Check(lua_State* L, int idx) { return CheckArg<LuaFunction>(L, idx); }
inline void Stack<LuaTable>::Push(lua_State* L, const LuaTable& v) { v.Push(L); }
inline LuaTable Stack<LuaTable>::Get(lua_State* L, int idx) { return LuaTable(L, idx); }
inline LuaTable Stack<LuaTable>::Check(lua_State* L, int idx) { return CheckArg<LuaTable>(L, idx); }

template <class... A>
void LuaFunction::Call(const A&... args) const {
  LuaCall call(*this);
  call.PushAll(args...);
  call.Run();
}

template <class R, class... A>
R LuaFunction::Invoke(const A&... args) const {
  LuaCall call(*this);
  call.PushAll(args...);
  call.Run();
  return call.Result<R>(0);
}

template <class T>
T LuaTable::Get(const std::string& key, T fallback) const {
  lua_State* L = State();
  if (!L) return fallback;
  Push(L);
  lua_getfield(L, -1, key.c_str());
  T out = Stack<T>::Is(L, -1) ? Stack<T>::Get(L, -1) : std::move(fallback);
  lua_pop(L, 2);
  return out;
}

template <class T>
void LuaTable::Set(const std::string& key, const T& value) const {
  lua_State* L = State();
  if (!L) return;
  Push(L);
  lua_pushlstring(L, key.data(), key.size());
  Stack<T>::Push(L, value);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

}  // namespace script
