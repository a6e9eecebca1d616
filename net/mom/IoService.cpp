/*
 * Runs the socket context on its own thread; the work guard keeps run() from returning while idle.
 */
#include "net/mom/IoService.h"

#include "net/mom/Logger.h"

namespace mom {

IoService::IoService()
    : work_(asio::make_work_guard(context_)), thread_([this] {
        for (;;) {
          try {
            context_.run();
            return;
          } catch (const std::exception& e) {
            Logger::Ins()->Exception("IoService", e);  // a throwing handler never ends the thread
          }
        }
      }) {}

void IoService::Shutdown() {
  if (!thread_.joinable()) return;
  // Does nothing on a second call, so the destructor may follow an explicit Shutdown.
  work_.reset();
  context_.stop();
  thread_.join();
}

}  // namespace mom
