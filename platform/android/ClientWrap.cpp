// Client (global table): New and every function of the facade.

#include "platform/android/Client.h"
#include "script_host/WrapRegistry.h"
#include "startup/BindingHelpers.h"

namespace hostcore {

void Tebrix_ClientWrap::Register(script::Binder& b) {
  using C = Client;
  b.BeginClass<Client>("Client")
      .RawStatic("New", &NewInstance<Client>)
      .Static("Init", &C::Init)
      .Static("GetDeviceId", &C::GetDeviceId)
      .Static("GetUUID", &C::GetUUID)
      .Static("GetSDCardPath", &C::GetSDCardPath)
      .Static("GetDeviceInfo", &C::GetDeviceInfo)
      .Static("GetMACAddress", &C::GetMACAddress)
      .Static("GetNetworkType", &C::GetNetworkType)
      .Static("GetDeviceLanguage", &C::GetDeviceLanguage)
      .Static("GetAbsolutePath", &C::GetAbsolutePath)
      .Static("GetGAID", &C::GetGAID)
      .Static("GetAndroidSDKInt", &C::GetAndroidSDKInt)
      .Static("GenVelorID", &C::GenVelorID)
      .Static("GetBrowserParams", &C::GetBrowserParams)
      .Static("GetAppVersion", &C::GetAppVersion)
      .Static("CheckNotificationPermission", &C::CheckNotificationPermission)
      .Static("CheckPhoneStatePermission", &C::CheckPhoneStatePermission)
      .Static("CheckStoragePermission", &C::CheckStoragePermission)
      .Static("ShouldShowNotificationPermissionRationale", &C::ShouldShowNotificationPermissionRationale)
      .Static("ShouldShowPhoneStatePermissionRationale", &C::ShouldShowPhoneStatePermissionRationale)
      .Static("ShouldShowStoragePermissionRationale", &C::ShouldShowStoragePermissionRationale)
      .Static("ShouldShowPermissionRationaleWithPermission", &C::ShouldShowPermissionRationaleWithPermission)
      .Static("RequestNotificationPermissionOnly", &C::RequestNotificationPermissionOnly)
      .Static("RequestPhoneStatePermissionOnly", &C::RequestPhoneStatePermissionOnly)
      .Static("RequestStoragePermissionOnly", &C::RequestStoragePermissionOnly)
      .Static("OpenNotificationSettings", &C::OpenNotificationSettings)
      .Static("OpenAppDetailsSettings", &C::OpenAppDetailsSettings)
      .Static("CheckHasInstallAPK", &C::CheckHasInstallAPK)
      .Static("JudgeHaveApp", &C::JudgeHaveApp)
      .Static("LauchApp", &C::LauchApp)
      .Static("LaunchApp", &C::LaunchApp)
      .Static("InstallAPK", &C::InstallAPK)
      .Static("OpenPhotoAlbum", &C::OpenPhotoAlbum)
      .Static("GotoAPPStore", &C::GotoAPPStore)
      .Static("ClearBrowserParams", &C::ClearBrowserParams)
      .Static("OpenFacebook", &C::OpenFacebook)
      .Static("OpenURL", &C::OpenURL)
      .Static("SaveToPhotoAlbum", &C::SaveToPhotoAlbum)
      .Static("ShowToast", &C::ShowToast)
      .Static("SetFloatActionButtonState", &C::SetFloatActionButtonState)
      .Static("SetFloatBtnState", &C::SetFloatBtnState)
      .Static("ShowAppRate", &C::ShowAppRate);
}

}  // namespace hostcore
