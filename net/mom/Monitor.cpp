/*
 * Holds the one process-wide Monitor, built thread-safely on first use.
 */
#include "net/mom/Monitor.h"

namespace mom {

Monitor& Monitor::Ins() {
  static Monitor ins;
  return ins;
}

}  // namespace mom
