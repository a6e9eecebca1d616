#pragma once
// The binding registry: one eager pass that opens the script modules and registers every
// class binding and callback constructor of the project in one fixed order, then logs how long
// it took. Main thread only; runs once per state, while the state owner creates it.

#include <string>
#include <vector>

namespace script {
class Binder;
class LuaState;
}  // namespace script

namespace hostcore {

class LuaBinder {
 public:
  LuaBinder() = delete;

  using Register = void (*)(script::Binder& b);
  enum class Kind { Module, Class, Constructors };
  // One entry of the registration order. A Module row opens that module (a dotted path from
  // the global table; "" is the global table itself), closing what is not on its path. A
  // Class row without `reg` is a binding the project does not have yet. A Constructors row
  // registers, in the open module, every callback constructor the delegate type table places
  // there (`name` is null).
  struct Row {
    Kind kind;
    const char* name;
    Register reg;
  };

  struct Stats {
    int modulesOpened = 0;  // the global table included
    int classes = 0;
    int constructors = 0;
    float seconds = 0;
  };

  // The whole order, present and absent rows alike.
  static const std::vector<Row>& Rows();
  // Registers every present row in order and logs "Register lua type cost time: {0}".
  // Nothing is caught: a failing registration propagates and no time is logged.
  static Stats Bind(script::LuaState& state);
};

}  // namespace hostcore
