#pragma once
// Wait and yield for Lua coroutines: a waiting coroutine is anchored here and resumed from an
// engine routine on the host behaviour (Main.Inst). Also the `__hall_native` functions the
// runtime's Lua library calls. Main thread only.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "script_runtime/LuaRef.h"

struct lua_State;

namespace script {

class LuaState;

class ScriptRoutines {
 public:
  explicit ScriptRoutines(LuaState& state) : state_(state) {}
  ~ScriptRoutines();

  // The behaviour whose routines resume waiting coroutines; null stops new waits.
  void SetHost(engine::Behaviour* host) { host_ = host; }
  engine::Behaviour* host() const { return host_.get(); }
  // Coroutines now anchored while they wait.
  std::size_t waiting() const { return waiting_.size(); }
  // Drops the anchors of waits whose engine routine ended without resuming them (the host
  // behaviour was disabled or destroyed). The state's Collect runs it.
  void Prune();

  // Fills `__hall_native` in the state (before the Lua library loads).
  static void Install(lua_State* L);

  struct Entry;

 private:
  static int Wait(lua_State* L);
  static int Resume(lua_State* L);
  static int Stop(lua_State* L);
  // Resumes a coroutine with the `nargs` values on its top; logs an error with its traceback.
  static void ResumeThread(lua_State* co, int nargs);
  void Wake(const std::shared_ptr<Entry>& e);

  LuaState& state_;
  engine::Handle<engine::Behaviour> host_;
  std::unordered_map<const void*, std::shared_ptr<Entry>> waiting_;  // by coroutine identity
};

}  // namespace script
