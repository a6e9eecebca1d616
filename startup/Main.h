#pragma once
// HostCore.Main: the persistent main component. On creation it starts the log file and the
// HTTP client; on its first frame it starts the platform bridge and the game manager; each
// frame it drains the message center, turns the back key into a script event and starts
// the routines and runs the actions queued under SyncRoot(). Every frame-stepped routine of
// the host runs on Inst(). The calls into later parts go through MainHooks.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "startup/CoroutineCommand.h"

namespace hostcore {

class Main : public engine::Behaviour {
 public:
  // The one instance, from the creation of its node; null before. Main thread only.
  static Main* Inst();
  static inline engine::Vector3 Scale{1, 1, 1};  // nothing reads it

  // Guards the queues. Re-entrant, so an action run by the drain may queue more work.
  static std::recursive_mutex& SyncRoot();

  // Runs `action` `seconds` of scaled time after the next drain has started its wait.
  // Safe to call from any thread.
  static void DelayRun(float seconds, std::function<void()> action);
  // Runs `action` in the next drain. Safe to call from any thread.
  static void PendingAction(std::function<void()> action);
  // Entries waiting in both queues. Safe to call from any thread.
  static std::size_t PendingCount();

  // Keeps a line logged before the log file exists (the settings are read before the first
  // scene) so that the file, once Main opens it, holds it after its header too. Lines past
  // the first 100 are dropped. Safe to call from any thread.
  static void KeepForLogFile(std::string line);

  // Waits `seconds` of scaled game time once and ends.
  static engine::Routine WaitSeconds(float seconds);
  // Runs the command's routine to its end, then its OnComplete. An exception from either is
  // logged through Util::LogException; after a failed routine OnComplete does not run.
  static engine::Routine RunCoroutineInfo(CoroutineCommand command);

  // Adds a component to the node of Inst(). Main thread only.
  template <class T, class... Args>
  static T* AddComponent(Args&&... args) {
    return Inst()->node()->AddComponent<T>(std::forward<Args>(args)...);
  }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  void Drain();
  static void StartLogCapture();
};

}  // namespace hostcore
