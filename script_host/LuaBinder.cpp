#include "script_host/LuaBinder.h"

#include <charconv>
#include <string_view>

#include "effects/EffectFields.h"
#include "effects/UITween.h"
#include "effects/mesh_simplifier/MeshSimplify.h"
#include "engine/Behaviour.h"
#include "engine/DownloadHandler.h"
#include "engine/Enumerator.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/Raycaster.h"
#include "script_runtime/Binder.h"
#include "script_runtime/ClassRegistry.h"
#include "script_runtime/EngineBindings.h"
#include "script_runtime/LuaState.h"
#include "script_runtime/TweenBindings.h"
#include "script_host/WrapRegistry.h"
#include "ui/lists/WendleRect.h"
#include "ui/WidgetFields.h"
#include "ui/rich_text/RichTextFields.h"
#include "ui/lists/ListFields.h"

namespace hostcore {
namespace {

using K = LuaBinder::Kind;
constexpr LuaBinder::Row M(const char* path) { return {K::Module, path, nullptr}; }
constexpr LuaBinder::Row C(const char* name, LuaBinder::Register reg = nullptr) { return {K::Class, name, reg}; }
constexpr LuaBinder::Row Ctors() { return {K::Constructors, nullptr, nullptr}; }

// The registration order. A class gets its binding by naming its Register here.
const std::vector<LuaBinder::Row> kRows = {
    M(""),
    C("TouchTriggerUtility", &Tebrix_TouchTriggerUtilityWrap::Register),
    C("CollisionTriggerUtility", &Tebrix_CollisionTriggerUtilityWrap::Register), C("SortLayerReset", &Tebrix_SortLayerResetWrap::Register), C("ScreenScaleFactor", &Tebrix_ScreenScaleFactorWrap::Register),
    C("Tebrix_NotificationToLua", &Tebrix_Tebrix_NotificationToLuaWrap::Register), C("UIGridView", &Tebrix_UIGridViewWrap::Register),
    C("HallCoinEffect", &Tebrix_HallCoinEffectWrap::Register), C("LuaCallback", &Tebrix_LuaCallbackWrap::Register), C("PointerEventListener", &Tebrix_PointerEventListenerWrap::Register),
    C("DragEx", &Tebrix_DragExWrap::Register), C("IgnoreRaycast", &Tebrix_IgnoreRaycastWrap::Register), C("PageView", &Tebrix_PageViewWrap::Register), C("UIDepth", &Tebrix_UIDepthWrap::Register), C("Gradient", &Tebrix_GradientWrap::Register), C("NumberRoller", &Tebrix_NumberRollerWrap::Register),
    C("GaussBlur", &Tebrix_GaussBlurWrap::Register), C("ScrollViewMove", &Tebrix_ScrollViewMoveWrap::Register), C("AndroidNative", &Tebrix_AndroidNativeWrap::Register), C("WebViewBehaviour"), C("BaiduUtil", &Tebrix_BaiduUtilWrap::Register),
    C("RichText", &Tebrix_RichTextWrap::Register), C("DownloadFile", &Tebrix_DownloadFileWrap::Register),
    C("DownloadHandlerEx", &Tebrix_DownloadHandlerExWrap::Register), C("CustomDropdown", &Tebrix_CustomDropdownWrap::Register), C("MeshSimplifyMgr", &Tebrix_MeshSimplifyMgrWrap::Register),
    C("GuideLayer", &Tebrix_GuideLayerWrap::Register), C("FacebookUtil", &Tebrix_FacebookUtilWrap::Register), C("AppsFlyerUtil", &Tebrix_AppsFlyerUtilWrap::Register), C("PayManagement", &Tebrix_PayManagementWrap::Register), C("BuglyUtil", &Tebrix_BuglyUtilWrap::Register),
    C("GooglePlayUtil", &Tebrix_GooglePlayUtilWrap::Register), C("AppleUtil", &Tebrix_AppleUtilWrap::Register), C("FirebaseUtil", &Tebrix_FirebaseUtilWrap::Register), C("GooglePlayReviewUtil", &Tebrix_GooglePlayReviewUtilWrap::Register), C("NativeShareUtil", &Tebrix_NativeShareUtilWrap::Register),
    C("OppoUtil", &Tebrix_OppoUtilWrap::Register), C("AIHelpUtil", &Tebrix_AIHelpUtilWrap::Register), C("WebViewObject"),
    C("BestHttpWWW", &Tebrix_BestHttpWWWWrap::Register),
    C("BestHttpWWWForm", &Tebrix_BestHttpWWWFormWrap::Register), C("Tebrix_DropdownUI", &Tebrix_Tebrix_DropdownUIWrap::Register),
    C("Tebrix_DoTween", &Tebrix_Tebrix_DoTweenWrap::Register),
    C("Tebrix_SocketClient", &Tebrix_Tebrix_SocketClientWrap::Register),
    C("Tebrix_ActionManager", &Tebrix_Tebrix_ActionManagerWrap::Register), C("Tebrix_AnimatorManager", &Tebrix_Tebrix_AnimatorManagerWrap::Register),
    C("Tebrix_MessageCenter", &Tebrix_Tebrix_MessageCenterWrap::Register),
    C("Tebrix_MessageFunc", &Tebrix_Tebrix_MessageFuncWrap::Register), C("Tebrix_UIEvent", &Tebrix_Tebrix_UIEventWrap::Register),
    C("Client", &Tebrix_ClientWrap::Register), C("AppInfo", &Tebrix_AppInfoWrap::Register),
    C("ScrollerController", &Tebrix_ScrollerControllerWrap::Register), C("WebRequestCertificate", &Tebrix_WebRequestCertificateWrap::Register),
    C("Korrin_GameManager"), C("Korrin_ItemRoller"), C("Korrin_ItemGraphic"), C("Korrin_ItemLine"),
    C("Korrin_ItemLayout"), C("Korrin_CircleRoller"), C("Korrin_CircleMotion"), C("Korrin_CoinEffect"),
    C("Korrin_CoinMotion"),
    C("BY_EngineToLua"), C("BY_FishAction"), C("BY_BulletAction"), C("BY_SkeletonAnimAction"),
    C("BY_SceneAnimController"), C("BY_LockFishAction"), C("BY_FishAnimController"), C("BY_ScratchImage"),
    C("BY_ScreenWaveEffect"), C("BY_SlotMachine"), C("BY_NotificationToLua"), C("BY_CreateLightning"),
    C("Vantor_ItemLine"), C("Vantor_CoinEffect"), C("Vantor_CoinMotion"), C("Vantor_EaseFunc"),
    C("YuXiaXie_TextSpacing"), C("YuXiaXie_Coin"), C("SaiBao_TextSpacing"), C("SaiBao_Coin"),
    C("Quillo_AnimatorEventHandle"), C("Quillo_UIParticleScale"), C("BJL_RubPoker"),
    C("Tovrak_DPoolMgr"), C("Tovrak_LuaComponent"), C("Tovrak_DBattleController"), C("Tovrak_SceneMgr"),
    C("Tovrak_EventTriggerUtility"), C("Tovrak_GlobalMgr"), C("Tovrak_ScrollRefresh"),
    C("Tovrak_CloundAnimation"), C("Tovrak_SkeletonAnimation"), C("Tovrak_SkeletonCode"), C("Tovrak_ScrollFlow"),
    C("Tovrak_ScrollFlowItem"), C("Tovrak_FrameAnimation"), C("Tovrak_AnimatorController"),
    C("Tovrak_DActorController"), C("Tovrak_PaotaiController"), C("Tovrak_GlobalBase"), C("Tovrak_DoPath"),
    C("Tovrak_DoTweenEx"), C("Tovrak_BezierMgr"), C("Tovrak_LensMgr"), C("Tovrak_ResMgr"),
    C("Tovrak_SoundManager"), C("Tovrak_WidgetController"), C("Tovrak_ScreenScaleFactor"), C("Tovrak_UIDepth"),
    C("Tovrak_Util"), C("Tovrak_DoTween"), C("Tovrak_DetailDebugger"), C("Tovrak_SimpleDebugger"),
    C("Tovrak_PointerEventListener"), C("Tovrak_DObjectMonster"), C("Tovrak_DObjectWeapon"),
    C("Tovrak_DObjectWidget"), C("Tovrak_DCollisionController"), C("Tovrak_NotificationToLua"),
    C("Tovrak_LuaBridge"), C("Tovrak_LightmapController"), C("DDS_GlobalMgr"), C("DDS_DPoolMgr"),
    C("DDS_DObjectMonster"), C("DDS_DObjectWeapon"), C("DDS_NotificationToLua"),
    C("MeshSimplify", &Tebrix_MeshSimplifyWrap::Register),
    Ctors(),
    // The engine's module: the kernel's classes so far, bases first.
    M("Engine"),
    C("Object", &script::RegisterEngineObject), C("Component", &script::RegisterEngineComponent),
    C("Behaviour", &script::RegisterEngineBehaviour), C("Transform", &script::RegisterEngineTransform),
    C("Node", &script::RegisterEngineNode), C("Time", &script::RegisterEngineTime),
    C("Application", &script::RegisterEngineApplication), C("Input", &script::RegisterEngineInput),
    C("Screen", &script::RegisterEngineScreen), C("Log", &script::RegisterEngineLog),
    C("Prefs", &script::RegisterEnginePrefs), C("AsyncOperation", &script::RegisterEngineAsyncOperation),
    C("Enumerator", &script::RegisterEngineEnumerator),
    // UI core: pictures, rects, canvases, cameras, renderers (Font is the text layer's).
    C("Texture", &script::RegisterEngineTexture), C("Texture2D", &script::RegisterEngineTexture2D),
    C("RenderTexture", &script::RegisterEngineRenderTexture), C("Sprite", &script::RegisterEngineSprite),
    C("Material", &script::RegisterEngineMaterial), C("Font", &script::RegisterEngineFont),
    C("RectTransform", &script::RegisterEngineRectTransform), C("RectOffset", &script::RegisterEngineRectOffset),
    C("Canvas", &script::RegisterEngineCanvas), C("RenderMode", &script::RegisterEngineRenderMode),
    C("CanvasGroup", &script::RegisterEngineCanvasGroup), C("SortingLayer", &script::RegisterEngineSortingLayer),
    C("Camera", &script::RegisterEngineCamera), C("Ray", &script::RegisterEngineRay),
    C("Renderer", &script::RegisterEngineRenderer), C("TextAnchor", &script::RegisterEngineTextAnchor),
    C("Mesh", &script::RegisterEngineMesh), C("MeshFilter", &script::RegisterEngineMeshFilter),
    C("SkinnedRenderer", &script::RegisterEngineSkinnedRenderer),
    // The text layer's enums.
    C("FontStyle", &script::RegisterEngineFontStyle),
    C("HorizontalWrapMode", &script::RegisterEngineHorizontalWrapMode),
    C("VerticalWrapMode", &script::RegisterEngineVerticalWrapMode),
    C("Random", &script::RegisterEngineRandom), C("CurveKey", &script::RegisterEngineCurveKey),
    C("AnimationCurve", &script::RegisterEngineAnimationCurve),
    // The collision world: colliders and bodies, the queries, their records.
    C("Collider", &script::RegisterEngineCollider), C("SphereCollider", &script::RegisterEngineSphereCollider),
    C("BoxCollider", &script::RegisterEngineBoxCollider), C("CapsuleCollider", &script::RegisterEngineCapsuleCollider),
    C("RigidBody", &script::RegisterEngineRigidBody), C("Collider2D", &script::RegisterEngineCollider2D),
    C("BoxCollider2D", &script::RegisterEngineBoxCollider2D),
    C("CircleCollider2D", &script::RegisterEngineCircleCollider2D),
    C("RigidBody2D", &script::RegisterEngineRigidBody2D), C("Physics", &script::RegisterEnginePhysics),
    C("Physics2D", &script::RegisterEnginePhysics2D), C("RaycastHit", &script::RegisterEngineRaycastHit),
    C("RaycastHit2D", &script::RegisterEngineRaycastHit2D), C("Collision", &script::RegisterEngineCollision),
    C("Collision2D", &script::RegisterEngineCollision2D),
    C("QueryTriggerInteraction", &script::RegisterEngineQueryTriggerInteraction),
    C("GradientColorKey", &script::RegisterEngineGradientColorKey),
    C("GradientAlphaKey", &script::RegisterEngineGradientAlphaKey),
    C("GradientMode", &script::RegisterEngineGradientMode), C("Gradient", &script::RegisterEngineGradient),
    C("Animator", &script::RegisterEngineAnimator), C("AnimatorController", &script::RegisterEngineAnimatorController),
    C("AnimationClip", &script::RegisterEngineAnimationClip),
    C("AnimatorStateInfo", &script::RegisterEngineAnimatorStateInfo),
    C("ParticleSystem", &script::RegisterEngineParticleSystem),
    C("ParticleRenderer", &script::RegisterEngineParticleRenderer),
    C("LineRenderer", &script::RegisterEngineLineRenderer),
    C("AssetBundle", &script::RegisterEngineAssetBundle), C("TextAsset", &script::RegisterEngineTextAsset),
    C("AudioClip", &script::RegisterEngineAudioClip), C("AudioSource", &script::RegisterEngineAudioSource),
    M("Engine.RectTransform"), C("Axis", &script::RegisterEngineRectTransformAxis),
    C("Edge", &script::RegisterEngineRectTransformEdge), Ctors(),
    M("Engine.ParticleSystem"), C("MainModule", &script::RegisterEngineParticleSystemMainModule),
    C("EmissionModule", &script::RegisterEngineParticleSystemEmissionModule),
    // The UI module, in its order: the core's graphics, the text layer's Text, the controls and
    // the own list views, the core's layout and scaler, the event layer's raycaster.
    M("Engine.UI"), C("UiComponent", &script::RegisterEngineUiComponent),
    C("Graphic", &script::RegisterEngineUiGraphic), C("MaskedGraphic", &script::RegisterEngineUiMaskedGraphic),
    C("Image", &script::RegisterEngineUiImage), C("RawImage", &script::RegisterEngineUiRawImage),
    C("Text", &script::RegisterEngineUiText),
    C("MeshEffect", &script::RegisterEngineUiMeshEffect), C("Shadow", &script::RegisterEngineUiShadow),
    C("Outline", &script::RegisterEngineUiOutline), C("Mask", &script::RegisterEngineUiMask),
    C("WendleRect", &Tebrix_Engine_UI_WendleRectWrap::Register),
    C("Selectable", &script::RegisterEngineSelectable), C("Button", &script::RegisterEngineButton),
    C("Toggle", &script::RegisterEngineToggle), C("ToggleGroup", &script::RegisterEngineToggleGroup),
    C("Slider", &script::RegisterEngineSlider), C("Scrollbar", &script::RegisterEngineScrollbar),
    C("ScrollView", &script::RegisterEngineScrollView), C("LoopVerticalScrollRect", &Tebrix_Engine_UI_LoopVerticalScrollRectWrap::Register),
    C("InputField", &script::RegisterEngineInputField), C("Dropdown", &script::RegisterEngineDropdown),
    C("LayoutGroup", &script::RegisterEngineUiLayoutGroup),
    C("HorizontalLayoutGroup", &script::RegisterEngineUiHorizontalLayoutGroup),
    C("VerticalLayoutGroup", &script::RegisterEngineUiVerticalLayoutGroup),
    C("GridLayoutGroup", &script::RegisterEngineUiGridLayoutGroup),
    C("LayoutElement", &script::RegisterEngineUiLayoutElement), C("SizeFitter", &script::RegisterEngineUiSizeFitter),
    C("LayoutHelper", &script::RegisterEngineUiLayoutHelper), C("CanvasScaler", &script::RegisterEngineUiCanvasScaler),
    C("GraphicRaycaster", &script::RegisterEngineGraphicRaycaster),
    M("Engine.UI.Dropdown"), C("Option", &script::RegisterEngineDropdownOption),
    M("Engine.UI.SizeFitter"), C("Fit", &script::RegisterEngineUiSizeFitterFit), M("Engine.UI.InputField"), Ctors(),
    M("Engine.EventSystem"),
    C("EventSystem", &script::RegisterEngineEventSystem), C("Raycaster", &script::RegisterEngineRaycaster),
    C("RaycastResult", &script::RegisterEngineRaycastResult), C("EventData", &script::RegisterEngineEventData),
    C("PointerData", &script::RegisterEnginePointerData), C("PointerButton", &script::RegisterEnginePointerButton),
    C("EventDelivery", &script::RegisterEngineEventDelivery),
    C("PhysicsRaycaster", &script::RegisterEnginePhysicsRaycaster),
    C("Physics2DRaycaster", &script::RegisterEnginePhysics2DRaycaster),
    M("Engine.Web"),
    C("DownloadHandler", &script::RegisterEngineDownloadHandler),
    C("DownloadHandlerBuffer", &script::RegisterEngineDownloadHandlerBuffer),
    C("ScriptedDownloadHandler", &script::RegisterEngineScriptedDownloadHandler),
    C("CertificateHandler", &script::RegisterEngineCertificateHandler),
    C("WebRequest", &script::RegisterEngineWebRequest), C("WebForm", &script::RegisterEngineWebForm),
    C("BundleDownload", &script::RegisterEngineBundleDownload),
    M("Engine.Web.Download"), M("Engine.Rendering"),
    M("Engine.Navigation"),
    M("Engine.Events"), Ctors(), M("Engine.Application"), Ctors(), M("Engine.Camera"), Ctors(),
    M("Engine.AudioClip"), Ctors(), M("Engine.Font"), Ctors(), M("Engine.Canvas"), Ctors(),
    // The language library's module.
    M("Lang"), Ctors(), M("Lang.Collections"), M("Lang.Collections.Generic"),
    C("List_Engine_UI_Dropdown_Option", &script::RegisterDropdownOptionList),
    M("HostCore"),
    C("Util", &Tebrix_HostCore_UtilWrap::Register), C("Tebrix_ByteBuffer", &Tebrix_HostCore_Tebrix_ByteBufferWrap::Register),
    C("Tebrix_SoundManager", &Tebrix_HostCore_Tebrix_SoundManagerWrap::Register),
    C("Tebrix_ResourceManager", &Tebrix_HostCore_Tebrix_ResourceManagerWrap::Register),
    C("Tebrix_SceneManager", &Tebrix_HostCore_Tebrix_SceneManagerWrap::Register),
    C("Tebrix_GameManager", &Tebrix_HostCore_Tebrix_GameManagerWrap::Register),
    C("Tebrix_AppConst", &Tebrix_HostCore_Tebrix_AppConstWrap::Register),
    C("Tebrix_ThreadDownloadFile", &Tebrix_HostCore_Tebrix_ThreadDownloadFileWrap::Register),
    // The skeletal animation runtime's module.
    M("Skeleton"), M("Skeleton.Integration"), Ctors(), M("Skeleton.Integration.Renderer"), Ctors(),
    M("Skeleton.AnimationState"), Ctors(),
    // The tweening library's module.
    M("Tween"),
    C("Tweens", &script::RegisterTweenTweens), C("Tween", &script::RegisterTweenTween),
    C("Sequence", &script::RegisterTweenSequence), C("Tweener", &script::RegisterTweenTweener),
    C("Ease", &script::RegisterTweenEase), C("LoopType", &script::RegisterTweenLoopType),
    C("RotateMode", &script::RegisterTweenRotateMode), C("PathType", &script::RegisterTweenPathType),
    C("PathMode", &script::RegisterTweenPathMode),
    Ctors(), M("Tween.Core"), Ctors(),
    M("Ombrel"), C("UITweenRotation", &Tebrix_Ombrel_UITweenRotationWrap::Register),
    M("Analytics.Reporting"),
    M("TextMesh"), C("MeshText", &script::RegisterTextMeshMeshText),
    C("MeshTextInfo", &script::RegisterTextMeshMeshTextInfo),
    M("IO"),
    C("Tebrix_Launcher", &Tebrix_IO_Tebrix_LauncherWrap::Register),
    C("Tebrix_EngineLogger", &Tebrix_IO_Tebrix_EngineLoggerWrap::Register),
    C("UiLoop", &Tebrix_IO_UiLoopWrap::Register),
    C("Tebrix_LauncherArgs", &Tebrix_IO_Tebrix_LauncherArgsWrap::Register),
    C("Tebrix_WebSocketDispatcher", &Tebrix_IO_Tebrix_WebSocketDispatcherWrap::Register),
    C("Tebrix_WebSocketLauncher", &Tebrix_IO_Tebrix_WebSocketLauncherWrap::Register),
    C("Tebrix_WebSocketDelegate", &Tebrix_IO_Tebrix_WebSocketDelegateWrap::Register),
    M("Http"), C("WebSocket", &Tebrix_Http_WebSocketWrap::Register),
    C("Manager", &Tebrix_Http_ManagerWrap::Register), C("Request", &Tebrix_Http_RequestWrap::Register),
    C("Response", &Tebrix_Http_ResponseWrap::Register), C("Uri", &Tebrix_Http_UriWrap::Register),
    C("Certificate", &Tebrix_Http_CertificateWrap::Register), Ctors(),
    M("Scroller.Lists"), C("ListScroller", &script::RegisterScrollerListsListScroller), Ctors(),
    M("Korrin"), C("CSharpFunc"), C("CallLuaFunc"),
    M("SG_BJL"), C("BJL_InitOnStart"),
    // Modules of the host's nested callback types.
    M("TouchTriggerUtility"), Ctors(), M("CollisionTriggerUtility"), Ctors(),
    M("Tebrix_NotificationToLua"), Ctors(), M("RichTextDelegateUtil"), Ctors(),
    M("Tarnel.Simplifier"), Ctors(), M("Tovrak_EventTriggerUtility"), Ctors(),
    M("Tovrak_NotificationToLua"), Ctors(), M("DDS_NotificationToLua"), Ctors(),
};

std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const std::size_t dot = path.find('.');
    parts.push_back(path.substr(0, dot));
    if (dot == std::string_view::npos) break;
    path.remove_prefix(dot + 1);
  }
  return parts;
}

// Walks the open modules from `from` to `to` (both below the global table), closing what is
// not shared and opening the rest; answers how many it opened.
int Move(script::Binder& b, std::vector<std::string_view>& open, const std::vector<std::string_view>& to) {
  std::size_t common = 0;
  while (common < open.size() && common < to.size() && open[common] == to[common]) ++common;
  while (open.size() > common) {
    b.EndModule();
    open.pop_back();
  }
  int opened = 0;
  for (std::size_t i = common; i < to.size(); ++i, ++opened) {
    b.BeginModule(std::string(to[i]));
    open.push_back(to[i]);
  }
  return opened;
}

std::string SecondsText(float seconds) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, seconds);
  return std::string(buf, res.ptr);
}

}  // namespace

const std::vector<LuaBinder::Row>& LuaBinder::Rows() { return kRows; }

LuaBinder::Stats LuaBinder::Bind(script::LuaState& state) {
  // The engine's real-time clock, not the wall clock: under a fixed-step player it follows
  // the frame clock, so the logged cost is reproducible there.
  const float start = engine::Time::realtimeSinceStartup();
  Stats stats;
  // Host components in the global table derive from engine kinds that the engine's module
  // registers later: declared now, they are placed and completed by their own rows.
  script::ClassRegistry& classes = script::ClassRegistry::Current(state.L());
  classes.Declare(typeid(engine::Object), "Object");
  classes.Declare(typeid(engine::Component), "Component");
  classes.Declare(typeid(engine::Behaviour), "Behaviour");
  classes.Declare(typeid(engine::DownloadHandler), "DownloadHandler");
  classes.Declare(typeid(engine::ScriptedDownloadHandler), "ScriptedDownloadHandler");
  // The canvas raycaster (UI module) derives from the event system module's base.
  classes.Declare(typeid(engine::Raycaster), "Raycaster");
  classes.Declare(typeid(engine::CertificateHandler), "CertificateHandler");
  classes.Declare(typeid(engine::Enumerator), "Enumerator");
  classes.Declare(typeid(engine::MaskedGraphic), "MaskedGraphic");
  // The text mesh effect Gradient derives from the UI module's mesh effect.
  classes.Declare(typeid(engine::MeshEffect), "MeshEffect");
  classes.Declare(typeid(engine::Dropdown), "Dropdown");
  // The simplifier manager (listed first) derives from MeshSimplify.
  classes.Declare(typeid(Tarnel::MeshSimplify), "MeshSimplify");
  // Host components that node templates name.
  Ombrel::DeclareUITweenFields();
  Tarnel::MeshSimplify::DeclareFields();
  hostui::DeclareWendleFields();
  hostui::DeclareWidgetFields();
  DeclareEffectFields();
  hostui::DeclareRichTextFields();
  hostui::DeclareListFields();
  script::Binder b(state);
  b.BeginModule("");
  stats.modulesOpened = 1;
  std::vector<std::string_view> open;
  std::string current;
  for (const Row& row : kRows) {
    switch (row.kind) {
      case Kind::Module:
        if (*row.name) stats.modulesOpened += Move(b, open, Split(row.name));
        current = row.name;
        break;
      case Kind::Class:
        if (row.reg) {
          row.reg(b);
          ++stats.classes;
        }
        break;
      case Kind::Constructors:
        stats.constructors += RegisterConstructors(b, current);
        break;
    }
  }
  Move(b, open, {});
  b.EndModule();
  b.Finish();
  stats.seconds = engine::Time::realtimeSinceStartup() - start;
  engine::Log::Info("Register lua type cost time: " + SecondsText(stats.seconds));
  return stats;
}

}  // namespace hostcore
