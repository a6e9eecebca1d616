#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

namespace {
void LogRoutineError(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    Log::Error(std::string("Routine failed: ") + ex.what());
  } catch (...) {
    Log::Error("Routine failed: unknown exception");
  }
}
}  // namespace

void RoutineSuspension::Suspend(std::coroutine_handle<> h, WaitSeconds w) {
  Set(h, Kind::Seconds);
  static_cast<RoutineState*>(this)->until = Time::timeAsDouble() + w.seconds;
}

void RoutineSuspension::Suspend(std::coroutine_handle<> h, WaitRealtime w) {
  Set(h, Kind::Realtime);
  static_cast<RoutineState*>(this)->until = Time::realtimeAsDouble() + w.seconds;
}

void RoutineSuspension::Suspend(std::coroutine_handle<> h, const AnyWait& wait) {
  std::visit(
      [this, h](const auto& w) {
        using W = std::decay_t<decltype(w)>;
        if constexpr (std::is_same_v<W, std::shared_ptr<AsyncOperation>>) {
          current = h;
          kind = Kind::Async;
          op = w;
        } else {
          Suspend(h, w);
        }
      },
      wait.what);
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Delist(RoutineState& s) {
  if (s.list < 0) return;
  WaitList& w = lists_[s.list];
  w.items[s.slot - w.base].s = nullptr;
  ++w.holes;
  s.list = -1;
}

// A routine resumed from its place in the NextFrame list that waits for the next frame again
// keeps that place; any other wait moves it to the list of that wait.
[[gnu::always_inline]] inline void RoutineScheduler::Resume(RoutineState& s) {
  s.running = true;
  s.kind = RoutineState::Kind::None;
  s.current.resume();
  s.running = false;
  AfterResume(s);
}

void RoutineScheduler::AfterResume(RoutineState& s) {
  if (!s.dead && s.root.done()) {
    if (auto err = std::exchange(s.error, nullptr)) LogRoutineError(err);
    Kill(s);
  } else if (s.dead) {
    s.root = Routine{};  // stopped while it ran: free the frames now that it is suspended
  } else if (s.list == kNextFrame && s.kind == RoutineState::Kind::NextFrame) {
    WaitList& w = lists_[kNextFrame];
    w.items[s.slot - w.base].at = frame_;
  } else {
    Delist(s);
    Enlist(s);
  }
}

[[gnu::always_inline]] inline void RoutineScheduler::Enlist(RoutineState& s) {
  int list = -1;
  double at = s.until;
  switch (s.kind) {
    case RoutineState::Kind::NextFrame:
      list = kNextFrame;
      at = frame_;
      break;
    case RoutineState::Kind::EndOfFrame: list = kEndOfFrame; break;
    case RoutineState::Kind::Fixed: list = kFixed; break;
    case RoutineState::Kind::Seconds: list = kSeconds; break;
    case RoutineState::Kind::Realtime: list = kRealtime; break;
    case RoutineState::Kind::Async: list = kAsync; break;
    case RoutineState::Kind::None: return;
  }
  WaitList& w = lists_[list];
  if (list == kNextFrame) {
    if (s.id < nextFrameLastId_) nextFrameOrdered_ = false;
    else nextFrameLastId_ = s.id;
  }
  s.list = list;
  s.slot = w.base + w.items.size();
  // Filled in place: a temporary copied in would stall on its own fresh stores.
  Waiting& e = w.items.emplace_back();
  e.s = &s;
  e.at = at;
}

std::uint64_t RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  if (!routine.valid() || routine.done()) return 0;
  auto state = std::make_unique<RoutineState>();
  RoutineState& s = *state;
  s.id = nextId_++;
  s.owner = owner;
  s.root = std::move(routine);
  s.root.handle_.promise().state = &s;
  s.current = s.root.handle_;
  ++owner->routineCount_;
  s.ownerNext = owner->routineHead_;
  if (s.ownerNext) s.ownerNext->ownerPrev = &s;
  owner->routineHead_ = &s;
  // Listed before it runs, so it can be stopped from inside its own first stretch.
  states_.emplace(s.id, std::move(state));
  frame_ = static_cast<double>(Time::frameCount());
  ++iterating_;
  Resume(s);
  --iterating_;
  std::uint64_t id = s.dead ? 0 : s.id;
  FreeDead();
  return id;
}

void RoutineScheduler::Kill(RoutineState& s) {
  if (s.dead) return;
  s.dead = true;
  Behaviour* owner = s.owner;
  --owner->routineCount_;
  if (s.ownerPrev) s.ownerPrev->ownerNext = s.ownerNext;
  else owner->routineHead_ = s.ownerNext;
  if (s.ownerNext) s.ownerNext->ownerPrev = s.ownerPrev;
  s.ownerPrev = s.ownerNext = nullptr;
  Delist(s);
  s.op.reset();
  dead_.push_back(s.id);
  if (!s.running) s.root = Routine{};
}

// Frees the states of finished and stopped routines, unless a phase may still reach them.
void RoutineScheduler::FreeDead() {
  if (iterating_ > 0 || dead_.empty()) return;
  auto ids = std::move(dead_);
  dead_.clear();
  for (std::uint64_t id : ids) {
    auto it = states_.find(id);
    if (it == states_.end()) continue;
    if (it->second->running) {
      dead_.push_back(id);
      continue;
    }
    states_.erase(it);
  }
}

void RoutineScheduler::Stop(std::uint64_t id) {
  auto it = states_.find(id);
  if (it == states_.end()) return;
  ++iterating_;
  Kill(*it->second);
  --iterating_;
  FreeDead();
}

void RoutineScheduler::StopAll(Behaviour* owner) {
  if (owner->routineCount_ == 0) return;
  ++iterating_;
  // Freeing a frame may stop other routines of the owner: always take the current first.
  while (RoutineState* s = owner->routineHead_) Kill(*s);
  --iterating_;
  FreeDead();
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
  if (id == 0) return false;
  auto it = states_.find(id);
  return it != states_.end() && !it->second->dead;
}

// Notes the due entries among those listed when the phase began; later ones wait.
template <class Ready>
void RoutineScheduler::Gather(int list, Ready ready) {
  const WaitList& w = lists_[list];
  const std::size_t n = w.items.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Waiting& e = w.items[i];
    if (!e.s || !ready(e)) continue;
    const std::uint64_t id = e.s->id;
    if (!due_.empty() && due_.back().id > id) dueSorted_ = false;
    due_.push_back({id, list, w.base + i});
  }
}

// Resumes in start order, each routine once per phase.
void RoutineScheduler::ResumeGathered() {
  if (!dueSorted_)
    std::sort(due_.begin(), due_.end(), [](const Due& a, const Due& b) { return a.id < b.id; });
  for (const Due& d : due_) {
    WaitList& w = lists_[d.list];
    Waiting& e = w.items[d.slot - w.base];
    RoutineState* s = e.s;
    if (!s) continue;  // stopped meanwhile
    if (d.list == kAsync && s->op && !s->op->isDone()) continue;
    e.s = nullptr;
    ++w.holes;
    s->list = -1;
    Resume(*s);
  }
  due_.clear();
  dueSorted_ = true;
}

// Drops the resumed prefix; renumbers only when holes make up half the list.
void RoutineScheduler::Tidy(WaitList& w) {
  std::size_t lead = 0;
  while (lead < w.items.size() && !w.items[lead].s) ++lead;
  if (lead > 0) {
    w.items.erase(w.items.begin(), w.items.begin() + static_cast<std::ptrdiff_t>(lead));
    w.base += lead;
    w.holes -= lead;
  }
  if (w.holes * 2 <= w.items.size()) return;
  std::size_t out = 0;
  for (const Waiting& e : w.items) {
    if (!e.s) continue;
    e.s->slot = w.base + out;
    w.items[out++] = e;
  }
  w.items.resize(out);
  w.holes = 0;
}

template <class Phase>
void RoutineScheduler::RunPhase(Phase gather, std::initializer_list<int> lists) {
  frame_ = static_cast<double>(Time::frameCount());
  ++iterating_;
  gather();
  ResumeGathered();
  for (int l : lists) Tidy(lists_[l]);
  --iterating_;
  FreeDead();
}

void RoutineScheduler::ResumeFixed() {
  RunPhase([this] { Gather(kFixed, [](const Waiting&) { return true; }); }, {kFixed});
}

void RoutineScheduler::ResumeAfterUpdate() {
  const auto frame = static_cast<double>(Time::frameCount());
  const double now = Time::timeAsDouble() + Time::kSlack;
  const double real = Time::realtimeAsDouble() + Time::kSlack;
  RunPhase(
      [&] {
        Gather(kSeconds, [now](const Waiting& e) { return e.at <= now; });
        Gather(kRealtime, [real](const Waiting& e) { return e.at <= real; });
        Gather(kAsync, [](const Waiting&) { return true; });  // done or not: seen when its turn comes
        // Most frames only NextFrame routines are due, already in start order: resumed
        // straight from their list.
        if (due_.empty() && ResumeNextFrameInPlace(frame)) return;
        Gather(kNextFrame, [frame](const Waiting& e) { return e.at < frame; });
      },
      {kNextFrame, kSeconds, kRealtime, kAsync});
}

// Whether the due NextFrame routines lie in start order; notes when the whole list does again.
bool RoutineScheduler::NextFrameInStartOrder(double frame) {
  const WaitList& w = lists_[kNextFrame];
  std::uint64_t last = 0, lastDue = 0;
  bool all = true;
  for (const Waiting& e : w.items) {
    if (!e.s) continue;
    const std::uint64_t id = e.s->id;
    if (id < last) all = false;
    last = std::max(last, id);
    if (!(e.at < frame)) continue;
    if (id < lastDue) return false;
    lastDue = id;
  }
  if (all) {
    nextFrameOrdered_ = true;
    nextFrameLastId_ = last;
  }
  return true;
}

// How far ahead the walk fetches states (for writing: the resumption stores into each). The
// frames are not fetched ahead: their address lies in the state, and loading it early cost
// more than the fetch saved.
constexpr std::size_t kStateAhead = 16;

bool RoutineScheduler::ResumeNextFrameInPlace(double frame) {
  if (!nextFrameOrdered_ && !NextFrameInStartOrder(frame)) return false;
  WaitList& w = lists_[kNextFrame];
  const std::size_t n = w.items.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kStateAhead < n) __builtin_prefetch(w.items[i + kStateAhead].s, 1);
    const Waiting& e = w.items[i];  // re-read each time: resuming appends to the list
    RoutineState* s = e.s;
    if (!s || !(e.at < frame)) continue;
    // Listed while it runs: stopping it clears its entry.
    s->running = true;
    s->kind = RoutineState::Kind::None;
    s->current.resume();
    s->running = false;
    // Waiting for the next frame again (so not finished) and not stopped: it keeps its place,
    // and its entry as it is: the frame noted there is earlier than this one, so it is due
    // next frame just the same (this phase runs once a frame).
    if (s->kind == RoutineState::Kind::NextFrame && !s->dead) [[likely]]
      continue;
    AfterResume(*s);
  }
  return true;
}

void RoutineScheduler::ResumeEndOfFrame() {
  RunPhase([this] { Gather(kEndOfFrame, [](const Waiting&) { return true; }); }, {kEndOfFrame});
}

void RoutineScheduler::Clear() {
  // Frames may run destructors that stop other routines: take everything first.
  auto states = std::move(states_);
  states_.clear();
  for (WaitList& w : lists_) w = WaitList{};
  nextFrameOrdered_ = true;
  nextFrameLastId_ = 0;
  due_.clear();
  dead_.clear();
  for (auto& [id, s] : states)
    if (!s->dead) {
      s->dead = true;
      --s->owner->routineCount_;
      s->owner->routineHead_ = nullptr;
    }
  states.clear();
}

}  // namespace engine
