#pragma once
#include <memory>
#include <mutex>

#include "net/mom/ILog.h"

namespace mom {

// The library's one logger slot. Holds a DefaultLogger until a launcher installs its own.
class Logger {
 public:
  // The logger in the slot; callers keep the returned pointer for the call, so a logger
  // replaced meanwhile stays alive until they are done. Safe to call from any thread.
  static std::shared_ptr<ILog> Ins();
  // Puts a logger into the slot (null puts the default logger back). Safe to call from any thread.
  static void Set(std::shared_ptr<ILog> log);

 private:
  static std::mutex mutex_;
  static std::shared_ptr<ILog> ins_;  // guarded by mutex_
};

}  // namespace mom
