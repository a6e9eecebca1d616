#pragma once
// The module builder: opens and closes script modules (the global table outermost), and is
// where classes, enums and module functions are declared. Opening must balance closing;
// Finish() checks it. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "script_runtime/Invoke.h"
#include "script_runtime/LuaState.h"

namespace script {

template <class T, class Base>
class ClassBuilder;
template <class E>
class EnumBuilder;

class Binder {
 public:
  explicit Binder(LuaState& state);
  ~Binder();
  Binder(const Binder&) = delete;
  Binder& operator=(const Binder&) = delete;

  // Opens the module `name` inside the open one ("" opens the global table). A table already
  // there is reused, so a module named after a class extends the class table.
  Binder& BeginModule(const std::string& name);
  // Throws std::logic_error when no module is open.
  Binder& EndModule();
  int depth() const { return static_cast<int>(modules_.size()); }
  // Throws std::logic_error while a module is still open.
  void Finish();

  template <class T, class Base = void>
  ClassBuilder<T, Base> BeginClass(const std::string& name);
  template <class E>
  EnumBuilder<E> BeginEnum(const std::string& name);

  // A module function: a raw entry point, or C++ functions overloaded by count and type.
  Binder& Function(const std::string& name, lua_CFunction fn);
  template <class F>
  Binder& Function(const std::string& name, F fn) {
    AddModuleForm(name, MakeOverload(fn));
    return *this;
  }
  template <class V>
  Binder& Value(const std::string& name, const V& v) {
    PushModule();
    Stack<V>::Push(L(), v);
    lua_setfield(L(), -2, name.c_str());
    lua_pop(L(), 1);
    return *this;
  }

  lua_State* L() const { return state_.L(); }
  LuaState& state() { return state_; }
  // Pushes the open module (the global table when none is open).
  void PushModule();
  // The dotted path of the open module ("" for the global table).
  std::string ModulePath() const;

 private:
  void AddModuleForm(const std::string& name, Overload form);

  struct Module {
    int ref;
    std::string path;
  };
  LuaState& state_;
  std::vector<Module> modules_;
};

}  // namespace script

#include "script_runtime/ClassBuilder.h"
