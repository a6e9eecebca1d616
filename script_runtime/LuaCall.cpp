#include "script_runtime/LuaCall.h"

#include "script_runtime/LuaState.h"

namespace script {

LuaCall::LuaCall(const LuaFunction& fn) : L_(fn.State()), base_(0) {
  if (L_ == nullptr || fn.IsNone()) {
    open_ = false;
    throw ScriptError("LuaFunction has been disposed", "");
  }
  base_ = lua_gettop(L_);
  LuaState::PushErrorHandler(L_);
  fn.Push(L_);
}

void LuaCall::Run() {
  const int status = lua_pcall(L_, nargs_, LUA_MULTRET, base_ + 1);
  nargs_ = 0;
  if (status == 0) {
    ran_ = true;
    return;
  }
  std::string text = lua_isstring(L_, -1) ? lua_tostring(L_, -1) : "(error object is not a string)";
  End();
  throw LuaState::From(L_).ErrorFromHandlerText(text);
}

void LuaCall::ThrowKind(const char* expected, int idx) const {
  const char* got = idx <= lua_gettop(L_) ? LuaTypeName(L_, idx) : "no value";
  std::string message = std::string(expected) + " expected, got " + got;
  const_cast<LuaCall*>(this)->End();
  throw ScriptError(message, "");
}

void LuaCall::End() {
  if (!open_) return;
  lua_settop(L_, base_);
  nargs_ = 0;
  ran_ = false;
  open_ = false;
}

}  // namespace script
