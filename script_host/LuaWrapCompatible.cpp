/*
 * Turns two constant name tables into a flat list of Lua assignments and runs them against a
 * state. Build makes that list once and Statements keeps it; LuaWrapStr joins it into text, while
 * Run executes the same entries one by one with a guard put before each alias. The classes have to
 * be registered before Run, because each guard tests the prefixed name at the moment its statement
 * executes.
 */
#include "script_host/LuaWrapCompatible.h"

#include <set>
#include <string_view>

#include "script_runtime/LuaState.h"
#include "script_runtime/ScriptError.h"
#include "startup/Util.h"

namespace hostcore {

// The order here is the order of the script: a module's table guard is emitted just before the
// first alias that names the module. An entry with an empty module gets no guard.
const std::vector<LuaWrapCompatible::Alias>& LuaWrapCompatible::Aliases() {
  static const std::vector<Alias> aliases = {
      {"HostCore", "ByteBuffer"},     {"HostCore", "SoundManager"},     {"HostCore", "ResourceManager"},
      {"HostCore", "SceneManager"},   {"HostCore", "GameManager"},      {"HostCore", "AppConst"},
      {"HostCore", "ThreadDownloadFile"},
      {"Skeleton", "AnimationState"}, {"Skeleton", "TrackEntry"},       {"Skeleton", "Event"},
      {"Skeleton", "EventData"},      {"Skeleton", "Skeleton"},
      {"", "NotificationToLua"},
      {"IO", "Launcher"},             {"IO", "EngineLogger"},           {"IO", "LauncherArgs"},
      {"IO", "WebSocketDispatcher"},  {"IO", "WebSocketLauncher"},      {"IO", "WebSocketDelegate"},
      {"", "DropdownUI"},             {"", "DoTween"},                  {"", "SocketClient"},
      {"", "ActionManager"},          {"", "AnimatorManager"},          {"", "MessageCenter"},
      {"", "MessageFunc"},            {"", "UIEvent"},
  };
  return aliases;
}

// Each name becomes an assignment to itself, such as "Engine.UI.Text = Engine.UI.Text". In plain
// Lua tables that changes nothing when the class exists, but it raises an error when a parent such
// as Engine.UI is nil.
const std::vector<const char*>& LuaWrapCompatible::Identities() {
  static const std::vector<const char*> names = {
      // the engine's module
      "Engine.Object", "Engine.Component", "Engine.Behaviour", "Engine.Transform", "Engine.RectTransform",
      "Engine.Node", "Engine.Time", "Engine.Application", "Engine.Input", "Engine.Screen", "Engine.Log",
      "Engine.Prefs", "Engine.AsyncOperation", "Engine.AssetBundle", "Engine.TextAsset", "Engine.Texture2D",
      "Engine.Sprite", "Engine.AudioClip", "Engine.AudioSource", "Engine.Font", "Engine.Material",
      "Engine.Camera", "Engine.Canvas", "Engine.Animator", "Engine.ParticleSystem", "Engine.Scene",
      "Engine.UI.Text", "Engine.UI.Image", "Engine.UI.RawImage", "Engine.UI.Button", "Engine.UI.Toggle",
      "Engine.UI.Slider", "Engine.UI.ScrollView", "Engine.UI.InputField", "Engine.UI.Dropdown",
      "Engine.UI.WendleRect", "Engine.UI.LoopVerticalScrollRect",
      // the host
      "HostCore.Util",
      "TouchTriggerUtility", "CollisionTriggerUtility", "SortLayerReset", "ScreenScaleFactor", "UIGridView",
      "HallCoinEffect", "LuaCallback", "PointerEventListener", "DragEx", "PageView", "UIDepth", "RichText",
      "DownloadFile", "DownloadHandlerEx", "CustomDropdown", "MeshSimplifyMgr", "GuideLayer", "AndroidNative",
      "BaiduUtil", "FacebookUtil", "FirebaseUtil", "AppleUtil", "AIHelpUtil", "BestHttpWWW", "BestHttpWWWForm",
      "Client", "AppInfo", "ScrollerController", "WebRequestCertificate",
      "Ombrel.UITweenRotation", "IO.UiLoop",
      // the mini-games
      "Korrin_GameManager", "Korrin_ItemRoller", "Korrin_ItemGraphic", "Korrin_ItemLine", "Korrin_ItemLayout",
      "Korrin_CircleRoller", "Korrin_CircleMotion", "Korrin_CoinEffect", "Korrin_CoinMotion",
      "Korrin.CSharpFunc", "Korrin.CallLuaFunc",
      "BY_EngineToLua", "BY_FishAction", "BY_BulletAction", "BY_SkeletonAnimAction", "BY_SceneAnimController",
      "BY_LockFishAction", "BY_FishAnimController", "BY_ScratchImage", "BY_ScreenWaveEffect", "BY_SlotMachine",
      "BY_NotificationToLua", "BY_CreateLightning",
      "Vantor_ItemLine", "Vantor_CoinEffect", "Vantor_CoinMotion", "Vantor_EaseFunc", "YuXiaXie_TextSpacing",
      "YuXiaXie_Coin", "SaiBao_TextSpacing", "SaiBao_Coin", "Quillo_AnimatorEventHandle",
      "Quillo_UIParticleScale", "BJL_RubPoker", "SG_BJL.BJL_InitOnStart",
      "Tovrak_DPoolMgr", "Tovrak_LuaComponent", "Tovrak_DBattleController", "Tovrak_SceneMgr",
      "Tovrak_EventTriggerUtility", "Tovrak_GlobalMgr", "Tovrak_ScrollRefresh", "Tovrak_CloundAnimation",
      "Tovrak_SkeletonAnimation", "Tovrak_SkeletonCode", "Tovrak_ScrollFlow", "Tovrak_ScrollFlowItem",
      "Tovrak_FrameAnimation", "Tovrak_AnimatorController", "Tovrak_DActorController",
      "Tovrak_PaotaiController", "Tovrak_GlobalBase", "Tovrak_DoPath", "Tovrak_DoTweenEx", "Tovrak_BezierMgr",
      "Tovrak_LensMgr", "Tovrak_ResMgr", "Tovrak_SoundManager", "Tovrak_WidgetController",
      "Tovrak_ScreenScaleFactor", "Tovrak_UIDepth", "Tovrak_Util", "Tovrak_DoTween", "Tovrak_DetailDebugger",
      "Tovrak_SimpleDebugger", "Tovrak_PointerEventListener", "Tovrak_DObjectMonster", "Tovrak_DObjectWeapon",
      "Tovrak_DObjectWidget", "Tovrak_DCollisionController", "Tovrak_NotificationToLua", "Tovrak_LuaBridge",
      "Tovrak_LightmapController", "DDS_GlobalMgr", "DDS_DPoolMgr", "DDS_DObjectMonster", "DDS_DObjectWeapon",
      "DDS_NotificationToLua",
  };
  return names;
}

namespace {

// ("IO", "Launcher") gives "IO.Launcher" and ("", "DoTween") gives "DoTween". Without the empty
// case the result would start with a dot, which Lua cannot parse.
std::string Qualified(std::string_view module, std::string_view name) {
  return module.empty() ? std::string(name) : std::string(module) + "." + std::string(name);
}

// One line of the script, and for an alias the prefixed class it copies: an alias of a class
// that was not registered is skipped rather than storing nil over the plain name.
struct Statement {
  // Holds no line ending; LuaWrapStr adds it.
  std::string text;
  // Empty for module guards, clears and identities, which Run executes without a check.
  std::string copies;
};

// The first alias, ("HostCore", "ByteBuffer"), yields "HostCore = HostCore or {}", then
// "HostCore.ByteBuffer = HostCore.Tebrix_ByteBuffer", then "HostCore.Tebrix_ByteBuffer = nil". The
// next HostCore alias yields only the last two kinds of line.
std::vector<Statement> Build() {
  std::vector<Statement> out;
  // The views point into the string literals of the alias table, so they stay valid for as long as
  // the set needs them.
  std::set<std::string_view> guarded;
  for (const LuaWrapCompatible::Alias& a : LuaWrapCompatible::Aliases()) {
    const std::string_view module = a.module;
    // insert reports true only the first time a module is seen, and "or {}" keeps a table that
    // registration has already filled.
    if (!module.empty() && guarded.insert(module).second)
      out.push_back({std::string(module) + " = " + std::string(module) + " or {}", ""});
    const std::string plain = Qualified(module, a.name);
    const std::string prefixed = Qualified(module, std::string("Tebrix_") + a.name);
    out.push_back({plain + " = " + prefixed, prefixed});
    // Must follow the copy, or the alias would read nil. When Run skips the copy, this line still
    // runs and clears a field that is already nil.
    out.push_back({prefixed + " = nil", ""});
  }
  for (const char* name : LuaWrapCompatible::Identities()) out.push_back({std::string(name) + " = " + name, ""});
  return out;
}

// One shared list, so the text from LuaWrapStr and the statements Run executes cannot drift apart.
const std::vector<Statement>& Statements() {
  static const std::vector<Statement> statements = Build();
  return statements;
}

}  // namespace

// The text holds the bare statements without Run's registration checks, so executing it as one
// chunk would store nil for an unregistered class and stop at the first error.
const std::string& LuaWrapCompatible::LuaWrapStr() {
  static const std::string text = [] {
    std::string t;
    for (const Statement& s : Statements()) t += s.text + "\r\n";
    return t;
  }();
  return text;
}

// For an alias the chunk reads "if HostCore.Tebrix_ByteBuffer == nil then error(...) end
// HostCore.ByteBuffer = HostCore.Tebrix_ByteBuffer". Error level 0 keeps Lua from putting a chunk
// position in front of the message.
int LuaWrapCompatible::Run(script::LuaState& state) {
  int failed = 0;
  for (const Statement& s : Statements()) {
    // The guard shares the statement's chunk: one compile per line at start-up.
    const std::string guard =
        s.copies.empty() ? "" : "if " + s.copies + " == nil then error('" + s.copies + " is not registered', 0) end ";
    try {
      // The leading "=" makes Lua show the rest of the chunk name as it stands in error messages.
      state.DoString(guard + s.text, "=LuaWrapCompatible");
    } catch (const script::ScriptError& e) {
      // Only a ScriptError counts as a skipped statement; another exception type leaves Run and
      // ends the pass.
      ++failed;
      Util::LogWarning("LuaWrapCompatible: skipped \"" + s.text + "\": " + e.message());
    }
  }
  return failed;
}

}  // namespace hostcore
