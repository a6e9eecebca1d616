/*
 * Empties the static script event slots, after which Raise skips them. Nothing iterates over the
 * slots, so one added to the class needs its own line in Clear.
 */
#include "script_host/NotificationToLua.h"

namespace hostcore {

void NotificationToLua::Clear() {
  OnSupportScreenRotate = nullptr;
  OnAdaptScreenListener = nullptr;
  OnPhoneLocationResponseResult = nullptr;
  OnBaiduLocationResponseResult = nullptr;
  OnBaiduCDTansformResponseResult = nullptr;
  OnBaiduDistanceResponseResult = nullptr;
  OnIOSPurchesResult = nullptr;
  OnIOSPurchesFailed = nullptr;
  OnPause = nullptr;
  OnResume = nullptr;
  OnMenuBack = nullptr;
  OnPickPhotoBack = nullptr;
  OnPickPhotoBytesBack = nullptr;
  OnPickIOSPhotoBack = nullptr;
  OnCloudMessageReceived = nullptr;
  OnUrlOpenApplicationCallback = nullptr;
  // This stops new routing only: a "Socket" handler the message center has already stored is its
  // own copy and stays until MessageCenter::Reset.
  OnSocketMessage = script::LuaFunction();
  OnGetDisScreenShotBack = nullptr;
  OnClickFloatActionButton = nullptr;
  OnAppRateCallBack = nullptr;
  OnOperationUnreadChangedCallback = nullptr;
  OnGooglePlayPayCallback = nullptr;
  OnGooglePlayConsumeCallback = nullptr;
  OnFirebaseMsgReceived = nullptr;
  OnKeyboardBecameVisible = nullptr;
  OnKeyboardBecameHidden = nullptr;
}

}  // namespace hostcore
