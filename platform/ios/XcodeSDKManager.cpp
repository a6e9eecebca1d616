#include "platform/ios/XcodeSDKManager.h"

#include <charconv>
#include <mutex>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Reflection.h"
#include "platform/DeviceBattery.h"
#include "platform/NativeText.h"
#include "platform/sdk/PayManagement.h"
#include "platform/ios/AppleUtil.h"
#include "script_host/NotificationToLua.h"
#include "startup/Base64Codec.h"

namespace hostcore {

namespace {

engine::Handle<XcodeSDKManager> g_instance;

void DeclareReceivers() {
  using X = XcodeSDKManager;
  engine::Reflection::Declare<X>("XcodeSDKManager")
      .Message("iOSOpenUrlCallBack", &TextReceiverOf<X, &X::iOSOpenUrlCallBack>::Call)
      .Message("iOSFacebookIsNotInsatll", &TextReceiverOf<X, &X::iOSFacebookIsNotInsatll>::Call)
      .Message("iOSAppsFlyerInstallCallBack", &TextReceiverOf<X, &X::iOSAppsFlyerInstallCallBack>::Call)
      .Message("iOSGetUserDidTakeScreenshot", &TextReceiverOf<X, &X::iOSGetUserDidTakeScreenshot>::Call)
      .Message("iOSGetUploadedImageCallBack", &TextReceiverOf<X, &X::iOSGetUploadedImageCallBack>::Call)
      .Message("IOSLoginCallBack", &TextReceiverOf<X, &X::IOSLoginCallBack>::Call)
      .Message("PlayerBuySuecess", &TextReceiverOf<X, &X::PlayerBuySuecess>::Call)
      .Message("IOSPurchesFailed", &TextReceiverOf<X, &X::IOSPurchesFailed>::Call);
}

}  // namespace

XcodeSDKManager::XcodeSDKManager() {
  static std::once_flag declared;
  std::call_once(declared, DeclareReceivers);
}

XcodeSDKManager* XcodeSDKManager::instance() { return g_instance.get(); }

void XcodeSDKManager::Awake() {
  g_instance = this;
  DeviceBattery::Get().iosLevel = [] { return g_instance ? g_instance->GetMoblieBattery() : 1.0f; };
}

void XcodeSDKManager::OnDestroy() {
  if (g_instance.get() == this) g_instance.reset();
}

std::string XcodeSDKManager::GetIPhoneUUID() {
  return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer ? std::string() : "no iOS";
}

void XcodeSDKManager::iOSOpenUrlCallBack(const std::optional<std::string>&) {
  engine::Log::Error("--------------------Url唤醒回调");
  NotificationToLua::Raise(NotificationToLua::OnUrlOpenApplicationCallback);
}

void XcodeSDKManager::iOSFacebookIsNotInsatll(const std::optional<std::string>&) {
  engine::Log::Error("--------------------未安装facebook");
}

void XcodeSDKManager::iOSAppsFlyerInstallCallBack(const std::optional<std::string>&) {
  engine::Log::Error("--------------------AppsFlyer安装回调");
}

void XcodeSDKManager::iOSGetUserDidTakeScreenshot(const std::optional<std::string>& text) {
  engine::Log::Error("--------------------截屏回调");
  std::vector<std::uint8_t> bytes;
  try {
    bytes = Base64Codec::Decode(text.value_or(""));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("iOSGetUserDidTakeScreenshot: ") + e.what());
    return;
  }
  NotificationToLua::Raise(NotificationToLua::OnGetDisScreenShotBack, bytes);
}

std::optional<XcodeSDKManager::UploadedImage> XcodeSDKManager::ParseUploadedImage(const std::string& text,
                                                                                   std::string& error) {
  const std::size_t hash = text.find('#');
  if (hash == std::string::npos) {
    error = "no '#' before the image type";
    return std::nullopt;
  }
  const std::size_t end = text.find('#', hash + 1);
  const std::string_view type = std::string_view(text).substr(hash + 1, end == std::string::npos ? end : end - hash - 1);
  UploadedImage image;
  const auto [ptr, ec] = std::from_chars(type.data(), type.data() + type.size(), image.type);
  if (type.empty() || ec != std::errc() || ptr != type.data() + type.size()) {
    error = "image type '" + std::string(type) + "' is not a whole number";
    return std::nullopt;
  }
  try {
    image.bytes = Base64Codec::Decode(std::string_view(text).substr(0, hash));
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
  return image;
}

void XcodeSDKManager::iOSGetUploadedImageCallBack(const std::optional<std::string>& text) {
  std::string error;
  std::optional<UploadedImage> image = ParseUploadedImage(text.value_or(""), error);
  if (!image) {
    engine::Log::Error("iOSGetUploadedImageCallBack: " + error);
    return;
  }
  NotificationToLua::Raise(NotificationToLua::OnPickIOSPhotoBack, image->bytes, image->type);
  engine::Log::Error("--------------------图片获取成功回调 ");
}

void XcodeSDKManager::IOSLoginCallBack(const std::optional<std::string>& text) {
  AppleUtil::LoginCallBack(text.value_or(""));
}

void XcodeSDKManager::PlayerBuySuecess(const std::optional<std::string>& text) {
  engine::Log::Error("--------------------支付成功回调");
  PayManagement::OnIosPayResponse(text.value_or(""), "Success");
}

void XcodeSDKManager::IOSPurchesFailed(const std::optional<std::string>& text) {
  engine::Log::Error("--------------------支付失败回调:" + text.value_or(""));
  PayManagement::OnIosPayResponse(text.value_or(""), "Failed");
}

}  // namespace hostcore
