// The social bridge: the result rule, the logged-in shortcut, shares that share one function,
// app events, URL checks and results from a worker.

#include "SdkFixture.h"

namespace {

using device::SocialSdk;

class SocialTest : public SdkFixture {
 protected:
  void SetUp() override {
    SdkFixture::SetUp();
    // Defined after the base SetUp, which has to prepare the script side first. res('r') returns a
    // function that adds one line such as r:1|denied|, showing the code and both texts, so an
    // empty text stays visible.
    Run("function res(tag) return function(c, a, b) add(tag .. ':' .. c .. '|' .. a .. '|' .. b) end end");
  }
  // Completes a pending call of the given method and fails if there is none. The Step then lets
  // the result reach the script function, from a worker too.
  void Answer(const std::string& method, const SocialSdk::Result& r, bool worker = false) {
    ASSERT_TRUE(SocialSdk::Get().Answer(method, r, worker)) << method;
    Step();
  }
};

TEST_F(SocialTest, ResultsFollowTheResultRule) {
  struct Row {
    SocialSdk::Result result;
    const char* got;
  };
  // An error text wins over everything, so the second row gives 1 although it is also cancelled. A
  // cancelled result gives 2 with the raw text in the first text place. Otherwise a raw text gives
  // 0 and goes in the second place, and an empty one gives 1, as does the row whose first field is
  // false.
  const std::vector<Row> rows = {
      {{false, "", false, ""}, "r:1||"},
      {{true, "denied", true, "raw"}, "r:1|denied|"},
      {{true, "", true, "raw"}, "r:2|raw|"},
      {{true, "", false, "raw"}, "r:0||raw"},
      {{true, "", false, ""}, "r:1||"},
  };
  for (const Row& row : rows) {
    // Each row makes its own request, because an answer uses up a pending one.
    Run("got = {} FacebookUtil.AppRequest('m', 1, 'o', {'a', 'b'}, 'd', 't', res('r'))");
    Answer("AppRequest", row.result);
    EXPECT_EQ(Got(), row.got);
  }
  const auto call = device::SdkRecord::Of("social", "AppRequest").at(0);
  // The script table arrives as an array of strings in the same order, in its own argument
  // position.
  EXPECT_EQ(call.args[3].AsStringArray(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(SocialTest, LogInWhileLoggedInAnswersAtOnceAndKeepsTheEarlierFunction) {
  Run("FacebookUtil.LogIn({'email'}, res('earlier'))");
  // The quote and the backslash check that the JSON built for the script is escaped.
  SocialSdk::Get().SetLoggedIn(SocialSdk::AccessToken{"u\"1", "tok\\en"});
  Run("FacebookUtil.LogIn('native', {'email'}, res('now'))");
  // Read without a Step: the shortcut calls the function inside LogIn itself.
  EXPECT_EQ(Got(), R"(now:0||{"user_id":"u\"1","access_token":"tok\\en"})");
  SocialSdk::Get().SetLoggedIn(SocialSdk::AccessToken{"42", "plain"});
  Run("got = {} FacebookUtil.LogIn({'email'}, res('plain'))");
  EXPECT_EQ(Got(), R"(plain:0||{"user_id":"42","access_token":"plain"})");
  // One pending call, the first: the two logins made while logged in did not go to the SDK.
  EXPECT_EQ(SocialSdk::Get().pending("LogInWithReadPermissions"), 1);
  Run("got = {}");
  // The real login's result still finds its own function, as the shortcut did not replace it.
  Answer("LogInWithReadPermissions", {true, "", false, "granted"});
  EXPECT_EQ(Got(), "earlier:0||granted");
  // Publish never takes the shortcut; the wrong argument count is a script error.
  Run("got = {} FacebookUtil.LogInForPublish({'publish'}, res('pub'))");
  Answer("LogInWithPublishPermissions", {true, "", true, "back"});
  EXPECT_EQ(Got(), "pub:2|back|");
  EXPECT_NE(ErrorOf("FacebookUtil.LogIn(res('x'))"), "");
  EXPECT_NE(ErrorOf("FacebookUtil.LogInForPublish('a', {}, res('x'), 4)"), "");
  // The function received the access token, but no log line may show it.
  for (const auto& l : log_->Lines()) EXPECT_EQ(l.text.find("plain"), std::string::npos) << l.text;
}

TEST_F(SocialTest, InitCompletesWithTheDeferredLinkOnlyWhenItHasAFunction) {
  SocialSdk::Get().SetDeferredTarget("https://app.example/deep");
  // With no function there is nobody to report to, so completion neither fetches the deferred link
  // nor sets the share dialog mode.
  Run("FacebookUtil.Init(nil)");
  SocialSdk::Get().FireInitComplete(true);
  Step();
  EXPECT_EQ(device::SdkRecord::Of("social", "FetchDeferredAppLink").size(), 0u);
  EXPECT_EQ(SocialSdk::Get().shareDialogMode(), "");

  // The second round differs in two ways: the SDK reports itself initialized, and Init has a
  // function.
  SocialSdk::Get().SetInitialized(true);
  Run("FacebookUtil.Init(function(c) add('init' .. c) end)");
  SocialSdk::Get().FireInitComplete(true);
  Step();
  EXPECT_EQ(Got(), "init0");
  EXPECT_EQ(Eval<std::string>("FacebookUtil.GetDefferedLink()"), "https://app.example/deep");
  EXPECT_EQ(SocialSdk::Get().shareDialogMode(), "Native");
  EXPECT_EQ(Logged("Facebook DeepLinkCallback:https://app.example/deep"), 1);
}

TEST_F(SocialTest, SharesShareOneFunctionAndNeedAbsoluteUrls) {
  // Both shares are pending at once, but the second call's function has replaced the first's. The
  // FeedShare result below therefore arrives under the tag link.
  Run("FacebookUtil.FeedShare('to', 'https://a.example/l', 'n', 'c', 'd', 'https://a.example/p.png', 'm', res('feed'))");
  Run("FacebookUtil.ShareLink('https://a.example/c', 't', 'd', 'https://a.example/q.png', res('link'))");
  Answer("FeedShare", {true, "", false, "posted"}, true);
  EXPECT_EQ(Got(), "link:0||posted");
  Run("got = {}");
  EXPECT_NE(ErrorOf("FacebookUtil.ShareLink('/relative', 't', 'd', 'https://a.example/q.png', res('bad'))"), "");
  // An empty picture address is refused like a relative one.
  EXPECT_NE(ErrorOf("FacebookUtil.FeedShare('to', 'https://a/l', 'n', 'c', 'd', '', 'm', res('bad2'))"), "");
  EXPECT_EQ(SocialSdk::Get().pending("ShareLink"), 1);  // only the first ShareLink reached the SDK
  Answer("ShareLink", {true, "", false, "late"});
  EXPECT_EQ(Got(), "bad2:0||late");  // the failed call still replaced the function
}

TEST_F(SocialTest, AppEventValuesThatAreNoObjectGoWithoutParameters) {
  // The number 3 becomes the text 3. Plain text and an array are no script errors here, unlike in
  // FirebaseUtil.LogEvent: the event is sent with no parameters.
  Run(R"(FacebookUtil.LogAppEvent('lvl', '{"n":3,"s":"x"}') FacebookUtil.LogAppEvent('raw', 'oops')
         FacebookUtil.LogPurchase(1.5, 'USD', '[1]') FacebookUtil.GetAppLink(res('app')) FacebookUtil.LogOut())");
  const auto events = SocialSdk::Get().appEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].params, (SocialSdk::Params{{"n", "3"}, {"s", "x"}}));
  EXPECT_FALSE(events[0].valueToSum);
  EXPECT_TRUE(events[1].params.empty());
  EXPECT_TRUE(events[2].purchase && events[2].params.empty() && events[2].currency == "USD");
  Answer("GetAppLink", {true, "", false, "{\"url\":\"x\"}"}, true);
  EXPECT_EQ(Got(), "app:0||{\"url\":\"x\"}");
}

}  // namespace
