#include "device/SupportSdk.h"

#include "device/SdkRecord.h"

namespace device {

namespace {
void Record(const char* method, JavaArgs args = {}) { SdkRecord::Add("support", method, std::move(args)); }
JavaValue Opt(const std::optional<std::string>& s) { return s ? JavaValue(*s) : JavaValue::Null(); }
JavaArgs Describe(const SupportSdk::ConversationConfig& c) {
  return {Opt(c.storyNode), c.humanSupportIntent, Opt(c.welcomeMessage), c.alwaysShowHumanSupportButtonInBotPage};
}
JavaArgs Describe(const SupportSdk::FaqConfig& c) {
  JavaArgs a{c.moment == SupportSdk::ConversationMoment::Always ? "always" : "afterMarkingUnhelpful"};
  for (auto& v : Describe(c.conversation)) a.push_back(v);
  return a;
}
}  // namespace

SupportSdk& SupportSdk::Get() {
  static SupportSdk sdk;
  return sdk;
}

void SupportSdk::Reset() {
  std::lock_guard lock(mutex_);
  ready_ = {};
  unread_ = {};
  check_ = {};
  shows_.clear();
  users_.clear();
  inits_ = 0;
}

void SupportSdk::Init(const std::string& appKey, const std::string& domain, const std::string& appId,
                      const std::string& language) {
  Record("Init", {appKey, domain, appId, language});
  std::lock_guard lock(mutex_);
  ++inits_;
}

void SupportSdk::SetOnInitializedCallback(std::function<void()> ready) {
  Record("SetOnInitializedCallback");
  std::lock_guard lock(mutex_);
  ready_ = std::move(ready);
}

std::string SupportSdk::GetSdkVersion() {
  Record("GetSdkVersion");
  return "4.2.1";
}

void SupportSdk::ShowConversation(const ConversationConfig& c) {
  Record("ShowConversation", Describe(c));
  std::lock_guard lock(mutex_);
  shows_.push_back({Show::Page::Conversation, "", c, {}, {}});
}

void SupportSdk::ShowAllFaqSections(const FaqConfig& c) {
  Record("ShowAllFaqSections", Describe(c));
  std::lock_guard lock(mutex_);
  shows_.push_back({Show::Page::AllFaqSections, "", {}, c, {}});
}

void SupportSdk::ShowFaqSection(const std::string& sectionId, const FaqConfig& c) {
  JavaArgs a{sectionId};
  for (auto& v : Describe(c)) a.push_back(v);
  Record("ShowFaqSection", std::move(a));
  std::lock_guard lock(mutex_);
  shows_.push_back({Show::Page::FaqSection, sectionId, {}, c, {}});
}

void SupportSdk::ShowSingleFaq(const std::string& faqId, const FaqConfig& c) {
  JavaArgs a{faqId};
  for (auto& v : Describe(c)) a.push_back(v);
  Record("ShowSingleFaq", std::move(a));
  std::lock_guard lock(mutex_);
  shows_.push_back({Show::Page::SingleFaq, faqId, {}, c, {}});
}

void SupportSdk::ShowOperation(const OperationConfig& c) {
  JavaArgs a{c.selectIndex ? JavaValue(std::int32_t(*c.selectIndex)) : JavaValue::Null(), Opt(c.conversationTitle)};
  if (c.conversation)
    for (auto& v : Describe(*c.conversation)) a.push_back(v);
  Record("ShowOperation", std::move(a));
  std::lock_guard lock(mutex_);
  shows_.push_back({Show::Page::Operation, "", {}, {}, c});
}

void SupportSdk::UpdateUserInfo(const UserConfig& c) {
  // The token is recorded by its length only: the record may be written to a file.
  Record("UpdateUserInfo", {c.userId, c.userName, c.userTags, std::int32_t(c.pushToken.size()), "cloud", c.customData});
  std::lock_guard lock(mutex_);
  users_.push_back(c);
}

void SupportSdk::ResetUserInfo() { Record("ResetUserInfo"); }
void SupportSdk::UpdateLanguage(const std::string& language) { Record("UpdateLanguage", {language}); }
bool SupportSdk::IsShowing() {
  Record("IsShowing");
  return false;
}

void SupportSdk::SetOnOperationUnreadChangedCallback(std::function<void(bool)> handler) {
  Record("SetOnOperationUnreadChangedCallback");
  std::lock_guard lock(mutex_);
  unread_ = std::move(handler);
}

void SupportSdk::StartNetworkCheck(const std::string& host, std::function<void(const std::string&)> result) {
  Record("StartNetworkCheck", {host});
  std::lock_guard lock(mutex_);
  check_ = std::move(result);
}

void SupportSdk::SetUploadLogPath(const std::string& path) { Record("SetUploadLogPath", {path}); }

bool SupportSdk::FireReady(bool fromWorker) {
  std::function<void()> ready;
  {
    std::lock_guard lock(mutex_);
    ready = ready_;
  }
  if (!ready) return false;
  RunOn(fromWorker, ready);
  return true;
}

bool SupportSdk::FireUnread(bool hasUnread, bool fromWorker) {
  std::function<void(bool)> h;
  {
    std::lock_guard lock(mutex_);
    h = unread_;
  }
  if (!h) return false;
  RunOn(fromWorker, [&] { h(hasUnread); });
  return true;
}

bool SupportSdk::FireNetworkCheck(const std::string& netLog, bool fromWorker) {
  std::function<void(const std::string&)> h;
  {
    std::lock_guard lock(mutex_);
    h = check_;
  }
  if (!h) return false;
  RunOn(fromWorker, [&] { h(netLog); });
  return true;
}

std::vector<SupportSdk::Show> SupportSdk::shows() const {
  std::lock_guard lock(mutex_);
  return shows_;
}

std::vector<SupportSdk::UserConfig> SupportSdk::users() const {
  std::lock_guard lock(mutex_);
  return users_;
}

int SupportSdk::initCalls() const {
  std::lock_guard lock(mutex_);
  return inits_;
}

}  // namespace device
