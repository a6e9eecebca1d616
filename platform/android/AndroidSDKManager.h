#pragma once
// AndroidSDKManager: the Android bridge component, the one road from the host to the host
// activity and from its messages. Init takes the activity that the player class offers and
// starts the permission routine; every other operation calls one activity method by name
// (through device's Java interop) and hands its result back unchanged. A call before Init,
// or without an activity, fails with std::logic_error naming the operation; what the Java
// side raises (device::JavaException) reaches the caller unchanged. The activity's answers
// arrive as native messages to this component's node (see the receivers below).
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/Java.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace hostcore {

class AndroidSDKManager : public engine::Behaviour {
 public:
  AndroidSDKManager();

  // The component, from the creation of its node; null before and after.
  static AndroidSDKManager* instance();

  // Web address of the social page, to which OpenFacebook appends the page id
  // (settings.json "socialPageUrl").
  static inline std::string socialPageUrl = "https://www.facebook.com/";

  // Takes the host activity and starts a permission routine. Never throws: without an
  // activity it warns, and the routine still runs.
  void Init();
  bool hasActivity() const { return activity_ != nullptr; }
  // Permission routines still running on this component.
  int permissionRoutines() const { return routines_; }

  const std::vector<std::string>& permissionList() const { return permissionList_; }
  const std::vector<bool>& permissionsAsked() const { return permissionsAsked_; }

  // Device facts.
  std::string GetDeviceId();
  std::string GetUUID();
  std::string GetSDCardPath();
  std::string GetDeviceInfo();
  std::string GetMACAddress();
  std::string GetNetworkType();
  std::string GetDeviceLanguage();
  std::string GetAbsolutePath();
  std::string GetGAID();
  int GetAndroidSDKInt();
  std::string GenVelorID();
  std::string GetBrowserParams();

  // Apps, links, clipboard and media.
  int CheckHasInstallAPK(const std::string& strPackageName);
  void LauchApp(const std::string& packageName, const std::string& className);
  void LaunchApp(const std::string& packageName, const std::string& className);
  void InstallAPK(const std::string& filename);
  void CopyToClipboard(const std::string& input);
  void ShowToast(const std::string& msg);
  void OpenPhotoAlbum();
  bool SaveToPhotoAlbum(const std::vector<std::uint8_t>& image);
  void GotoAPPStore(const std::string& marketUrl);
  void ClearBrowserParams();
  bool JudgeHaveApp(const std::string& pageName);
  void OpenFacebook(const std::string& pageId);

  // Store, sign-in and review.
  void RequestGooglePlayPay(const std::string& orderid, const std::string& sku);
  void RequestGooglePlayQuery(const std::string& productList);
  void RequestGooglePlayConsume(const std::string& sku);
  void RequestGoogleSignIn();
  void RequestGoogleSignOut();
  void RequestGoogleReviewManager();

  // Push and channel SDK.
  void ReqFirebaseToken();
  void SubscribeFirebaseTopic(const std::string& topic);
  void UnsubscribeFirebaseTopic(const std::string& topic);
  void OppoSdkInit();
  void OppoDoLogin();
  void OppoDoPay(const std::string& json);

  // Permissions and settings.
  bool CheckNotificationPermission();
  bool CheckPhoneStatePermission();
  bool CheckStoragePermission();
  bool ShouldShowNotificationPermissionRationale();
  bool ShouldShowPhoneStatePermissionRationale();
  bool ShouldShowStoragePermissionRationale();
  bool ShouldShowPermissionRationaleWithPermission(const std::string& permission);
  void RequestNotificationPermissionOnly();
  void RequestPhoneStatePermissionOnly();
  void RequestStoragePermissionOnly();
  void OpenNotificationSettings();
  void OpenAppDetailsSettings();

  // Floating action button and view.
  void SetFloatActionButtonState(int state);
  void SetFloatBtnState(const std::vector<std::string>& state);
  void OnRedrawAndroidView();

  // Receivers of the activity's messages (a null text is std::nullopt).
  void GetImagePath(const std::optional<std::string>& text);
  void GetImageBytes(const std::optional<std::string>& text);
  void GetDisScreenShotCallback(const std::optional<std::string>& text);
  void OnGoogleReviewsResponse(const std::optional<std::string>& text);
  void OnAndroidUrlFocusCallBack(const std::optional<std::string>& text);
  void OnClickFloatActionButton(const std::optional<std::string>& text);
  void KeyboardBecameVisible(const std::optional<std::string>& text);
  void KeyboardBecameHidden(const std::optional<std::string>& text);
  // Handed to the SDK bridges (platform/sdk/).
  void OnAndroidPayRespone(const std::optional<std::string>& text);
  void OnAndroidConsumeRespone(const std::optional<std::string>& text);
  void OnGoogleSignInRespone(const std::optional<std::string>& text);
  void OnFirebaseTokenRsp(const std::optional<std::string>& text);
  void OnFirebaseMsgReceived(const std::optional<std::string>& text);
  void OnOppoLoginCallback(const std::optional<std::string>& text);
  // Then the redraw routine: the view is redrawn on the next frame.
  void OnOppoPayCallback(const std::optional<std::string>& text);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine AskForPermissions();
  engine::Routine RedrawNextFrame();
  device::JavaValue Call(const char* operation, const char* method, device::JavaArgs args,
                         device::JavaValue::Kind result);
  void CallVoid(const char* operation, const char* method, device::JavaArgs args = {});
  std::string CallString(const char* operation, const char* method);
  bool CallBool(const char* operation, const char* method, device::JavaArgs args = {});

  std::shared_ptr<device::JavaObject> activity_;
  std::vector<std::string> permissionList_;
  std::vector<bool> permissionsAsked_;
  int routines_ = 0;
};

}  // namespace hostcore
