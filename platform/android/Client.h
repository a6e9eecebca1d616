#pragma once
// Client: the script-facing front of the Android bridge. Each function forwards its
// arguments unchanged to the AndroidSDKManager operation of the same name, read from the
// bridge's instance at the call, and hands the result back unchanged. Without a bridge a call
// fails with std::logic_error naming the function. OpenURL and GetAppVersion need no bridge.
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace hostcore {

class Client {
 public:
  // Instances carry no state; scripts may still make one (New).
  Client() = default;

  // Initialises the Android bridge. Never throws: without a bridge it warns.
  static void Init();

  static std::string GetDeviceId();
  static std::string GetUUID();
  static std::string GetSDCardPath();
  static std::string GetDeviceInfo();
  static std::string GetMACAddress();
  static std::string GetNetworkType();
  static std::string GetDeviceLanguage();
  static std::string GetAbsolutePath();
  static std::string GetGAID();
  static int GetAndroidSDKInt();
  static std::string GenVelorID();
  static std::string GetBrowserParams();
  static std::string GetAppVersion() { return std::string(); }

  static bool CheckNotificationPermission();
  static bool CheckPhoneStatePermission();
  static bool CheckStoragePermission();
  static bool ShouldShowNotificationPermissionRationale();
  static bool ShouldShowPhoneStatePermissionRationale();
  static bool ShouldShowStoragePermissionRationale();
  static bool ShouldShowPermissionRationaleWithPermission(const std::string& permission);
  static void RequestNotificationPermissionOnly();
  static void RequestPhoneStatePermissionOnly();
  static void RequestStoragePermissionOnly();
  static void OpenNotificationSettings();
  static void OpenAppDetailsSettings();

  static int CheckHasInstallAPK(const std::string& strPackageName);
  static bool JudgeHaveApp(const std::string& appKey);
  static void LauchApp(const std::string& packageName, const std::string& className);
  static void LaunchApp(const std::string& packageName, const std::string& className);
  static void InstallAPK(const std::string& filename);
  static void OpenPhotoAlbum();
  static void GotoAPPStore(const std::string& marketUrl);
  static void ClearBrowserParams();
  static void OpenFacebook(const std::string& pageId);
  static void OpenURL(const std::string& url);
  static bool SaveToPhotoAlbum(const std::vector<std::uint8_t>& image);
  static void ShowToast(const std::string& msg);
  static void SetFloatActionButtonState(int state);
  static void SetFloatBtnState(const std::vector<std::string>& state);
  // The argument is not used: the review sheet decides where it shows.
  static void ShowAppRate(bool isShowInApp);
};

}  // namespace hostcore
