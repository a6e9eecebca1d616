#pragma once
// The alias script: gives every build-prefixed class its plain name in the same module and
// clears the prefixed name, and names the other classes scripts rely on in the same form.
// One flat Lua statement per line (CR LF). Main thread only.

#include <string>
#include <vector>

namespace script {
class LuaState;
}

namespace hostcore {

class LuaWrapCompatible {
 public:
  LuaWrapCompatible() = delete;

  struct Alias {
    const char* module;  // "" for the global table
    const char* name;    // the plain name; registered as "Tebrix_" + name
  };

  // The build-prefixed classes, in script order.
  static const std::vector<Alias>& Aliases();
  // The dotted names that keep their single name.
  static const std::vector<const char*>& Identities();
  // The script text, made once from the two lists.
  static const std::string& LuaWrapStr();

  // Runs the script one statement at a time: a statement that fails (a module missing on its
  // path) and an alias of a class that was not registered are skipped with a warning instead
  // of stopping the start. Answers how many were skipped.
  static int Run(script::LuaState& state);
};

}  // namespace hostcore
