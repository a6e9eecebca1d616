// Engine.AsyncOperation and Engine.Enumerator: what Routine.Await waits for; Engine.Texture2D.

#include "engine/AsyncOperation.h"
#include "engine/Enumerator.h"
#include "engine/Texture2D.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {

void RegisterEngineAsyncOperation(Binder& b) {
  using engine::AsyncOperation;
  b.BeginClass<AsyncOperation>("AsyncOperation")
      .Getter("isDone", &AsyncOperation::isDone)
      .Getter("progress", &AsyncOperation::progress)
      .Property("priority", &AsyncOperation::priority, &AsyncOperation::SetPriority);
}

}  // namespace script

namespace script {

void RegisterEngineEnumerator(Binder& b) {
  b.BeginClass<engine::Enumerator>("Enumerator")
      .Method("MoveNext", &engine::Enumerator::MoveNext)
      .Method("Reset", &engine::Enumerator::Reset);
}

void RegisterEngineTexture2D(Binder& b) {
  b.BeginClass<engine::Texture2D, engine::Object>("Texture2D")
      .Getter("width", &engine::Texture2D::width)
      .Getter("height", &engine::Texture2D::height);
}

}  // namespace script
