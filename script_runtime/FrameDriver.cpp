#include "script_runtime/FrameDriver.h"

#include "engine/Log.h"
#include "script_runtime/LuaState.h"
#include "script_runtime/ScriptError.h"

namespace script {

void FrameDriver::Bind(LuaState* state) {
  state_ = state;
  if (!state) {
    update_ = lateUpdate_ = fixedUpdate_ = LuaFunction();
    return;
  }
  update_ = state->GetFunction("Frame._Update");
  lateUpdate_ = state->GetFunction("Frame._LateUpdate");
  fixedUpdate_ = state->GetFunction("Frame._FixedUpdate");
}

void FrameDriver::Run(const LuaFunction& fn) {
  if (fn.IsNone()) return;
  try {
    fn.Call();
  } catch (const ScriptError& e) {
    engine::Log::Error(e.what());
  }
}

void FrameDriver::Update() {
  if (state_ && state_->IsOpen()) Run(update_);
}

void FrameDriver::LateUpdate() {
  if (!state_ || !state_->IsOpen()) return;
  Run(lateUpdate_);
  state_->Collect();
  state_->StepGC(kGcStepKb);
}

void FrameDriver::FixedUpdate() {
  if (state_ && state_->IsOpen()) Run(fixedUpdate_);
}

void FrameDriver::OnDestroy() { Bind(nullptr); }

}  // namespace script
