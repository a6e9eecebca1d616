// Tebrix_ActionManager (scripts see ActionManager): New, the shared `inst`, every operation.

#include "effects/ActionManager.h"
#include "engine/Node.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {

void Tebrix_Tebrix_ActionManagerWrap::Register(script::Binder& b) {
  using A = ActionManager;
  b.BeginClass<ActionManager>("Tebrix_ActionManager")
      .Ctor<>()
      .StaticProperty("inst", &A::inst, &A::SetInst)
      .Method("MoveTo", &A::MoveTo)
      .Method("ScaleTo", &A::ScaleTo)
      .Method("RotateTo", &A::RotateTo)
      .Method("FadeTo", &A::FadeTo)
      .Method("Pause", &A::Pause)
      .Method("UIFadeOut", &A::UIFadeOut)
      .Method("SetAlpha", &A::SetAlpha)
      .Method("SetBtnEnable", &A::SetBtnEnable)
      .Method("SetBtnCompEnable", &A::SetBtnCompEnable)
      .Method("GetBattery", &A::GetBattery)
      .Method("PlayShakeEff", &A::PlayShakeEff);
}

}  // namespace hostcore
