#include "platform/android/Client.h"

#include <stdexcept>

#include "engine/Application.h"
#include "engine/Log.h"
#include "platform/android/AndroidSDKManager.h"
#include "startup/Util.h"

namespace hostcore {

namespace {
AndroidSDKManager& Bridge(const char* function) {
  AndroidSDKManager* bridge = AndroidSDKManager::instance();
  if (!bridge) throw std::logic_error(std::string("Client.") + function + ": no AndroidSDKManager");
  return *bridge;
}
}  // namespace

void Client::Init() {
  if (AndroidSDKManager* bridge = AndroidSDKManager::instance()) {
    bridge->Init();
    return;
  }
  engine::Log::Warning("Client.Init: no AndroidSDKManager in the scene");
}

std::string Client::GetDeviceId() { return Bridge("GetDeviceId").GetDeviceId(); }
std::string Client::GetUUID() { return Bridge("GetUUID").GetUUID(); }
std::string Client::GetSDCardPath() { return Bridge("GetSDCardPath").GetSDCardPath(); }
std::string Client::GetDeviceInfo() { return Bridge("GetDeviceInfo").GetDeviceInfo(); }
std::string Client::GetMACAddress() { return Bridge("GetMACAddress").GetMACAddress(); }
std::string Client::GetNetworkType() { return Bridge("GetNetworkType").GetNetworkType(); }
std::string Client::GetDeviceLanguage() { return Bridge("GetDeviceLanguage").GetDeviceLanguage(); }
std::string Client::GetAbsolutePath() { return Bridge("GetAbsolutePath").GetAbsolutePath(); }
std::string Client::GetGAID() { return Bridge("GetGAID").GetGAID(); }
int Client::GetAndroidSDKInt() { return Bridge("GetAndroidSDKInt").GetAndroidSDKInt(); }
std::string Client::GenVelorID() { return Bridge("GenVelorID").GenVelorID(); }
std::string Client::GetBrowserParams() { return Bridge("GetBrowserParams").GetBrowserParams(); }

bool Client::CheckNotificationPermission() {
  return Bridge("CheckNotificationPermission").CheckNotificationPermission();
}
bool Client::CheckPhoneStatePermission() { return Bridge("CheckPhoneStatePermission").CheckPhoneStatePermission(); }
bool Client::CheckStoragePermission() { return Bridge("CheckStoragePermission").CheckStoragePermission(); }
bool Client::ShouldShowNotificationPermissionRationale() {
  return Bridge("ShouldShowNotificationPermissionRationale").ShouldShowNotificationPermissionRationale();
}
bool Client::ShouldShowPhoneStatePermissionRationale() {
  return Bridge("ShouldShowPhoneStatePermissionRationale").ShouldShowPhoneStatePermissionRationale();
}
bool Client::ShouldShowStoragePermissionRationale() {
  return Bridge("ShouldShowStoragePermissionRationale").ShouldShowStoragePermissionRationale();
}
bool Client::ShouldShowPermissionRationaleWithPermission(const std::string& permission) {
  return Bridge("ShouldShowPermissionRationaleWithPermission").ShouldShowPermissionRationaleWithPermission(permission);
}
void Client::RequestNotificationPermissionOnly() {
  Bridge("RequestNotificationPermissionOnly").RequestNotificationPermissionOnly();
}
void Client::RequestPhoneStatePermissionOnly() {
  Bridge("RequestPhoneStatePermissionOnly").RequestPhoneStatePermissionOnly();
}
void Client::RequestStoragePermissionOnly() { Bridge("RequestStoragePermissionOnly").RequestStoragePermissionOnly(); }
void Client::OpenNotificationSettings() { Bridge("OpenNotificationSettings").OpenNotificationSettings(); }
void Client::OpenAppDetailsSettings() { Bridge("OpenAppDetailsSettings").OpenAppDetailsSettings(); }

int Client::CheckHasInstallAPK(const std::string& strPackageName) {
  return Bridge("CheckHasInstallAPK").CheckHasInstallAPK(strPackageName);
}
bool Client::JudgeHaveApp(const std::string& appKey) { return Bridge("JudgeHaveApp").JudgeHaveApp(appKey); }
void Client::LauchApp(const std::string& packageName, const std::string& className) {
  Bridge("LauchApp").LauchApp(packageName, className);
}
void Client::LaunchApp(const std::string& packageName, const std::string& className) {
  Bridge("LaunchApp").LaunchApp(packageName, className);
}
void Client::InstallAPK(const std::string& filename) { Bridge("InstallAPK").InstallAPK(filename); }
void Client::OpenPhotoAlbum() {
  Util::Log("OpenPhotoAlbum~!!!!!");
  Bridge("OpenPhotoAlbum").OpenPhotoAlbum();
}
void Client::GotoAPPStore(const std::string& marketUrl) {
  Util::Log("GotoAPPStore~!!!!!");
  Bridge("GotoAPPStore").GotoAPPStore(marketUrl);
}
void Client::ClearBrowserParams() { Bridge("ClearBrowserParams").ClearBrowserParams(); }
void Client::OpenFacebook(const std::string& pageId) { Bridge("OpenFacebook").OpenFacebook(pageId); }
void Client::OpenURL(const std::string& url) { engine::Application::OpenURL(url); }
bool Client::SaveToPhotoAlbum(const std::vector<std::uint8_t>& image) {
  return Bridge("SaveToPhotoAlbum").SaveToPhotoAlbum(image);
}
void Client::ShowToast(const std::string& msg) { Bridge("ShowToast").ShowToast(msg); }
void Client::SetFloatActionButtonState(int state) { Bridge("SetFloatActionButtonState").SetFloatActionButtonState(state); }
void Client::SetFloatBtnState(const std::vector<std::string>& state) { Bridge("SetFloatBtnState").SetFloatBtnState(state); }
void Client::ShowAppRate(bool) { Bridge("ShowAppRate").RequestGoogleReviewManager(); }

}  // namespace hostcore
