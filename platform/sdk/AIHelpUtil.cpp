#include "platform/sdk/AIHelpUtil.h"

#include <filesystem>

#include "device/SupportSdk.h"
#include "engine/Log.h"
#include "platform/sdk/FirebaseManager.h"
#include "platform/sdk/MainThread.h"
#include "script_host/NotificationToLua.h"
#include "startup/Util.h"

namespace hostcore {

namespace {

using Sdk = device::SupportSdk;

bool Given(const AIHelpUtil::Text& t) { return !(t && t->empty()); }
std::string Value(const AIHelpUtil::Text& t) { return t.value_or(""); }

Sdk::ConversationConfig WithHumanButton() {
  Sdk::ConversationConfig c;
  c.alwaysShowHumanSupportButtonInBotPage = true;
  return c;
}

}  // namespace

void AIHelpUtil::Init(script::LuaFunction cb) {
  if (initializing) return;
  initializing = true;
  initCB = std::move(cb);
  Sdk& sdk = Sdk::Get();
  sdk.Init(AppKey, Domain, AppId, Language);
  sdk.SetOnInitializedCallback([] {
    engine::Log::Info("AIHelp initialized with version: " + Sdk::Get().GetSdkVersion());
    initialized.store(true);
    PostToMain([] {
      if (initCB) initCB.Call();
    });
  });
}

void AIHelpUtil::ShowConversation(const Text& storyNode, int type, const Text& welcome) {
  Sdk::ConversationConfig c;
  if (Given(storyNode)) c.storyNode = Value(storyNode);
  if (type == 2) {
    c.humanSupportIntent = true;
    if (Given(welcome)) c.welcomeMessage = Value(welcome);
  } else if (type == 1) {
    c.alwaysShowHumanSupportButtonInBotPage = true;
  }
  Sdk::Get().ShowConversation(c);
}

void AIHelpUtil::ShowFAQ(int type, const Text& welcome, const Text& sectionId, const Text& faqId) {
  Sdk::FaqConfig faq;
  if (type == 2) {
    faq.moment = Sdk::ConversationMoment::Always;
    faq.conversation.humanSupportIntent = true;
    if (Given(welcome)) faq.conversation.welcomeMessage = Value(welcome);
  } else {
    faq.moment = type == 1 ? Sdk::ConversationMoment::Always : Sdk::ConversationMoment::AfterMarkingUnhelpful;
    faq.conversation = WithHumanButton();
  }
  if (Given(sectionId)) Sdk::Get().ShowFaqSection(Value(sectionId), faq);
  else if (Given(faqId)) Sdk::Get().ShowSingleFaq(Value(faqId), faq);
  else Sdk::Get().ShowAllFaqSections(faq);
}

void AIHelpUtil::ShowOperation(int selectIndex, const Text& title, const Text& welcome) {
  Sdk::OperationConfig op;
  if (selectIndex < 0) {
    Sdk::ConversationConfig c = WithHumanButton();
    if (Given(welcome)) c.welcomeMessage = Value(welcome);
    if (Given(title)) op.conversationTitle = Value(title);
    op.conversation = c;
  } else {
    op.selectIndex = selectIndex;
  }
  Sdk::Get().ShowOperation(op);
}

void AIHelpUtil::UpdateUserInfo(const std::string& playerId, const std::string& playerName, const std::string& tags,
                                const std::string& jsonString) {
  Sdk::UserConfig u;
  u.userId = playerId;
  u.userName = playerName;
  u.userTags = tags;
  u.pushToken = FirebaseManager::GetFirebaseToken();
  u.pushPlatform = Sdk::PushPlatform::Cloud;
  u.customData = jsonString;
  Sdk::Get().UpdateUserInfo(u);
}

void AIHelpUtil::ResetUserInfo() { Sdk::Get().ResetUserInfo(); }
void AIHelpUtil::UpdateSDKLanguage(const std::string& lan) { Sdk::Get().UpdateLanguage(lan); }
void AIHelpUtil::IsAIHelpShowing() { Sdk::Get().IsShowing(); }

void AIHelpUtil::SetOnOperationUnreadChangedCallback() {
  Sdk::Get().SetOnOperationUnreadChangedCallback([](bool hasUnread) {
    PostToMain([hasUnread] { OnOperationUnreadChangedCallback(hasUnread); });
  });
}

void AIHelpUtil::OnOperationUnreadChangedCallback(bool hasUnreadArticles) {
  NotificationToLua::Raise(NotificationToLua::OnOperationUnreadChangedCallback, hasUnreadArticles);
}

void AIHelpUtil::SetNetworkCheckHostAddress(const std::string& hostAddress) {
  Sdk::Get().StartNetworkCheck(hostAddress, &OnNetworkCheckResult);
}

void AIHelpUtil::OnNetworkCheckResult(const std::string& netLog) { engine::Log::Info("OnNetworkCheckResult:" + netLog); }

void AIHelpUtil::SetUploadLogPath(const std::string& path) {
  // IsWritablePath logs the refusal as an error line; a folder is no log file either.
  if (!Util::IsWritablePath(path, "AIHelpUtil.SetUploadLogPath")) return;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    Util::LogError("AIHelpUtil.SetUploadLogPath: " + path + " is a folder, not a file");
    return;
  }
  Sdk::Get().SetUploadLogPath(path);
}

void AIHelpUtil::Clear() {
  Language = "id";
  initialized.store(false);
  initializing = false;
  initCB = {};
}

}  // namespace hostcore
