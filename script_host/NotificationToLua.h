#pragma once
// The host's script event slots: static callbacks that scripts assign, through which host
// code raises platform and lifecycle events to the scripts on the main thread. Raising an
// unset slot does nothing; a script error in the handler reaches the raiser as
// script::ScriptError. OnSocketMessage is a plain script function that the message center
// routes "Socket" messages to. Main thread only.

#include "script_delegates/DelegateTypes.h"
#include "script_runtime/LuaFunction.h"

namespace hostcore {

class NotificationToLua {
 public:
  // The nested callback types, one row each in the delegate type table.
  using DelegateOnSupportScreenRotate = script::Tebrix_NotificationToLua_DelegateOnSupportScreenRotate;
  using DelegateOnAdaptScreenListener = script::Tebrix_NotificationToLua_DelegateOnAdaptScreenListener;
  using DelegateOnPhoneLocationResponseResult = script::Tebrix_NotificationToLua_DelegateOnPhoneLocationResponseResult;
  using DelegateOnBaiduLocationResponseResult = script::Tebrix_NotificationToLua_DelegateOnBaiduLocationResponseResult;
  using DelegateOnBaiduCDTansformResponseResult = script::Tebrix_NotificationToLua_DelegateOnBaiduCDTansformResponseResult;
  using DelegateOnBaiduDistanceResponseResult = script::Tebrix_NotificationToLua_DelegateOnBaiduDistanceResponseResult;
  using DelegateOnIOSPurchesResult = script::Tebrix_NotificationToLua_DelegateOnIOSPurchesResult;
  using DelegateOnIOSPurchesFailed = script::Tebrix_NotificationToLua_DelegateOnIOSPurchesFailed;
  using DelegateOnPause = script::Tebrix_NotificationToLua_DelegateOnPause;
  using DelegateOnResume = script::Tebrix_NotificationToLua_DelegateOnResume;
  using DelegateOnMenuBack = script::Tebrix_NotificationToLua_DelegateOnMenuBack;
  using DelegatePickPhotoBack = script::Tebrix_NotificationToLua_DelegatePickPhotoBack;
  using DelegatePickPhotoBytesBack = script::Tebrix_NotificationToLua_DelegatePickPhotoBytesBack;
  using DelegatePickIOSPhotoBack = script::Tebrix_NotificationToLua_DelegatePickIOSPhotoBack;
  using DelegateCloudMessageReceived = script::Tebrix_NotificationToLua_DelegateCloudMessageReceived;
  using DelegateOnUrlOpenApplication = script::Tebrix_NotificationToLua_DelegateOnUrlOpenApplication;
  using DelegateOnGetDisScreenShotBack = script::Tebrix_NotificationToLua_DelegateOnGetDisScreenShotBack;
  using DelegateOnClickFloatActionButton = script::Tebrix_NotificationToLua_DelegateOnClickFloatActionButton;
  using DelegateOnAppRateCallBack = script::Tebrix_NotificationToLua_DelegateOnAppRateCallBack;
  using DelegateOnOperationUnreadChangedCallback = script::Tebrix_NotificationToLua_DelegateOnOperationUnreadChangedCallback;
  using DelegateOnGooglePlayPayCallback = script::Tebrix_NotificationToLua_DelegateOnGooglePlayPayCallback;
  using DelegateOnGooglePlayConsumeCallback = script::Tebrix_NotificationToLua_DelegateOnGooglePlayConsumeCallback;
  using DelegateFirebaseMsgReceived = script::Tebrix_NotificationToLua_DelegateFirebaseMsgReceived;
  using KeyboardBecameVisible = script::Tebrix_NotificationToLua_KeyboardBecameVisible;
  using KeyboardBecameHidden = script::Tebrix_NotificationToLua_KeyboardBecameHidden;

  static inline DelegateOnSupportScreenRotate OnSupportScreenRotate;
  static inline DelegateOnAdaptScreenListener OnAdaptScreenListener;
  static inline DelegateOnPhoneLocationResponseResult OnPhoneLocationResponseResult;
  static inline DelegateOnBaiduLocationResponseResult OnBaiduLocationResponseResult;
  static inline DelegateOnBaiduCDTansformResponseResult OnBaiduCDTansformResponseResult;
  static inline DelegateOnBaiduDistanceResponseResult OnBaiduDistanceResponseResult;
  static inline DelegateOnIOSPurchesResult OnIOSPurchesResult;
  static inline DelegateOnIOSPurchesFailed OnIOSPurchesFailed;
  static inline DelegateOnPause OnPause;
  static inline DelegateOnResume OnResume;
  static inline DelegateOnMenuBack OnMenuBack;
  static inline DelegatePickPhotoBack OnPickPhotoBack;
  static inline DelegatePickPhotoBytesBack OnPickPhotoBytesBack;
  static inline DelegatePickIOSPhotoBack OnPickIOSPhotoBack;
  static inline DelegateCloudMessageReceived OnCloudMessageReceived;
  static inline DelegateOnUrlOpenApplication OnUrlOpenApplicationCallback;
  static inline script::LuaFunction OnSocketMessage;
  static inline DelegateOnGetDisScreenShotBack OnGetDisScreenShotBack;
  static inline DelegateOnClickFloatActionButton OnClickFloatActionButton;
  static inline DelegateOnAppRateCallBack OnAppRateCallBack;
  static inline DelegateOnOperationUnreadChangedCallback OnOperationUnreadChangedCallback;
  static inline DelegateOnGooglePlayPayCallback OnGooglePlayPayCallback;
  static inline DelegateOnGooglePlayConsumeCallback OnGooglePlayConsumeCallback;
  static inline DelegateFirebaseMsgReceived OnFirebaseMsgReceived;
  static inline KeyboardBecameVisible OnKeyboardBecameVisible;
  static inline KeyboardBecameHidden OnKeyboardBecameHidden;

  // Calls the slot's callback when it is set.
  template <class D, class... A>
  static void Raise(const D& slot, const A&... args) {
    if (slot) slot(args...);
  }

  // Empties every slot, so no script reference outlives the Lua state.
  static void Clear();
};

}  // namespace hostcore
