#pragma once
// AIHelpUtil: the support SDK: one initialisation with the account's settings, the support
// pages in their modes (2: human support, 1: the bot page with the human-support button,
// others: the default), the user information (carrying the push token), the language, the
// unread-articles event, the network check and the upload-log path. The SDK's handlers may
// run on its threads; they write the log and the atomic flag and hand script calls to the
// main thread. The account's key and id are never logged. Main thread only, except the
// handlers.

#include <atomic>
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "script_runtime/LuaFunction.h"

namespace hostcore {

class AIHelpUtil : public engine::Behaviour {
 public:
  // The support account (settings.json "supportAppKey", "supportDomain", "supportAppId").
  static inline std::string AppKey = "TEBRIX_app_00000000000000000000000000000000";
  static inline std::string Domain = "tebrix.aihelp.net";
  static inline std::string Language = "id";
  static inline std::string AppId = "tebrix_platform_00000000000000000000000000000000";
  static inline std::atomic<bool> initialized{false};
  static inline bool initializing = false;
  static inline script::LuaFunction initCB;

  using Text = std::optional<std::string>;  // absent counts as given, like any text but ""

  static void Init(script::LuaFunction cb);
  static void ShowConversation(const Text& storyNode, int type, const Text& welcome);
  static void ShowFAQ(int type, const Text& welcome, const Text& sectionId, const Text& faqId);
  static void ShowOperation(int selectIndex, const Text& title, const Text& welcome);
  static void UpdateUserInfo(const std::string& playerId, const std::string& playerName, const std::string& tags,
                             const std::string& jsonString);
  static void ResetUserInfo();
  static void UpdateSDKLanguage(const std::string& lan);
  static void IsAIHelpShowing();
  static void SetOnOperationUnreadChangedCallback();
  static void OnOperationUnreadChangedCallback(bool hasUnreadArticles);
  static void SetNetworkCheckHostAddress(const std::string& hostAddress);
  static void OnNetworkCheckResult(const std::string& netLog);
  // Only a file inside the writable data folder; another is refused with a logged error.
  static void SetUploadLogPath(const std::string& path);

  // Back to the start of a run (the Lua state is closing, tests).
  static void Clear();
};

}  // namespace hostcore
