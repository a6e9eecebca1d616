#pragma once
// The Register entry of every class binding the registry names, one wrap class per bound
// class (named Tebrix_ + namespace with dots as underscores + _ + registered name + Wrap), and
// the registration of the callback constructors of one module. Main thread only.

#include <string>

namespace script {
class Binder;
}

namespace hostcore {

#define HALL_WRAP(Name)                      \
  struct Name {                              \
    static void Register(script::Binder& b); \
  };

HALL_WRAP(Tebrix_Tebrix_NotificationToLuaWrap)
HALL_WRAP(Tebrix_LuaCallbackWrap)
HALL_WRAP(Tebrix_MeshSimplifyWrap)
HALL_WRAP(Tebrix_MeshSimplifyMgrWrap)
HALL_WRAP(Tebrix_PointerEventListenerWrap)
HALL_WRAP(Tebrix_UIGridViewWrap)
HALL_WRAP(Tebrix_PageViewWrap)
HALL_WRAP(Tebrix_ScrollViewMoveWrap)
HALL_WRAP(Tebrix_ScrollerControllerWrap)
HALL_WRAP(Tebrix_TouchTriggerUtilityWrap)
HALL_WRAP(Tebrix_CollisionTriggerUtilityWrap)
HALL_WRAP(Tebrix_DragExWrap)
HALL_WRAP(Tebrix_Tebrix_UIEventWrap)
HALL_WRAP(Tebrix_Engine_UI_WendleRectWrap)
HALL_WRAP(Tebrix_Engine_UI_LoopVerticalScrollRectWrap)
HALL_WRAP(Tebrix_Tebrix_MessageCenterWrap)
HALL_WRAP(Tebrix_Tebrix_MessageFuncWrap)
HALL_WRAP(Tebrix_Tebrix_SocketClientWrap)
HALL_WRAP(Tebrix_ClientWrap)
HALL_WRAP(Tebrix_AndroidNativeWrap)
HALL_WRAP(Tebrix_AppleUtilWrap)
HALL_WRAP(Tebrix_NativeShareUtilWrap)
HALL_WRAP(Tebrix_PayManagementWrap)
HALL_WRAP(Tebrix_GooglePlayUtilWrap)
HALL_WRAP(Tebrix_GooglePlayReviewUtilWrap)
HALL_WRAP(Tebrix_OppoUtilWrap)
HALL_WRAP(Tebrix_AppsFlyerUtilWrap)
HALL_WRAP(Tebrix_FirebaseUtilWrap)
HALL_WRAP(Tebrix_AIHelpUtilWrap)
HALL_WRAP(Tebrix_BuglyUtilWrap)
HALL_WRAP(Tebrix_BaiduUtilWrap)
HALL_WRAP(Tebrix_FacebookUtilWrap)
HALL_WRAP(Tebrix_AppInfoWrap)
HALL_WRAP(Tebrix_HostCore_UtilWrap)
HALL_WRAP(Tebrix_HostCore_Tebrix_SoundManagerWrap)
HALL_WRAP(Tebrix_HostCore_Tebrix_ResourceManagerWrap)
HALL_WRAP(Tebrix_HostCore_Tebrix_SceneManagerWrap)
HALL_WRAP(Tebrix_HostCore_Tebrix_GameManagerWrap)
HALL_WRAP(Tebrix_HostCore_Tebrix_AppConstWrap)
HALL_WRAP(Tebrix_HostCore_Tebrix_ByteBufferWrap)
HALL_WRAP(Tebrix_IO_Tebrix_LauncherWrap)
HALL_WRAP(Tebrix_IO_Tebrix_EngineLoggerWrap)
HALL_WRAP(Tebrix_IO_UiLoopWrap)
HALL_WRAP(Tebrix_IO_Tebrix_LauncherArgsWrap)
HALL_WRAP(Tebrix_Tebrix_DoTweenWrap)
HALL_WRAP(Tebrix_Tebrix_ActionManagerWrap)
HALL_WRAP(Tebrix_Tebrix_AnimatorManagerWrap)
HALL_WRAP(Tebrix_GaussBlurWrap)
HALL_WRAP(Tebrix_HallCoinEffectWrap)
HALL_WRAP(Tebrix_Ombrel_UITweenRotationWrap)
HALL_WRAP(Tebrix_DownloadFileWrap)
HALL_WRAP(Tebrix_BestHttpWWWWrap)
HALL_WRAP(Tebrix_BestHttpWWWFormWrap)
HALL_WRAP(Tebrix_WebRequestCertificateWrap)
HALL_WRAP(Tebrix_Http_ManagerWrap)
HALL_WRAP(Tebrix_Http_RequestWrap)
HALL_WRAP(Tebrix_Http_ResponseWrap)
HALL_WRAP(Tebrix_Http_UriWrap)
HALL_WRAP(Tebrix_Http_CertificateWrap)
HALL_WRAP(Tebrix_HostCore_Tebrix_ThreadDownloadFileWrap)
HALL_WRAP(Tebrix_DownloadHandlerExWrap)
HALL_WRAP(Tebrix_IO_Tebrix_WebSocketDispatcherWrap)
HALL_WRAP(Tebrix_IO_Tebrix_WebSocketLauncherWrap)
HALL_WRAP(Tebrix_IO_Tebrix_WebSocketDelegateWrap)
HALL_WRAP(Tebrix_Http_WebSocketWrap)
HALL_WRAP(Tebrix_UIDepthWrap)
HALL_WRAP(Tebrix_SortLayerResetWrap)
HALL_WRAP(Tebrix_NumberRollerWrap)
HALL_WRAP(Tebrix_RichTextWrap)
HALL_WRAP(Tebrix_GradientWrap)
HALL_WRAP(Tebrix_GuideLayerWrap)
HALL_WRAP(Tebrix_IgnoreRaycastWrap)
HALL_WRAP(Tebrix_ScreenScaleFactorWrap)
HALL_WRAP(Tebrix_CustomDropdownWrap)
HALL_WRAP(Tebrix_Tebrix_DropdownUIWrap)
#undef HALL_WRAP

// Registers, in the open module, the constructor of every row of the delegate type table
// whose script module is `module` ("" for the global table), in table order; answers how many.
int RegisterConstructors(script::Binder& b, const std::string& module);

}  // namespace hostcore
