#include "platform/android/AndroidSDKManager.h"

#include <mutex>
#include <stdexcept>
#include <utility>

#include "device/Permissions.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Reflection.h"
#include "platform/DeviceBattery.h"
#include "platform/android/AndroidNative.h"
#include "platform/NativeText.h"
#include "platform/sdk/FirebaseManager.h"
#include "platform/sdk/GooglePlayUtil.h"
#include "platform/sdk/OppoUtil.h"
#include "platform/sdk/PayManagement.h"
#include "script_host/NotificationToLua.h"
#include "startup/Base64Codec.h"

namespace hostcore {

using device::JavaArgs;
using device::JavaValue;
using K = device::JavaValue::Kind;

namespace {

engine::Handle<AndroidSDKManager> g_instance;

constexpr const char* kFacebookPackage = "com.facebook.katana";

void DeclareReceivers() {
  using A = AndroidSDKManager;
  engine::Reflection::Declare<A>("AndroidSDKManager")
      .Message("GetImagePath", &TextReceiverOf<A, &A::GetImagePath>::Call)
      .Message("GetImageBytes", &TextReceiverOf<A, &A::GetImageBytes>::Call)
      .Message("GetDisScreenShotCallback", &TextReceiverOf<A, &A::GetDisScreenShotCallback>::Call)
      .Message("OnGoogleReviewsResponse", &TextReceiverOf<A, &A::OnGoogleReviewsResponse>::Call)
      .Message("OnAndroidUrlFocusCallBack", &TextReceiverOf<A, &A::OnAndroidUrlFocusCallBack>::Call)
      .Message("OnClickFloatActionButton", &TextReceiverOf<A, &A::OnClickFloatActionButton>::Call)
      .Message("KeyboardBecameVisible", &TextReceiverOf<A, &A::KeyboardBecameVisible>::Call)
      .Message("KeyboardBecameHidden", &TextReceiverOf<A, &A::KeyboardBecameHidden>::Call)
      .Message("OnAndroidPayRespone", &TextReceiverOf<A, &A::OnAndroidPayRespone>::Call)
      .Message("OnAndroidConsumeRespone", &TextReceiverOf<A, &A::OnAndroidConsumeRespone>::Call)
      .Message("OnGoogleSignInRespone", &TextReceiverOf<A, &A::OnGoogleSignInRespone>::Call)
      .Message("OnFirebaseTokenRsp", &TextReceiverOf<A, &A::OnFirebaseTokenRsp>::Call)
      .Message("OnFirebaseMsgReceived", &TextReceiverOf<A, &A::OnFirebaseMsgReceived>::Call)
      .Message("OnOppoLoginCallback", &TextReceiverOf<A, &A::OnOppoLoginCallback>::Call)
      .Message("OnOppoPayCallback", &TextReceiverOf<A, &A::OnOppoPayCallback>::Call);
}

}  // namespace

AndroidSDKManager::AndroidSDKManager()
    : permissionList_{"android.permission.READ_EXTERNAL_STORAGE", "android.permission.READ_PHONE_STATE"},
      permissionsAsked_(2, false) {
  static std::once_flag declared;
  std::call_once(declared, DeclareReceivers);
  // The plug-in's level, read when asked; a failed read (-1) is no answer: a full battery.
  if (!DeviceBattery::Get().androidPercent)
    DeviceBattery::Get().androidPercent = [] {
      const int level = AndroidNative::BatteryLevel();
      return level < 0 ? 100 : level;
    };
}

AndroidSDKManager* AndroidSDKManager::instance() { return g_instance.get(); }

void AndroidSDKManager::Awake() { g_instance = this; }

void AndroidSDKManager::OnDestroy() {
  if (g_instance.get() == this) g_instance.reset();
}

void AndroidSDKManager::Init() {
  activity_.reset();
  try {
    activity_ = device::JavaClass::Find(device::kPlayerClass)->GetStatic("currentActivity", K::Object).AsObject();
  } catch (const device::JavaException& e) {
    engine::Log::Warning(std::string("AndroidSDKManager.Init: no host activity (") + e.what() + ")");
  }
  if (!activity_ && engine::Application::platform() == engine::RuntimePlatform::Android)
    engine::Log::Warning("AndroidSDKManager.Init: the player offers no host activity");
  StartRoutine(AskForPermissions());
}

engine::Routine AndroidSDKManager::AskForPermissions() {
  // Counted down however the routine ends, stopped with the component included.
  struct Count {
    int& n;
    explicit Count(int& c) : n(++c) {}
    ~Count() { --n; }
  } count(routines_);
  std::size_t i = 0;
  while (i < permissionList_.size()) {
    if (!device::Permissions::HasUserAuthorizedPermission(permissionList_[i]) && !permissionsAsked_[i]) {
      device::Permissions::RequestUserPermission(permissionList_[i]);
      permissionsAsked_[i] = true;
    }
    if (device::Permissions::HasUserAuthorizedPermission(permissionList_[i])) ++i;
    co_await engine::EndOfFrame{};
  }
}

JavaValue AndroidSDKManager::Call(const char* operation, const char* method, JavaArgs args, K result) {
  if (!activity_) throw std::logic_error(std::string("AndroidSDKManager.") + operation + ": no host activity");
  return activity_->Call(method, args, result);
}

void AndroidSDKManager::CallVoid(const char* operation, const char* method, JavaArgs args) {
  Call(operation, method, std::move(args), K::None);
}

std::string AndroidSDKManager::CallString(const char* operation, const char* method) {
  JavaValue v = Call(operation, method, {}, K::String);
  // Java's null reads as the empty text.
  return v.kind() == K::Null ? std::string() : std::move(v).TakeString();
}

bool AndroidSDKManager::CallBool(const char* operation, const char* method, JavaArgs args) {
  return Call(operation, method, std::move(args), K::Bool).AsBool();
}

// ---- device facts ----
std::string AndroidSDKManager::GetDeviceId() { return CallString("GetDeviceId", "getDeviceId"); }
std::string AndroidSDKManager::GetUUID() { return CallString("GetUUID", "getUUID"); }
std::string AndroidSDKManager::GetSDCardPath() { return CallString("GetSDCardPath", "getSDCardPath"); }
std::string AndroidSDKManager::GetDeviceInfo() { return CallString("GetDeviceInfo", "getDeviceInfo"); }
std::string AndroidSDKManager::GetMACAddress() { return CallString("GetMACAddress", "getMACAddress"); }
std::string AndroidSDKManager::GetNetworkType() { return CallString("GetNetworkType", "GetNetworkType"); }
std::string AndroidSDKManager::GetDeviceLanguage() { return CallString("GetDeviceLanguage", "getDeviceLanguage"); }
std::string AndroidSDKManager::GetAbsolutePath() { return CallString("GetAbsolutePath", "getAbsolutePath"); }
std::string AndroidSDKManager::GetGAID() { return CallString("GetGAID", "getGAID"); }
int AndroidSDKManager::GetAndroidSDKInt() { return Call("GetAndroidSDKInt", "getAndroidSDKInt", {}, K::Int).AsInt(); }
std::string AndroidSDKManager::GenVelorID() { return CallString("GenVelorID", "genVelorID"); }
std::string AndroidSDKManager::GetBrowserParams() { return CallString("GetBrowserParams", "getBrowserParams"); }

// ---- apps, links, clipboard and media ----
int AndroidSDKManager::CheckHasInstallAPK(const std::string& strPackageName) {
  return Call("CheckHasInstallAPK", "checkHasInstallAPK", {strPackageName}, K::Int).AsInt();
}
void AndroidSDKManager::LauchApp(const std::string& packageName, const std::string& className) {
  CallVoid("LauchApp", "lauchApp", {packageName, className});
}
void AndroidSDKManager::LaunchApp(const std::string& packageName, const std::string& className) {
  CallVoid("LaunchApp", "launchApp", {packageName, className});
}
void AndroidSDKManager::InstallAPK(const std::string& filename) { CallVoid("InstallAPK", "installAPK", {filename}); }
void AndroidSDKManager::CopyToClipboard(const std::string& input) {
  CallVoid("CopyToClipboard", "copyTextToClipboard", {input});
}
void AndroidSDKManager::ShowToast(const std::string& msg) { CallVoid("ShowToast", "showToast", {msg}); }
void AndroidSDKManager::OpenPhotoAlbum() { CallVoid("OpenPhotoAlbum", "openPhotoAlbum"); }
bool AndroidSDKManager::SaveToPhotoAlbum(const std::vector<std::uint8_t>& image) {
  return CallBool("SaveToPhotoAlbum", "saveToPhotoAlbum", {image});
}
void AndroidSDKManager::GotoAPPStore(const std::string& marketUrl) {
  CallVoid("GotoAPPStore", "gotoAPPStore", {marketUrl});
}
void AndroidSDKManager::ClearBrowserParams() { CallVoid("ClearBrowserParams", "clearBrowserParams"); }

bool AndroidSDKManager::JudgeHaveApp(const std::string& pageName) {
  auto pm = Call("JudgeHaveApp", "getPackageManager", {}, K::Object).AsObject();
  if (!pm) throw std::logic_error("AndroidSDKManager.JudgeHaveApp: no package manager");
  auto list = pm->Call("getInstalledPackages", {std::int32_t{0}}, K::Object).AsObject();
  if (!list) throw std::logic_error("AndroidSDKManager.JudgeHaveApp: no package list");
  const std::int32_t size = list->Call("size", {}, K::Int).AsInt();
  for (std::int32_t i = 0; i < size; ++i) {
    auto info = list->Call("get", {i}, K::Object).AsObject();
    if (!info) continue;
    JavaValue name = info->Get("packageName", K::String);
    if (name.kind() == K::String && name.AsString() == pageName) return true;
  }
  return false;
}

void AndroidSDKManager::OpenFacebook(const std::string& pageId) {
  // Encoded, so a page id cannot add a path, a query or another host to the address.
  const std::string id = PercentEncode(pageId);
  if (JudgeHaveApp(kFacebookPackage)) engine::Application::OpenURL("fb://page/" + id);
  else engine::Application::OpenURL(socialPageUrl + id);
}

// ---- store, sign-in and review ----
void AndroidSDKManager::RequestGooglePlayPay(const std::string& orderid, const std::string& sku) {
  CallVoid("RequestGooglePlayPay", "requestGooglePlayPay", {orderid, sku});
}
void AndroidSDKManager::RequestGooglePlayQuery(const std::string& productList) {
  CallVoid("RequestGooglePlayQuery", "requestGooglePlayQuery", {productList});
}
void AndroidSDKManager::RequestGooglePlayConsume(const std::string& sku) {
  CallVoid("RequestGooglePlayConsume", "requestGooglePlayConsume", {sku});
}
void AndroidSDKManager::RequestGoogleSignIn() { CallVoid("RequestGoogleSignIn", "requestGoogleSignIn"); }
void AndroidSDKManager::RequestGoogleSignOut() { CallVoid("RequestGoogleSignOut", "requestGoogleSignOut"); }
void AndroidSDKManager::RequestGoogleReviewManager() {
  engine::Log::Info("RequestReviewManager:");
  CallVoid("RequestGoogleReviewManager", "requestGoogleReviewManager");
}

// ---- push and channel SDK ----
void AndroidSDKManager::ReqFirebaseToken() { CallVoid("ReqFirebaseToken", "reqFirebaseToken"); }
void AndroidSDKManager::SubscribeFirebaseTopic(const std::string& topic) {
  CallVoid("SubscribeFirebaseTopic", "subscribeFirebaseTopic", {topic});
}
void AndroidSDKManager::UnsubscribeFirebaseTopic(const std::string& topic) {
  CallVoid("UnsubscribeFirebaseTopic", "unsubscribeFirebaseTopic", {topic});
}
void AndroidSDKManager::OppoSdkInit() { CallVoid("OppoSdkInit", "oppoSdkInit"); }
void AndroidSDKManager::OppoDoLogin() { CallVoid("OppoDoLogin", "oppoDoLogin"); }
void AndroidSDKManager::OppoDoPay(const std::string& json) { CallVoid("OppoDoPay", "oppoDoPay", {json}); }

// ---- permissions and settings ----
bool AndroidSDKManager::CheckNotificationPermission() {
  return CallBool("CheckNotificationPermission", "checkNotificationPermission");
}
bool AndroidSDKManager::CheckPhoneStatePermission() {
  return CallBool("CheckPhoneStatePermission", "checkPhoneStatePermission");
}
bool AndroidSDKManager::CheckStoragePermission() { return CallBool("CheckStoragePermission", "checkStoragePermission"); }
bool AndroidSDKManager::ShouldShowNotificationPermissionRationale() {
  return CallBool("ShouldShowNotificationPermissionRationale", "shouldShowNotificationPermissionRationale");
}
bool AndroidSDKManager::ShouldShowPhoneStatePermissionRationale() {
  return CallBool("ShouldShowPhoneStatePermissionRationale", "shouldShowPhoneStatePermissionRationale");
}
bool AndroidSDKManager::ShouldShowStoragePermissionRationale() {
  return CallBool("ShouldShowStoragePermissionRationale", "shouldShowStoragePermissionRationale");
}
bool AndroidSDKManager::ShouldShowPermissionRationaleWithPermission(const std::string& permission) {
  return CallBool("ShouldShowPermissionRationaleWithPermission", "shouldShowPermissionRationaleWithPermission",
                  {permission});
}
void AndroidSDKManager::RequestNotificationPermissionOnly() {
  CallVoid("RequestNotificationPermissionOnly", "requestNotificationPermissionOnly");
}
void AndroidSDKManager::RequestPhoneStatePermissionOnly() {
  CallVoid("RequestPhoneStatePermissionOnly", "requestPhoneStatePermissionOnly");
}
void AndroidSDKManager::RequestStoragePermissionOnly() {
  CallVoid("RequestStoragePermissionOnly", "requestStoragePermissionOnly");
}
void AndroidSDKManager::OpenNotificationSettings() { CallVoid("OpenNotificationSettings", "openNotificationSettings"); }
void AndroidSDKManager::OpenAppDetailsSettings() { CallVoid("OpenAppDetailsSettings", "openAppDetailsSettings"); }

// ---- floating action button and view ----
void AndroidSDKManager::SetFloatActionButtonState(int state) {
  CallVoid("SetFloatActionButtonState", "SetFloatActionButtonState", {std::int32_t(state)});
}
void AndroidSDKManager::SetFloatBtnState(const std::vector<std::string>& state) {
  CallVoid("SetFloatBtnState", "SetFloatBtnState", {state});
}
void AndroidSDKManager::OnRedrawAndroidView() { CallVoid("OnRedrawAndroidView", "redrawView"); }

// ---- receivers ----
void AndroidSDKManager::GetImagePath(const std::optional<std::string>& text) {
  if (!text) return;
  engine::Log::Info("imagePath===== " + *text);
  NotificationToLua::Raise(NotificationToLua::OnPickPhotoBack, *text);
}

void AndroidSDKManager::GetImageBytes(const std::optional<std::string>& text) {
  if (!text) return;
  engine::Log::Info("====GetImageBytes==== ");
  std::vector<std::uint8_t> bytes;
  try {
    bytes = Base64Codec::Decode(*text);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("GetImageBytes: ") + e.what());
    return;
  }
  NotificationToLua::Raise(NotificationToLua::OnPickPhotoBytesBack, bytes);
}

void AndroidSDKManager::GetDisScreenShotCallback(const std::optional<std::string>& text) {
  engine::Log::Error("--------------------截屏回调");
  std::vector<std::uint8_t> bytes;
  try {
    bytes = Base64Codec::Decode(text.value_or(""));
  } catch (const std::exception&) {
    return;  // a screenshot that does not decode is dropped quietly
  }
  NotificationToLua::Raise(NotificationToLua::OnGetDisScreenShotBack, bytes);
}

void AndroidSDKManager::OnGoogleReviewsResponse(const std::optional<std::string>& text) {
  engine::Log::Info("应用内调起google评价窗口回调");
  NotificationToLua::Raise(NotificationToLua::OnAppRateCallBack, text.value_or(""));
}

void AndroidSDKManager::OnAndroidUrlFocusCallBack(const std::optional<std::string>&) {
  engine::Log::Info("--------------------Url唤醒回调");
  NotificationToLua::Raise(NotificationToLua::OnUrlOpenApplicationCallback);
}

void AndroidSDKManager::OnClickFloatActionButton(const std::optional<std::string>& text) {
  NotificationToLua::Raise(NotificationToLua::OnClickFloatActionButton, text.value_or(""));
}

void AndroidSDKManager::KeyboardBecameVisible(const std::optional<std::string>& text) {
  NotificationToLua::Raise(NotificationToLua::OnKeyboardBecameVisible, text.value_or(""));
}

void AndroidSDKManager::KeyboardBecameHidden(const std::optional<std::string>& text) {
  NotificationToLua::Raise(NotificationToLua::OnKeyboardBecameHidden, text.value_or(""));
}

void AndroidSDKManager::OnAndroidPayRespone(const std::optional<std::string>& text) {
  PayManagement::OnPayResponse(text.value_or(""));
}

void AndroidSDKManager::OnAndroidConsumeRespone(const std::optional<std::string>& text) {
  PayManagement::OnConsumeResponse(text.value_or(""));
}

void AndroidSDKManager::OnGoogleSignInRespone(const std::optional<std::string>& text) {
  GooglePlayUtil::SignInCallback(text.value_or(""));
}

void AndroidSDKManager::OnFirebaseTokenRsp(const std::optional<std::string>& text) {
  FirebaseManager::OnFirebaseTokenRsp(text.value_or(""));
}

void AndroidSDKManager::OnFirebaseMsgReceived(const std::optional<std::string>& text) {
  FirebaseManager::OnMsgReceived(text.value_or(""));
}

void AndroidSDKManager::OnOppoLoginCallback(const std::optional<std::string>& text) {
  OppoUtil::OnLoginCallback(text.value_or(""));
}

void AndroidSDKManager::OnOppoPayCallback(const std::optional<std::string>& text) {
  OppoUtil::OnPayCallback(text.value_or(""));
  StartRoutine(RedrawNextFrame());
}

engine::Routine AndroidSDKManager::RedrawNextFrame() {
  co_await engine::NextFrame{};
  OnRedrawAndroidView();
}

}  // namespace hostcore
