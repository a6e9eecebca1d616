// Engine.Log: the engine log's three levels.

#include "engine/Log.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {

void RegisterEngineLog(Binder& b) {
  using engine::Log;
  b.BeginClass<Log>("Log")
      .Static("Info", &Log::Info)
      .Static("Warning", &Log::Warning)
      .Static("Error", &Log::Error);
}

}  // namespace script
