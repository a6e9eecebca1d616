// Engine.AsyncOperation and Engine.Enumerator: what Routine.Await waits for.

#include "engine/AsyncOperation.h"
#include "engine/Enumerator.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {

// Scripts can poll isDone and progress but not set them; priority is the one writable member.
void RegisterEngineAsyncOperation(Binder& b) {
  using engine::AsyncOperation;
  b.BeginClass<AsyncOperation>("AsyncOperation")
      .Getter("isDone", &AsyncOperation::isDone)
      .Getter("progress", &AsyncOperation::progress)
      .Property("priority", &AsyncOperation::priority, &AsyncOperation::SetPriority);
}

}  // namespace script

namespace script {

// Offers stepping and Reset, with no getter for a current value and no New for scripts to create
// one.
void RegisterEngineEnumerator(Binder& b) {
  b.BeginClass<engine::Enumerator>("Enumerator")
      .Method("MoveNext", &engine::Enumerator::MoveNext)
      .Method("Reset", &engine::Enumerator::Reset);
}

}  // namespace script
