#pragma once
// The hand-written short cuts added to three classes the registry already bound: the
// transform (positions from three numbers, show or hide by path, find, components, text,
// image, UI size), the UI button (SetBtnEnable) and the component (activity, pointer
// handlers, callback, graphic material and colour). Register runs once per Lua state, after
// the registry and the delegate factory.
//
// Each entry is a C closure over its record; the call's state and result count live in that
// call's own ManualCall, so a body that re-enters scripts (an AddComponent whose Awake runs Lua
// calling another entry) answers on its own stack. A host exception (std::exception) inside a
// body is caught and logged with Util.Log as the runtime's argument-error text for argument 1
// followed by "(<class>.<name>)"; the script sees no error and no result. Typed-read errors
// stay script errors. Main thread only.

#include <string>
#include <vector>

#include "engine/Math.h"
#include "script_runtime/LuaApi.h"
#include "script_runtime/LuaFunction.h"

namespace script {
class LuaState;
}

namespace hostcore {

// What a record knows of itself: its class's full script name, its own name, its form.
struct TryCatchInfo {
  enum class Form { Function, Getter, Setter };
  std::string type;  // "Engine.Transform"
  std::string name;
  Form form = Form::Function;
  bool isStatic = false;
};

// One call in progress: the arguments of its own stack and the number of results it left.
// Positions count from the first argument (1) or from the last (-1); a setter's arguments
// are (self, value).
class ManualCall {
 public:
  ManualCall(lua_State* L, const TryCatchInfo& info);

  lua_State* L() const { return L_; }
  const TryCatchInfo& info() const { return info_; }
  int ArgsCount() const { return count_; }
  int Index(int pos) const;  // the stack index of argument `pos`
  int ret() const { return ret_; }

  // Typed reads: the runtime's argument error for the wrong script type.
  std::string Vstring(int pos) const;
  bool Vbool(int pos) const;
  float Vfloat(int pos) const;
  script::LuaFunction Vfunction(int pos) const;  // none for nil
  engine::Vector2 Vvector2(int pos) const;
  engine::Color Vcolor(int pos) const;
  // Argument `pos` as a host object of T: null for nil or a value that is no host object;
  // a host object of another kind throws (a host exception).
  template <class T>
  T* Vobject(int pos) const;
  // Argument 1 as T (null when isStatic).
  template <class T>
  T* Self() const {
    return info_.isStatic ? nullptr : Vobject<T>(1);
  }
  // Pushes one result.
  template <class V>
  void Out(const V& value);

 private:
  void* ObjectAt(int pos, const std::type_info& type) const;

  lua_State* L_;
  const TryCatchInfo& info_;
  int top_;
  int count_;
  int ret_ = 0;
};

using ManualFunction = void (*)(ManualCall&);

class ManualWrap {
 public:
  ManualWrap() = delete;

  struct Record {
    TryCatchInfo info;
    ManualFunction body;
  };
  // Main thread only.
  static void Register(script::LuaState& state);
  // The records in registration order (a read-write variable is two, getter first).
  static const std::vector<Record>& Records();
};

}  // namespace hostcore
