#pragma once
// Every helper a hand-written binding needs: the stack-balance guard, the exception bridge,
// argument checks and pushes. A binding includes this and reads as one-line declarations.

#include <cassert>
#include <exception>
#include <string>

#include "script_runtime/LuaApi.h"
#include "script_runtime/LuaCall.h"
#include "script_runtime/LuaState.h"
#include "script_runtime/ScriptError.h"
#include "script_runtime/Stack.h"

namespace script {

// Opens every hand-written Lua entry point: in debug builds asserts that the function leaves
// exactly `n` values above the height it found, through Return(). Not checked while a Lua
// error unwinds, since that leaves the stack to Lua.
class StackCheck {
 public:
  StackCheck(lua_State* L, int n) : L_(L), n_(n), top_(lua_gettop(L)) {}
  int Return() const {
    assert(lua_gettop(L_) == top_ + n_ && "Lua entry point left the wrong number of values");
    return n_;
  }
  // For entry points whose result count depends on the call: asserts `n` values were left.
  int Leave(int n) const {
    assert(lua_gettop(L_) == top_ + n && "Lua entry point left the wrong number of values");
    return n;
  }

 private:
  lua_State* L_;
  int n_;
  int top_;
};

// Runs `body` (answering a result count); a host exception becomes a Lua error with its
// message. The message is built and every catch block left before the error is raised.
// Never mark a thunk noexcept: LuaJIT unwinds C++ frames when it raises.
template <class Body>
int Guarded(lua_State* L, Body&& body) {
  {
    std::string message;
    try {
      return body();
    } catch (const ScriptError& e) {
      message = e.message();
      LuaState::From(L).StashException(std::current_exception(), message);
    } catch (const std::exception& e) {
      message = e.what();
      LuaState::From(L).StashException(std::current_exception(), message);
    }
    lua_pushlstring(L, message.data(), message.size());
  }
  return lua_error(L);
}

// Pushes the text Lua's argument error would raise for argument `narg` of the running C
// function with `detail` ("bad argument #1 to 'f' (detail)", or "calling 'f' on bad self
// (detail)" for the self of a method call), without raising. Answers false and pushes
// nothing when there is no running function to name.
bool PushArgErrorText(lua_State* L, int narg, const char* detail);

// Reads argument `idx` as T or raises Lua's usual argument error.
template <class T>
T Check(lua_State* L, int idx) {
  return Stack<T>::Check(L, idx);
}

template <class T>
bool Is(lua_State* L, int idx) {
  return Stack<T>::Is(L, idx);
}

template <class T>
void Push(lua_State* L, const T& v) {
  Stack<T>::Push(L, v);
}

}  // namespace script
