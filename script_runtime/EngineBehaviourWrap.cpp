// Engine.Behaviour: components with an enabled switch.

#include "engine/Behaviour.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {

// The enabled switch can be written, while isActiveAndEnabled is read-only. Animator and
// AudioSource name this class as their base, so it must be registered before them.
void RegisterEngineBehaviour(Binder& b) {
  b.BeginClass<engine::Behaviour, engine::Component>("Behaviour")
      .Property("enabled", &engine::Behaviour::enabled, &engine::Behaviour::SetEnabled)
      .Getter("isActiveAndEnabled", &engine::Behaviour::isActiveAndEnabled);
}

}  // namespace script
