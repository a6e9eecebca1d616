/*
 * Keeps one process-wide set of hooks, built on first use.
 */
#include "startup/MainHooks.h"

namespace hostcore {

MainHooks& MainHooks::Get() {
  static MainHooks hooks;
  return hooks;
}

}  // namespace hostcore
