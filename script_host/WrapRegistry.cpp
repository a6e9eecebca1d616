/*
 * Registers the callback constructors through the delegate factory, then counts the table rows
 * whose module matches.
 */
#include "script_host/WrapRegistry.h"

#include <string_view>

#include "script_delegates/DelegateFactory.h"
#include "script_runtime/Binder.h"

namespace hostcore {

int RegisterConstructors(script::Binder& b, const std::string& module) {
  script::DelegateFactory::RegisterConstructors(b);
  int count = 0;
// Each row expands to one comparison by content, adding 1 for a match and 0 otherwise.
#define HALL_COUNT_ROW(N, Module, Name, CppName, ...) count += std::string_view(Module) == module;
  HALL_DELEGATE_ROWS(HALL_COUNT_ROW)
#undef HALL_COUNT_ROW
  return count;
}

}  // namespace hostcore
