#include "net/UiLoop.h"

#include <atomic>
#include <deque>
#include <exception>
#include <mutex>
#include <utility>

#include "net/Launcher.h"
#include "startup/Util.h"

namespace io {
namespace {

struct Hub {
  std::mutex mutex;
  std::deque<UiLoop::Action> jobs;  // guarded by mutex
  // jobs.size(), written under mutex: the per-frame drain looks here first, so an empty queue
  // costs the main thread no lock that a network thread posting a reply would then wait for.
  std::atomic<std::size_t> queued{0};
  bool live = false;                // guarded by mutex: a UiLoop exists to drain the queue
  bool warned = false;              // guarded by mutex: the current run of drops was reported
  std::atomic<bool> active{false};
  engine::Handle<UiLoop> ins;  // main thread only
  const UiLoop* current = nullptr;  // main thread only; compared, never dereferenced
};

// Never destroyed: loop and socket threads may still queue while the process exits.
Hub& hub() {
  static Hub* h = new Hub;
  return *h;
}

}  // namespace

UiLoop* UiLoop::Ins() { return hub().ins.get(); }

bool UiLoop::Active() { return hub().active.load(); }

bool UiLoop::TryPerform(Action action) {
  Hub& h = hub();
  std::lock_guard lock(h.mutex);
  if (!h.live) return false;
  h.jobs.push_back(std::move(action));
  h.queued.store(h.jobs.size(), std::memory_order_release);
  h.warned = false;
  return true;
}

void UiLoop::Perform(Action action) {
  if (TryPerform(std::move(action))) return;
  Hub& h = hub();
  {
    std::lock_guard lock(h.mutex);
    if (std::exchange(h.warned, true)) return;
  }
  hostcore::Util::LogWarning("UiLoop is missing: network events are dropped");
}

std::size_t UiLoop::Pending() { return hub().queued.load(std::memory_order_acquire); }

void UiLoop::Awake() {
  Hub& h = hub();
  h.ins = this;
  h.current = this;
  std::lock_guard lock(h.mutex);
  h.live = true;
  h.warned = false;
}

void UiLoop::OnEnable() {
  if (intervalRead_) Arm();
}

void UiLoop::Start() {
  hub().active.store(true);
  interval_ = DispatchInterval;
  intervalRead_ = true;
  Arm();
}

void UiLoop::Arm() {
  if (interval_ > 0) InvokeRepeating([] { Drain(); }, interval_, interval_);
}

void UiLoop::Update() {
  if (!(interval_ > 0)) Drain();  // NaN too: Arm armed nothing for it
  else Behaviour::Update();  // leaves the per-frame pass: the repeating invoke drains
}

void UiLoop::OnDestroy() {
  Hub& h = hub();
  const bool current = h.current == this;
  if (current) {
    h.ins.reset();
    h.current = nullptr;
    std::lock_guard lock(h.mutex);
    h.live = false;
  }
  Launcher::StopAll();
  if (current) h.active.store(false);
}

void UiLoop::Drain() {
  Hub& h = hub();
  for (;;) {
    if (h.queued.load(std::memory_order_acquire) == 0) return;
    Action action;
    {
      std::lock_guard lock(h.mutex);
      if (h.jobs.empty()) return;
      action = std::move(h.jobs.front());
      h.jobs.pop_front();
      h.queued.store(h.jobs.size(), std::memory_order_relaxed);
    }
    if (!action) continue;
    try {
      action();
    } catch (const std::exception& e) {
      hostcore::Util::LogException(e);
    }
  }
}

}  // namespace io
