#pragma once
// XcodeSDKManager: the iOS counterpart of the Android bridge, on the first scene's
// "GameManager" node. Its outgoing operations are inert in this build (fixed results); its
// receivers, which the native layer reaches by name with one text, turn the iOS messages
// into script events. Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"

namespace hostcore {

class XcodeSDKManager : public engine::Behaviour {
 public:
  XcodeSDKManager();

  static XcodeSDKManager* instance();
  // Node the native layer addresses its messages to (the argument of the inert Init).
  static inline std::string callback = "GameManager";

  // Operations other code reaches, with their results in this build.
  std::string GetData() { return {}; }
  void SaveData(const std::string&) {}
  std::string GetIPhoneUUID();  // "" on iOS, "no iOS" elsewhere
  std::string GetIPhoneIDFA() { return {}; }
  std::string GetSystemVersion() { return {}; }
  float GetMoblieBattery() { return 1.0f; }
  void PlayerRequestOrderid(const std::string&) {}
  void PlayerBuyProduct(const std::string&, const std::string&) {}
  void PlayerResumeProduct(const std::string&) {}
  void PlayerQueryInventory() {}
  void IOSLogin() {}

  // Receivers.
  void iOSOpenUrlCallBack(const std::optional<std::string>& text);
  void iOSFacebookIsNotInsatll(const std::optional<std::string>& text);
  void iOSAppsFlyerInstallCallBack(const std::optional<std::string>& text);
  void iOSGetUserDidTakeScreenshot(const std::optional<std::string>& text);
  void iOSGetUploadedImageCallBack(const std::optional<std::string>& text);
  void IOSLoginCallBack(const std::optional<std::string>& text);
  void PlayerBuySuecess(const std::optional<std::string>& text);
  void IOSPurchesFailed(const std::optional<std::string>& text);

  // The uploaded-image text: Base64, "#", a decimal image type. Nothing when it does not
  // split, decode or parse (the failure in `error`).
  struct UploadedImage {
    std::vector<std::uint8_t> bytes;
    int type = 0;
  };
  static std::optional<UploadedImage> ParseUploadedImage(const std::string& text, std::string& error);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace hostcore
