#include "script_runtime/EngineBindings.h"

#include "script_runtime/Binder.h"

namespace script {

void BindEngine(LuaState& state) {
  Binder b(state);
  b.BeginModule("");
  b.BeginModule("Engine");
  RegisterEngineObject(b);
  RegisterEngineComponent(b);
  RegisterEngineBehaviour(b);
  RegisterEngineTransform(b);
  RegisterEngineNode(b);
  RegisterEngineTime(b);
  RegisterEngineApplication(b);
  RegisterEngineInput(b);
  RegisterEngineScreen(b);
  RegisterEngineLog(b);
  RegisterEnginePrefs(b);
  RegisterEngineAsyncOperation(b);
  RegisterEngineEnumerator(b);
  RegisterEngineTexture2D(b);
  b.EndModule();
  b.EndModule();
  b.Finish();
}

}  // namespace script
