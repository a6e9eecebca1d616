#include "engine/FrameTasks.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {
namespace {

struct Task {
  std::int64_t afterFrame;  // runs at the first rebuild phase of a frame above this
  std::function<void()> fn;
};

struct State {
  std::vector<Task> tasks;
  // The hook's function owns `installed`; when the engine drops its hooks (reset, new
  // engine), the token dies and the next post installs the hook again.
  std::weak_ptr<int> installed;
  std::int64_t lastRebuildFrame = -1;
};

State& S() {
  static State s;
  return s;
}

void RunDue() {
  State& s = S();
  s.lastRebuildFrame = Time::frameCount();
  std::vector<Task> due;
  std::vector<Task> keep;
  for (auto& t : s.tasks) (t.afterFrame < s.lastRebuildFrame ? due : keep).push_back(std::move(t));
  s.tasks = std::move(keep);
  // A task may post more tasks; they land in s.tasks for a later phase. One that throws
  // must not take the others down with it: their operations would never complete.
  for (auto& t : due) {
    try {
      t.fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in a rebuild hook: ") + e.what());
    }
  }
}

void EnsureHook() {
  State& s = S();
  if (!s.installed.expired()) return;
  auto token = std::make_shared<int>(0);
  s.installed = token;
  s.tasks.clear();  // tasks of an engine that is gone must not run on the new one
  // Before the first frame we are surely between frames; later we cannot tell, and take
  // the rebuild phase of the current frame as still ahead.
  s.lastRebuildFrame = Time::frameCount() == 0 ? 0 : -1;
  Engine::Current().AddRebuildHook([token] { RunDue(); });
}

}  // namespace

void FrameTasks::PostLater(std::function<void()> fn) {
  EnsureHook();
  S().tasks.push_back(Task{Time::frameCount(), std::move(fn)});
}

void FrameTasks::PostBeforeNextFrame(std::function<void()> fn) {
  EnsureHook();
  State& s = S();
  if (s.lastRebuildFrame == Time::frameCount()) {
    fn();
    return;
  }
  s.tasks.push_back(Task{Time::frameCount() - 1, std::move(fn)});
}

void FrameTasks::Install() {
  if (Engine::HasCurrent()) EnsureHook();
}

}  // namespace engine
