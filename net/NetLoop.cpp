#include "net/NetLoop.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "net/EngineLogger.h"
#include "net/mom/Logger.h"
#include "net/mom/Loop.h"

namespace io {
namespace {

struct State {
  std::mutex mutex;
  std::thread thread;  // guarded by mutex
  std::atomic<bool> started{false};  // written under mutex
  std::atomic<bool> stopped{false};  // written under mutex

  // At exit the loop is ended and joined before the library's statics go away.
  ~State() {
    std::lock_guard lock(mutex);
    if (!thread.joinable()) return;
    mom::Loop::Ins().Stop();
    thread.join();
  }
};

State& state() {
  static State s;
  return s;
}

}  // namespace

bool NetLoop::Start() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.stopped.load() || s.started.exchange(true)) return false;
  s.thread = std::thread([] {
    mom::Logger::Set(std::make_shared<EngineLogger>());
    mom::Loop::Ins().Run();
  });
  return true;
}

bool NetLoop::Started() { return state().started.load(); }

void NetLoop::Stop() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.stopped.exchange(true) || !s.started.load()) return;  // a loop never started stays unmade
  mom::Loop::Ins().Perform([] { mom::Loop::Ins().Stop(); });
}

bool NetLoop::Stopped() { return state().stopped.load(); }

void NetLoop::Join() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.stopped.load() && s.thread.joinable()) s.thread.join();
}

}  // namespace io
