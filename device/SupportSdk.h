#pragma once
// Stand-in of the customer-support SDK: initialisation with a ready handler, the pages shown
// with their configurations (kept as plain structs), user information, language, the unread
// handler, the network check and the upload-log path. Every call is recorded (SdkRecord
// "support"); the test fires the ready, unread and network-check handlers, on the main
// thread or from a worker. Safe to call from any thread.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace device {

class SupportSdk {
 public:
  enum class ConversationMoment { Always, AfterMarkingUnhelpful };
  enum class PushPlatform { Cloud };
  struct ConversationConfig {
    std::optional<std::string> storyNode;
    bool humanSupportIntent = false;
    std::optional<std::string> welcomeMessage;
    bool alwaysShowHumanSupportButtonInBotPage = false;
    bool operator==(const ConversationConfig&) const = default;
  };
  struct FaqConfig {
    ConversationMoment moment = ConversationMoment::AfterMarkingUnhelpful;
    ConversationConfig conversation;
    bool operator==(const FaqConfig&) const = default;
  };
  struct OperationConfig {
    std::optional<int> selectIndex;
    std::optional<std::string> conversationTitle;
    std::optional<ConversationConfig> conversation;
    bool operator==(const OperationConfig&) const = default;
  };
  struct UserConfig {
    std::string userId, userName, userTags, pushToken;
    PushPlatform pushPlatform = PushPlatform::Cloud;
    std::string customData;
    bool operator==(const UserConfig&) const = default;
  };
  struct Show {
    enum class Page { Conversation, AllFaqSections, FaqSection, SingleFaq, Operation } page;
    std::string id;  // the section or FAQ id
    ConversationConfig conversation;
    FaqConfig faq;
    OperationConfig operation;
  };

  static SupportSdk& Get();
  void Reset();

  void Init(const std::string& appKey, const std::string& domain, const std::string& appId, const std::string& language);
  void SetOnInitializedCallback(std::function<void()> ready);
  std::string GetSdkVersion();
  void ShowConversation(const ConversationConfig& c);
  void ShowAllFaqSections(const FaqConfig& c);
  void ShowFaqSection(const std::string& sectionId, const FaqConfig& c);
  void ShowSingleFaq(const std::string& faqId, const FaqConfig& c);
  void ShowOperation(const OperationConfig& c);
  void UpdateUserInfo(const UserConfig& c);
  void ResetUserInfo();
  void UpdateLanguage(const std::string& language);
  bool IsShowing();
  void SetOnOperationUnreadChangedCallback(std::function<void(bool)> handler);
  void StartNetworkCheck(const std::string& host, std::function<void(const std::string&)> result);
  void SetUploadLogPath(const std::string& path);

  // ---- the test's side ----
  bool FireReady(bool fromWorker);
  bool FireUnread(bool hasUnread, bool fromWorker);
  bool FireNetworkCheck(const std::string& netLog, bool fromWorker);
  std::vector<Show> shows() const;
  std::vector<UserConfig> users() const;
  int initCalls() const;

 private:
  SupportSdk() = default;
  mutable std::mutex mutex_;
  std::function<void()> ready_;                    // guarded by mutex_
  std::function<void(bool)> unread_;               // guarded by mutex_
  std::function<void(const std::string&)> check_;  // guarded by mutex_
  std::vector<Show> shows_;                        // guarded by mutex_
  std::vector<UserConfig> users_;                  // guarded by mutex_
  int inits_ = 0;                                  // guarded by mutex_
};

}  // namespace device
