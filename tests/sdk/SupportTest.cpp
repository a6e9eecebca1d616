// Customer support: one initialisation, the pages' configurations per mode, user information
// with the push token, and the SDK's handlers from a worker reaching scripts at the drain.

#include "SdkFixture.h"

namespace {

using device::SupportSdk;
using Page = SupportSdk::Show::Page;
using Moment = SupportSdk::ConversationMoment;

class SupportTest : public SdkFixture {};

TEST_F(SupportTest, OnlyTheFirstInitCountsAndItsFunctionRunsAfterTheReadyHandler) {
  // The language is set first because Init passes it to the SDK, where it is the fourth argument.
  // The second Init neither calls the SDK again nor replaces the stored function.
  Run("AIHelpUtil.Language = 'en' AIHelpUtil.Init(function() add('first') end) AIHelpUtil.Init(function() add('second') end)");
  EXPECT_TRUE(Eval<bool>("AIHelpUtil.initializing"));
  EXPECT_FALSE(Eval<bool>("AIHelpUtil.initialized"));
  EXPECT_EQ(SupportSdk::Get().initCalls(), 1);
  const auto init = device::SdkRecord::Of("support", "Init").at(0);
  EXPECT_EQ(init.args[3].AsString(), "en");
  ASSERT_TRUE(SupportSdk::Get().FireReady(true));
  // The flag changes as soon as the ready handler runs, while the script function waits for the
  // Step below.
  EXPECT_TRUE(Eval<bool>("AIHelpUtil.initialized"));
  EXPECT_EQ(Got(), "");
  Step();
  EXPECT_EQ(Got(), "first");
  EXPECT_EQ(Logged("AIHelp initialized with version: 4.2.1"), 1);
  // The key and the id are never logged.
  for (const auto& l : log_->Lines())
    EXPECT_TRUE(l.text.find(hostcore::AIHelpUtil::AppKey) == std::string::npos &&
                l.text.find(hostcore::AIHelpUtil::AppId) == std::string::npos);
}

TEST_F(SupportTest, FaqPagesFollowTheModeAndTheGivenTarget) {
  struct Row {
    const char* call;
    Page page;
    const char* id;
    Moment moment;
    bool intent, button;
    // No value means that no welcome text is set, which differs from an empty text.
    std::optional<std::string> welcome;
  };
  // Mode 2 asks for human support and keeps the welcome text, though an empty one counts as none.
  // Mode 1 drops the text and shows the support button instead. Mode 0 offers the conversation
  // after an answer was marked unhelpful. The last row gives both ids, and the section s3 wins
  // over the single question f9.
  const std::vector<Row> rows = {
      {"AIHelpUtil.ShowFAQ(2, 'hi', '', '')", Page::AllFaqSections, "", Moment::Always, true, false, "hi"},
      {"AIHelpUtil.ShowFAQ(2, '', '', '')", Page::AllFaqSections, "", Moment::Always, true, false, std::nullopt},
      {"AIHelpUtil.ShowFAQ(1, 'hi', '', 'f9')", Page::SingleFaq, "f9", Moment::Always, false, true, std::nullopt},
      {"AIHelpUtil.ShowFAQ(0, 'hi', 's3', 'f9')", Page::FaqSection, "s3", Moment::AfterMarkingUnhelpful, false, true,
       std::nullopt},
  };
  for (const Row& row : rows) {
    Run(row.call);
    const SupportSdk::Show show = SupportSdk::Get().shows().back();
    EXPECT_EQ(show.page, row.page) << row.call;
    EXPECT_EQ(show.id, row.id) << row.call;
    EXPECT_EQ(show.faq.moment, row.moment) << row.call;
    EXPECT_EQ(show.faq.conversation.humanSupportIntent, row.intent) << row.call;
    EXPECT_EQ(show.faq.conversation.alwaysShowHumanSupportButtonInBotPage, row.button) << row.call;
    EXPECT_EQ(show.faq.conversation.welcomeMessage, row.welcome) << row.call;
  }
  // Mode 2 keeps the node and the welcome text. Mode 1 drops the text, and the empty node becomes
  // no value.
  Run("AIHelpUtil.ShowConversation('node', 2, 'w') AIHelpUtil.ShowConversation('', 1, 'w')");
  const auto shows = SupportSdk::Get().shows();
  SupportSdk::ConversationConfig human{std::string("node"), true, std::string("w"), false};
  SupportSdk::ConversationConfig bot{std::nullopt, false, std::nullopt, true};
  // The rows above have already opened pages, so the two conversations are read from the end of
  // the list.
  EXPECT_EQ(shows[shows.size() - 2].conversation, human);
  EXPECT_EQ(shows.back().conversation, bot);
}

TEST_F(SupportTest, OperationPageSelectsATabOrBuildsTheConversation) {
  // Tab 0 selects that tab and drops the title and the welcome text. With -1 no tab is selected,
  // and both texts are used.
  Run("AIHelpUtil.ShowOperation(0, 'title', 'welcome') AIHelpUtil.ShowOperation(-1, 'title', 'welcome')");
  const auto shows = SupportSdk::Get().shows();
  ASSERT_EQ(shows.size(), 2u);
  EXPECT_EQ(shows[0].operation, (SupportSdk::OperationConfig{0, std::nullopt, std::nullopt}));
  // A conversation in the bot's form that keeps its welcome text, unlike ShowConversation in mode
  // 1.
  SupportSdk::ConversationConfig c{std::nullopt, false, std::string("welcome"), true};
  EXPECT_EQ(shows[1].operation, (SupportSdk::OperationConfig{std::nullopt, std::string("title"), c}));
}

TEST_F(SupportTest, UserInformationCarriesThePushTokenOnceOneArrived) {
  Run("AIHelpUtil.UpdateUserInfo('p1', 'Ana', 'vip', '{\"lv\":3}')");
  // The token is read at the time of each call. Storing it sends nothing by itself, so the first
  // user entry stays without it and the count is 2, not 3.
  hostcore::FirebaseManager::SetToken("tok-1234567890");
  Run("AIHelpUtil.UpdateUserInfo('p1', 'Ana', 'vip', '{}')");
  const auto users = SupportSdk::Get().users();
  ASSERT_EQ(users.size(), 2u);
  // Without a token the push field is empty, but the platform is still set.
  EXPECT_EQ(users[0], (SupportSdk::UserConfig{"p1", "Ana", "vip", "", SupportSdk::PushPlatform::Cloud, "{\"lv\":3}"}));
  EXPECT_EQ(users[1].pushToken, "tok-1234567890");
  Run("AIHelpUtil.UpdateSDKLanguage('th') AIHelpUtil.ResetUserInfo() AIHelpUtil.IsAIHelpShowing()");
  // UpdateSDKLanguage passes th on to the SDK and leaves the Language field as it was.
  EXPECT_EQ(Eval<std::string>("AIHelpUtil.Language"), "id");
  EXPECT_EQ(device::SdkRecord::Of("support", "UpdateLanguage").at(0).args[0].AsString(), "th");
}

TEST_F(SupportTest, HandlersFromAWorkerReachScriptsAtTheDrain) {
  // The handler calls tostring because the value arrives as a boolean. The SDK handler is
  // registered separately from the script slot, and both are needed.
  Run(R"(Tebrix_NotificationToLua.OnOperationUnreadChangedCallback = function(b) add(tostring(b)) end
         AIHelpUtil.SetOnOperationUnreadChangedCallback()
         AIHelpUtil.SetNetworkCheckHostAddress('support.example'))");
  ASSERT_TRUE(SupportSdk::Get().FireUnread(true, true));
  EXPECT_EQ(Got(), "");
  Step();
  EXPECT_EQ(Got(), "true");
  ASSERT_TRUE(SupportSdk::Get().FireNetworkCheck("ping ok", true));
  // The network result is written to the log directly, so no Step is needed before this check.
  EXPECT_EQ(Logged("OnNetworkCheckResult:ping ok"), 1);
}

TEST_F(SupportTest, TheUploadLogPathMustBeAFileInTheDataFolder) {
  const std::string inside = engine::Application::persistentDataPath() + "/logs/upload.txt";
  // The first path lies inside the data folder and is accepted, the second lies outside it. The
  // call below gives the folder itself, which is no file. Both refusals are logged as errors and
  // do not stop the script, so one call reaches the SDK and two error lines remain.
  Run("AIHelpUtil.SetUploadLogPath('" + inside + "') AIHelpUtil.SetUploadLogPath('/etc/passwd')");
  Run("AIHelpUtil.SetUploadLogPath('" + engine::Application::persistentDataPath() + "')");
  const auto calls = device::SdkRecord::Of("support", "SetUploadLogPath");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args[0].AsString(), inside);
  EXPECT_EQ(Logged("[Error]"), 2);
}

}  // namespace
