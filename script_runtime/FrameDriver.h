#pragma once
// The per-frame script driver: a behaviour that runs the scripts' update, late-update and
// fixed-update lists (Frame.* in the runtime's Lua library), then releases deferred references
// and runs a small incremental GC step. Main thread only.

#include "engine/Behaviour.h"
#include "script_runtime/LuaFunction.h"

namespace script {

class LuaState;

class FrameDriver : public engine::Behaviour {
 public:
  // Kilobytes of incremental GC work per frame.
  static constexpr int kGcStepKb = 16;

  // Binds the driver to a state (not owned; it must outlive the driver or be unbound first).
  void Bind(LuaState* state);
  LuaState* state() const { return state_; }

  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  static void Run(const LuaFunction& fn);

  LuaState* state_ = nullptr;
  LuaFunction update_;
  LuaFunction lateUpdate_;
  LuaFunction fixedUpdate_;
};

}  // namespace script
