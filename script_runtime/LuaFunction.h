#pragma once
// A host-held Lua function. Calls run on the main thread in a protected call with a traceback;
// a Lua error comes back as ScriptError. Dropping one is safe from any thread.

#include "script_runtime/LuaRef.h"

namespace script {

class LuaFunction : public LuaRef {
 public:
  using LuaRef::LuaRef;
  // Calls with typed arguments, discarding the results. Main thread only.
  template <class... A>
  void Call(const A&... args) const;
  // Calls and reads the first result as R (ScriptError when it is of another kind). Main thread only.
  template <class R, class... A>
  R Invoke(const A&... args) const;
};

}  // namespace script

#include "script_runtime/LuaCall.h"
