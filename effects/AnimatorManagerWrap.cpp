// Tebrix_AnimatorManager (scripts see AnimatorManager): New, the shared `inst`, the ten
// operations.

#include "effects/AnimatorManager.h"
#include "engine/Node.h"
#include "engine/Transform.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {

// Each script name is a plain string tied to a member pointer. Renaming a C++ member stops
// compilation here, while changing a string compiles and only shows when a script uses the old
// name.
void Tebrix_Tebrix_AnimatorManagerWrap::Register(script::Binder& b) {
  using A = AnimatorManager;
  // inst is bound with a getter and a setter, so scripts can replace the shared manager as well as
  // read it.
  b.BeginClass<AnimatorManager>("Tebrix_AnimatorManager")
      .Ctor<>()
      .StaticProperty("inst", &A::inst, &A::SetInst)
      .Method("LoadEffect", &A::LoadEffect)
      .Method("PlayEffect", &A::PlayEffect)
      .Method("DDZPlayEffect", &A::DDZPlayEffect)
      .Method("PlayEffectKeepAlive", &A::PlayEffectKeepAlive)
      .Method("IsEffectActive", &A::IsEffectActive)
      .Method("LoadAnimator", &A::LoadAnimator)
      .Method("PlayAnimator", &A::PlayAnimator)
      .Method("PlayAnimator_Complete", &A::PlayAnimator_Complete)
      .Method("AnimatorIsComplete", &A::AnimatorIsComplete)
      .Method("StopAnimator", &A::StopAnimator);
}

}  // namespace hostcore
