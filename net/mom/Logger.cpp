/*
 * Guards one shared logger slot with a mutex and fills it on first use, so Ins does not return
 * null.
 */
#include "net/mom/Logger.h"

#include "net/mom/DefaultLogger.h"

namespace mom {

std::mutex Logger::mutex_;
std::shared_ptr<ILog> Logger::ins_;

std::shared_ptr<ILog> Logger::Ins() {
  std::lock_guard lock(mutex_);
  if (!ins_) ins_ = std::make_shared<DefaultLogger>();
  return ins_;
}

void Logger::Set(std::shared_ptr<ILog> log) {
  std::lock_guard lock(mutex_);
  ins_ = log ? std::move(log) : std::make_shared<DefaultLogger>();
}

}  // namespace mom
