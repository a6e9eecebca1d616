/*
 * Checks requests made on a behaviour and passes them to the current Kernel, which runs the
 * routines and invokes. Starting one needs a behaviour that can run, or a warning is logged and
 * the id is 0; stopping and cancelling have no such condition.
 */
#include "engine/Behaviour.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/Kernel.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Routines and invokes start only on a behaviour that can run; a refusal says which.
bool CanRunOrWarn(const Behaviour* b, std::string_view refusal) {
  if (Kernel::CanRun(b)) return true;
  const Node* n = b->node();
  Log::Warning(std::string(refusal) + ": the behaviour on '" + (n ? n->name() : std::string("?")) +
               "' is not active and enabled");
  return false;
}

}  // namespace

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is already changed when Refresh runs; a behaviour without a node or already destroyed
  // only stores it.
  if (node() && !isDestroyed()) Kernel::Current().Refresh(this);
}

RoutineId Behaviour::StartRoutine(Routine routine) {
  if (!CanRunOrWarn(this, "Routine not started")) return 0;
  return Kernel::Current().routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId id) {
  // With no live routine on this behaviour the scheduler isn't asked at all.
  if (id != 0 && routineCount_ > 0) Kernel::Current().routines().Stop(id);
}

void Behaviour::StopAllRoutines() {
  if (routineCount_ > 0) Kernel::Current().routines().StopAll(this);
}

bool Behaviour::IsRoutineRunning(RoutineId id) const {
  return routineCount_ > 0 && Kernel::Current().routines().IsRunning(id);
}

InvokeId Behaviour::Invoke(std::function<void()> fn, float delaySeconds) {
  if (!fn) return 0;
  if (!CanRunOrWarn(this, "Invoke ignored")) return 0;
  // Period 0 marks a call that doesn't repeat; InvokeRepeating never passes 0.
  return Kernel::Current().AddInvoke(this, std::move(fn), delaySeconds, 0);
}

InvokeId Behaviour::InvokeRepeating(std::function<void()> fn, float delaySeconds, float periodSeconds) {
  if (!fn) return 0;
  // Written as a negation so that NaN is refused too.
  if (!(periodSeconds > 0)) {
    Log::Error("InvokeRepeating: the period must be positive");
    return 0;
  }
  if (!CanRunOrWarn(this, "InvokeRepeating ignored")) return 0;
  // A period too small to move the due time would repeat within one frame for ever.
  return Kernel::Current().AddInvoke(this, std::move(fn), delaySeconds, std::max(periodSeconds, kMinRepeatPeriod));
}

void Behaviour::CancelInvoke(InvokeId id) {
  if (id != 0) Kernel::Current().CancelInvoke(this, id);
}

void Behaviour::CancelInvoke() { Kernel::Current().CancelInvokes(this); }

}  // namespace engine
