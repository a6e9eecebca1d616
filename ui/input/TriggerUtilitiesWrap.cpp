// TouchTriggerUtility and CollisionTriggerUtility: Get, the touch handlers and the slots (a
// script function, a callback object of the slot's type, or nil). Their VoidDelegate
// constructors come with the registry's constructor rows of their modules.

#include "script_delegates/DelegateFactory.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "ui/input/TriggerUtilities.h"

namespace hostcore {

void Tebrix_TouchTriggerUtilityWrap::Register(script::Binder& b) {
  using hostui::TouchTriggerUtility;
  b.BeginClass<TouchTriggerUtility, engine::Behaviour>("TouchTriggerUtility")
      .Static("Get", &TouchTriggerUtility::Get)
      .Method("OnPointerClick", &TouchTriggerUtility::OnPointerClick)
      .Method("OnDrag", &TouchTriggerUtility::OnDrag)
      .Method("OnPointerDown", &TouchTriggerUtility::OnPointerDown)
      .Method("OnPointerUp", &TouchTriggerUtility::OnPointerUp)
      .Method("OnPointerEnter", &TouchTriggerUtility::OnPointerEnter)
      .Method("OnPointerExit", &TouchTriggerUtility::OnPointerExit)
      .Field("onClick", &TouchTriggerUtility::onClick)
      .Field("onDown", &TouchTriggerUtility::onDown)
      .Field("onUp", &TouchTriggerUtility::onUp)
      .Field("onEnter", &TouchTriggerUtility::onEnter)
      .Field("onExit", &TouchTriggerUtility::onExit)
      .Field("onDrag", &TouchTriggerUtility::onDrag);
}

void Tebrix_CollisionTriggerUtilityWrap::Register(script::Binder& b) {
  using hostui::CollisionTriggerUtility;
  b.BeginClass<CollisionTriggerUtility, engine::Behaviour>("CollisionTriggerUtility")
      .Static("Get", &CollisionTriggerUtility::Get)
      .Field("onTriggerEnter2D", &CollisionTriggerUtility::onTriggerEnter2D)
      .Field("onTriggerExit2D", &CollisionTriggerUtility::onTriggerExit2D)
      .Field("onTriggerStay2D", &CollisionTriggerUtility::onTriggerStay2D)
      .Field("onCollisionEnter2D", &CollisionTriggerUtility::onCollisionEnter2D)
      .Field("onCollisionExit2D", &CollisionTriggerUtility::onCollisionExit2D)
      .Field("onCollisionStay2D", &CollisionTriggerUtility::onCollisionStay2D)
      .Field("onTriggerEnter", &CollisionTriggerUtility::onTriggerEnter)
      .Field("onTriggerExit", &CollisionTriggerUtility::onTriggerExit)
      .Field("onTriggerStay", &CollisionTriggerUtility::onTriggerStay)
      .Field("onCollisionEnter", &CollisionTriggerUtility::onCollisionEnter)
      .Field("onCollisionExit", &CollisionTriggerUtility::onCollisionExit)
      .Field("onCollisionStay", &CollisionTriggerUtility::onCollisionStay);
}

}  // namespace hostcore
