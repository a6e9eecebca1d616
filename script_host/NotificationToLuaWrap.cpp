// Tebrix_NotificationToLua: New, every slot as a static variable (read gives the held callback
// or nil; assignment takes a script function, a callback object of the slot's type or nil),
// and the constructors of its 25 nested callback types.

#include "script_delegates/DelegateFactory.h"
#include "script_host/NotificationToLua.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "startup/BindingHelpers.h"

namespace hostcore {
namespace {

template <auto* Slot>
std::remove_pointer_t<decltype(Slot)> Get() {
  return *Slot;
}
template <auto* Slot>
void Set(std::remove_pointer_t<decltype(Slot)> value) {
  *Slot = std::move(value);
}

}  // namespace

#define HALL_SLOT(Name) .StaticProperty(#Name, &Get<&NotificationToLua::Name>, &Set<&NotificationToLua::Name>)

void Tebrix_Tebrix_NotificationToLuaWrap::Register(script::Binder& b) {
  b.BeginClass<NotificationToLua>("Tebrix_NotificationToLua")
      .RawStatic("New", &NewInstance<NotificationToLua>)
      HALL_SLOT(OnSupportScreenRotate)
      HALL_SLOT(OnAdaptScreenListener)
      HALL_SLOT(OnPhoneLocationResponseResult)
      HALL_SLOT(OnBaiduLocationResponseResult)
      HALL_SLOT(OnBaiduCDTansformResponseResult)
      HALL_SLOT(OnBaiduDistanceResponseResult)
      HALL_SLOT(OnIOSPurchesResult)
      HALL_SLOT(OnIOSPurchesFailed)
      HALL_SLOT(OnPause)
      HALL_SLOT(OnResume)
      HALL_SLOT(OnMenuBack)
      HALL_SLOT(OnPickPhotoBack)
      HALL_SLOT(OnPickPhotoBytesBack)
      HALL_SLOT(OnPickIOSPhotoBack)
      HALL_SLOT(OnCloudMessageReceived)
      HALL_SLOT(OnUrlOpenApplicationCallback)
      HALL_SLOT(OnSocketMessage)
      HALL_SLOT(OnGetDisScreenShotBack)
      HALL_SLOT(OnClickFloatActionButton)
      HALL_SLOT(OnAppRateCallBack)
      HALL_SLOT(OnOperationUnreadChangedCallback)
      HALL_SLOT(OnGooglePlayPayCallback)
      HALL_SLOT(OnGooglePlayConsumeCallback)
      HALL_SLOT(OnFirebaseMsgReceived)
      HALL_SLOT(OnKeyboardBecameVisible)
      HALL_SLOT(OnKeyboardBecameHidden);
  // The nested types' constructors live in the class table too (the registry adds them again).
  b.BeginModule("Tebrix_NotificationToLua");
  script::DelegateFactory::RegisterConstructors(b);
  b.EndModule();
}

#undef HALL_SLOT

}  // namespace hostcore
