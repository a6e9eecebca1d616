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

void RoutineState::Suspend(std::coroutine_handle<> h, const AnyWait& wait) {
  current = h;
  op.reset();
  std::visit(
      [this](const auto& w) {
        using W = std::decay_t<decltype(w)>;
        if constexpr (std::is_same_v<W, NextFrame>) {
          kind = Kind::NextFrame;
          frame = Time::frameCount();
        } else if constexpr (std::is_same_v<W, EndOfFrame>) {
          kind = Kind::EndOfFrame;
        } else if constexpr (std::is_same_v<W, WaitSeconds>) {
          kind = Kind::Seconds;
          until = Time::timeAsDouble() + w.seconds;
        } else if constexpr (std::is_same_v<W, WaitRealtime>) {
          kind = Kind::Realtime;
          until = Time::realtimeAsDouble() + w.seconds;
        } else if constexpr (std::is_same_v<W, WaitFixed>) {
          kind = Kind::Fixed;
        } else {
          kind = Kind::Async;
          op = w;
        }
      },
      wait.what);
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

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
  // Listed before it runs, so it can be stopped from inside its own first stretch.
  states_.push_back(std::move(state));
  ++iterating_;
  Resume(s);
  --iterating_;
  std::uint64_t id = s.dead ? 0 : s.id;
  if (iterating_ == 0) Compact();
  return id;
}

void RoutineScheduler::Resume(RoutineState& s) {
  s.running = true;
  s.kind = RoutineState::Kind::None;
  s.current.resume();
  s.running = false;
  if (!s.dead && s.root.done()) {
    if (auto err = s.root.handle_.promise().error) LogRoutineError(err);
    Kill(s);
  } else if (s.dead) {
    s.root = Routine{};  // stopped while it ran: free the frames now that it is suspended
  }
}

void RoutineScheduler::Kill(RoutineState& s) {
  if (s.dead) return;
  s.dead = true;
  --s.owner->routineCount_;
  s.op.reset();
  if (!s.running) s.root = Routine{};
}

void RoutineScheduler::Stop(std::uint64_t id) {
  for (auto& s : states_)
    if (s->id == id) {
      Kill(*s);
      break;
    }
  if (iterating_ == 0) Compact();
}

void RoutineScheduler::StopAll(Behaviour* owner) {
  if (owner->routineCount_ == 0) return;
  for (auto& s : states_)
    if (s->owner == owner) Kill(*s);
  if (iterating_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
  return id != 0 && std::any_of(states_.begin(), states_.end(), [id](const auto& s) { return s->id == id && !s->dead; });
}

template <class Ready>
void RoutineScheduler::ResumeWhere(Ready ready) {
  ++iterating_;
  // Each routine is visited once per phase: one that suspends again waits for the next.
  const std::size_t n = states_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineState& s = *states_[i];
    if (!s.dead && !s.running && ready(s)) Resume(s);
  }
  --iterating_;
  if (iterating_ == 0) Compact();
}

void RoutineScheduler::ResumeFixed() {
  ResumeWhere([](const RoutineState& s) { return s.kind == RoutineState::Kind::Fixed; });
}

void RoutineScheduler::ResumeAfterUpdate() {
  const std::int64_t frame = Time::frameCount();
  const double now = Time::timeAsDouble() + Time::kSlack;
  const double real = Time::realtimeAsDouble() + Time::kSlack;
  ResumeWhere([&](const RoutineState& s) {
    switch (s.kind) {
      case RoutineState::Kind::NextFrame: return s.frame < frame;
      case RoutineState::Kind::Seconds: return s.until <= now;
      case RoutineState::Kind::Realtime: return s.until <= real;
      case RoutineState::Kind::Async: return !s.op || s.op->isDone();
      default: return false;
    }
  });
}

void RoutineScheduler::ResumeEndOfFrame() {
  ResumeWhere([](const RoutineState& s) { return s.kind == RoutineState::Kind::EndOfFrame; });
}

void RoutineScheduler::Compact() {
  std::erase_if(states_, [](const auto& s) { return s->dead && !s->running; });
}

void RoutineScheduler::Clear() {
  // Frames may run destructors that stop other routines: take the list first.
  auto states = std::move(states_);
  states_.clear();
  for (auto& s : states)
    if (!s->dead) --s->owner->routineCount_;
  states.clear();
}

}  // namespace engine
