// Analytics, attribution, push tokens and messages, dynamic and short links: the cloud
// stand-in answering on the main thread or from a worker, scripts seeing only the main thread.

#include <thread>

#include "SdkFixture.h"
#include "engine/NativeMessages.h"

namespace {

using device::CloudSdk;
using device::DependencyStatus;

class PushTest : public SdkFixture {
 protected:
  // The manager on Main; its first frame starts the SDK (answered "Available" from a worker
  // unless `held`).
  void StartManager(bool held = false) {
    // The automatic answer has to be taken away before the Step below, because that first frame is
    // when the dependency check starts. A held test then gives the answer itself with
    // AnswerDependencies.
    if (held) CloudSdk::Get().SetAutoDependencyStatus(std::nullopt);
    manager = main_->AddComponent<hostcore::FirebaseManager>();
    Step();
  }
  // Sends the text the way the Android side does, addressed by node name and method name. The Step
  // delivers it, so a test can check the effects as soon as this returns.
  void Token(const std::string& text) {
    engine::NativeMessages::Send("Main", "OnFirebaseTokenRsp", text);
    Step();
  }
  // Null until StartManager has run, so a test must call that before it uses the pointer.
  hostcore::FirebaseManager* manager = nullptr;
};

TEST_F(PushTest, AnalyticsEventsAreDroppedUntilTheSdkIsUpAndKeepMemberOrder) {
  // An event sent before the start is dropped without a script error and is not kept for later:
  // the count of 3 below holds open, ten and purchase, but not early.
  Run("FirebaseUtil.LogEvent('early', '{}')");
  EXPECT_FALSE(Eval<bool>("FirebaseUtil.IsInitialized"));
  StartManager();
  EXPECT_TRUE(Eval<bool>("FirebaseUtil.IsInitialized"));
  // Scripts can read the flag but not set it; the assignment raises an error.
  EXPECT_NE(ErrorOf("FirebaseUtil.IsInitialized = false"), "");
  // The member names run backwards from j to a, so a container that sorts its keys would show up
  // as a changed order. The values mix numbers, text, a boolean and an array.
  Run(R"(FirebaseUtil.LogEvent('open', '{}')
         FirebaseUtil.LogEvent('ten', '{"j":1,"i":"2","h":3,"g":4,"f":5,"e":6,"d":7,"c":8,"b":true,"a":[1]}')
         FirebaseUtil.LogPurchase(9.5, 'USD', 'not even JSON'))");
  const auto events = CloudSdk::Get().events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "open");
  EXPECT_TRUE(events[0].params.empty());
  std::string order;
  // std::get throws if a value is held as another type, so this loop also proves that the number
  // 1, true and the array [1] are all sent as text.
  for (const auto& p : events[1].params) order += p.name + "=" + std::get<std::string>(p.value) + ";";
  EXPECT_EQ(order, "j=1;i=2;h=3;g=4;f=5;e=6;d=7;c=8;b=true;a=[1];");
  EXPECT_EQ(events[2].name, "purchase");
  // A purchase puts the currency first and the amount second, the amount as a double. Its third
  // argument was no JSON at all and still raised no error, unlike the LogEvent calls below.
  EXPECT_EQ(std::get<std::string>(events[2].params[0].value), "USD");
  EXPECT_EQ(std::get<double>(events[2].params[1].value), 9.5);
  // An array, plain text and a null member are each a script error, and each is refused before an
  // event is sent, so the count stays at 3.
  for (const char* bad : {"'[1]'", "'nope'", "'{\"a\":null}'"})
    EXPECT_NE(ErrorOf(std::string("FirebaseUtil.LogEvent('x', ") + bad + ")"), "") << bad;
  EXPECT_EQ(CloudSdk::Get().events().size(), 3u);
}

TEST_F(PushTest, RichEventsSendStringsAndNullForEveryOtherValue) {
  Run(R"(AppsFlyerUtil.TrackRichEvent('buy', '{"a":"x","b":5}'))");
  const auto events = device::AttributionSdk::Get().events();
  ASSERT_EQ(events.size(), 1u);
  // The number 5 is not turned into text here as it is in LogEvent; the key b is kept with no
  // value.
  EXPECT_EQ(events[0].values,
            (device::AttributionSdk::Values{{"a", std::string("x")}, {"b", std::nullopt}}));
  // Each pair gets its own info line, and a missing value prints as nothing after the equals sign.
  EXPECT_EQ(log_->Texts(engine::LogLevel::Info), (std::vector<std::string>{"a=x", "b="}));
  // The array is refused before the attribution SDK is called, so the count below is still 1.
  EXPECT_NE(ErrorOf("AppsFlyerUtil.TrackRichEvent('buy', '[]')"), "");
  EXPECT_EQ(device::AttributionSdk::Get().events().size(), 1u);
  // The id goes into a script global so that the later Eval can read it.
  Run("AppsFlyerUtil.SetCurrencyCode('IDR') AppsFlyerUtil.SetCustomerUserID('u7') id = AppsFlyerUtil.GetAppsFlyerId()");
  EXPECT_EQ(device::AttributionSdk::Get().currencyCode(), "IDR");
  EXPECT_EQ(device::AttributionSdk::Get().customerUserId(), "u7");
  EXPECT_EQ(Eval<std::string>("id"), "1700000000000-1234567890123456789");
}

TEST_F(PushTest, TokenMessagesStoreTheTokenAndHandItToAttributionWithoutLoggingIt) {
  EXPECT_EQ(hostcore::FirebaseManager::GetFirebaseToken(), "");
  // With no token yet, C++ reads an empty string while scripts read nil.
  EXPECT_TRUE(Eval<bool>("FirebaseUtil.GetToken() == nil"));
  const std::string token = "fcm-token-abcdefghijklmnopqrstuvwxyz-0123456789";
  Token("{\"token\":\"" + token + "\"}");
  EXPECT_EQ(Eval<std::string>("FirebaseUtil.GetToken()"), token);
  Token("not json");  // warned; the token stays and nothing is handed on
  EXPECT_EQ(Eval<std::string>("FirebaseUtil.GetToken()"), token);
  EXPECT_EQ(LinesWith("not a JSON object").size(), 1u);
  // An object without a token member counts as an empty token. It replaces the stored one and is
  // handed to attribution, which is why the list below ends with an empty string. Scripts now read
  // an empty string, not nil.
  Token("{\"other\":1}");
  EXPECT_EQ(Eval<std::string>("FirebaseUtil.GetToken()"), "");
  EXPECT_EQ(device::AttributionSdk::Get().uninstallTokens(), (std::vector<std::string>{token, ""}));
  // The log shows the first six characters and the length, here fcm-to…47, enough to tell tokens
  // apart without giving one away.
  EXPECT_EQ(LinesWith("OnFirebaseTokenRsp：fcm-to…" + std::to_string(token.size())).size(), 1u);
  for (const auto& l : log_->Lines()) EXPECT_EQ(l.text.find(token), std::string::npos) << l.text;
}

TEST_F(PushTest, PushMessagesAndTheMessagingStartReachScriptsOnTheMainThread) {
  // The token request is left unanswered, so no token message mixes with the push messages checked
  // here.
  activity->SetAnswer("reqFirebaseToken", std::nullopt);
  Run(R"(Tebrix_NotificationToLua.OnFirebaseMsgReceived = function(j) add('msg:' .. j) end
         Tebrix_NotificationToLua.OnCloudMessageReceived = function(a, b, c, d) add(a .. '/' .. b .. '/' .. c .. '/' .. d) end
         FirebaseUtil.ReqToken() FirebaseUtil.SubscribeTopic('news') FirebaseUtil.UnsubscribeTopic('old'))");
  EXPECT_EQ(ActivityCalls("reqFirebaseToken"), 1);
  EXPECT_EQ(activity->CallsOf("subscribeFirebaseTopic")[0].args[0].AsString(), "news");
  EXPECT_EQ(activity->CallsOf("unsubscribeFirebaseTopic")[0].args[0].AsString(), "old");
  // The script handler gets the JSON text as it was sent, not a parsed table.
  engine::NativeMessages::Send("Main", "OnFirebaseMsgReceived", std::string("{\"t\":1}"));
  Step();
  EXPECT_EQ(Got(), "msg:{\"t\":1}");
  EXPECT_EQ(Logged("OnMsgReceived{\"t\":1}"), 1);

  StartManager();
  manager->InitFirebaseMessaging();
  const std::string first = "first-token-0123456789", later = "later-token-0123456789";
  // The token is read back with no Step in between, so it is stored when the answer comes, not at
  // the next drain.
  CloudSdk::Get().AnswerToken(first, true);
  EXPECT_EQ(hostcore::FirebaseManager::GetFirebaseToken(), first);
  EXPECT_TRUE(device::AttributionSdk::Get().uninstallTokens().empty());  // the first is not handed on
  // A token that arrives after the first takes the other path and is handed to attribution.
  CloudSdk::Get().SendToken(later, true);
  EXPECT_EQ(device::AttributionSdk::Get().uninstallTokens(), std::vector<std::string>{later});
  Run("got = {}");
  // The handler gets the message id, title, body and the value under elva, in that order. The
  // sender goes to the log but not to scripts.
  CloudSdk::Message m{"sender-1", std::string("m1"), std::make_pair(std::string("Hi"), std::string("Body")),
                      {{"elva", "e"}}};
  CloudSdk::Get().SendMessage(m, true);
  EXPECT_EQ(Got(), "");  // not yet: the slot is raised at the drain
  Step();
  EXPECT_EQ(Got(), "m1/Hi/Body/e");
  EXPECT_EQ(Logged("Received a new message from: sender-1"), 1);
  for (const auto& l : log_->Lines())
    EXPECT_TRUE(l.text.find(first) == std::string::npos && l.text.find(later) == std::string::npos) << l.text;
}

TEST_F(PushTest, DynamicLinksAreStoredOnlyOnceTheCheckSucceeded) {
  StartManager(true);
  // The result is 0 while the check is still open: nothing listens yet, so this link is lost and
  // not stored later.
  EXPECT_EQ(CloudSdk::Get().SendDynamicLink("https://x/1", true), 0);
  ASSERT_TRUE(CloudSdk::Get().AnswerDependencies(DependencyStatus::Available, true));
  // The flag is up without a Step, as the answer sets it directly.
  EXPECT_TRUE(hostcore::FirebaseUtil::IsInitialized());
  EXPECT_EQ(manager->dependencyStatus(), DependencyStatus::Available);
  CloudSdk::Get().SendDynamicLink("https://x/1", true);
  // The second link replaces the first; a script that reads late sees just the newest one.
  CloudSdk::Get().SendDynamicLink("https://x/2", false);
  EXPECT_EQ(Eval<std::string>("FirebaseUtil.GetDynamicLink()"), "https://x/2");
  EXPECT_EQ(Logged("Received dynamic link https://x/1"), 1);
  Run("FirebaseUtil.SetDynamicLink('')");
  EXPECT_EQ(hostcore::FirebaseUtil::GetDynamicLink(), "");
}

TEST_F(PushTest, AFailedCheckLeavesTheFlagDownAndListensForNoLinks) {
  StartManager(true);
  ASSERT_TRUE(CloudSdk::Get().AnswerDependencies(DependencyStatus::UnavailableMissing, true));
  EXPECT_FALSE(Eval<bool>("FirebaseUtil.IsInitialized"));
  EXPECT_EQ(CloudSdk::Get().SendDynamicLink("https://x/1", true), 0);
  EXPECT_EQ(hostcore::FirebaseUtil::GetDynamicLink(), "");
  // Comparing the whole list shows that this is the one error logged, with the status named at its
  // end.
  EXPECT_EQ(log_->Texts(engine::LogLevel::Error),
            std::vector<std::string>{"Could not resolve all Firebase dependencies: UnavailableMissing"});
}

TEST_F(PushTest, ShortLinkRequestsTakeTheirDefaultsAndCallTheFunctionOnlyOnSuccess) {
  // Just the required member is given, so every other field of the request shows its default.
  Run(R"(ok = FirebaseUtil.CreateShortDynamicLink('{"dynamicLink":"https://hall.example/p?r=1"}', function(u) add(u) end))");
  EXPECT_TRUE(Eval<bool>("ok"));
  const auto req = CloudSdk::Get().shortLinkRequests().at(0);
  EXPECT_EQ(req.longLink, "https://hall.example/p?r=1");
  EXPECT_EQ(req.domainPrefix, hostcore::FirebaseUtil::defaultLinkPrefix);
  // The package name fills both the Android package and the iOS bundle id. The minimum versions
  // differ in type: a number for Android, text for iOS.
  EXPECT_EQ(req.androidPackageName, hostcore::AppInfo::PackageName);
  EXPECT_EQ(req.iosBundleId, hostcore::AppInfo::PackageName);
  EXPECT_EQ(req.androidMinimumVersion, 0);
  EXPECT_EQ(req.iosMinimumVersion, "0");
  EXPECT_EQ(req.appStoreId, "");
  EXPECT_FALSE(req.androidFallbackUrl || req.iosFallbackUrl);
  EXPECT_TRUE(req.unguessablePath);

  // A success that also carries a warning. The heading is logged as soon as the answer arrives,
  // the warning's own text is not, and the script function waits for the next Step.
  CloudSdk::ShortLinkResult ok{CloudSdk::ShortLinkResult::Outcome::Success, "https://s.example/ab", {"w1"}, ""};
  CloudSdk::Get().AnswerShortLink(ok, true);
  EXPECT_EQ(Got(), "");
  EXPECT_EQ(Logged("Generate firebase DynamicShortLink Warnings..."), 1);
  EXPECT_EQ(Logged("w1"), 0);
  Step();
  EXPECT_EQ(Got(), "https://s.example/ab");

  Run("got = {}");
  // Both outcomes carry a link, which must not reach the function.
  for (auto outcome : {CloudSdk::ShortLinkResult::Outcome::Cancelled, CloudSdk::ShortLinkResult::Outcome::Failed}) {
    Run(R"(FirebaseUtil.CreateShortDynamicLink('{"dynamicLink":"https://hall.example/q","androidMinVersion":"12"}', add))");
    CloudSdk::Get().AnswerShortLink({outcome, "https://s.example/no", {}, "quota"}, false);
    Step();
  }
  EXPECT_EQ(Got(), "");
  // The version is given as text and sent as a number.
  EXPECT_EQ(CloudSdk::Get().shortLinkRequests().back().androidMinimumVersion, 12);
  EXPECT_EQ(log_->Texts(engine::LogLevel::Error),
            (std::vector<std::string>{"GetShortLinkAsync was canceled.", "GetShortLinkAsync encountered an error: quota"}));

  // Each row breaks one rule: no URL, no dynamicLink, no object, a fractional version, a version
  // above 2147483647 (the largest 32-bit int), and a fallback that is not a web address. All are
  // refused before a request is made, so the count stays at 3: one success and two failures.
  for (const char* bad : {R"('{"dynamicLink":"not a url"}')", R"('{"urlPrefix":"https://p"}')", R"('[]')",
                          R"('{"dynamicLink":"https://a/b","androidMinVersion":"1.5"}')",
                          R"('{"dynamicLink":"https://a/b","androidMinVersion":"99999999999"}')",
                          R"('{"dynamicLink":"https://a/b","iosFallbackUrl":"ftp://x/"}')"})
    EXPECT_NE(ErrorOf(std::string("FirebaseUtil.CreateShortDynamicLink(") + bad + ", add)"), "") << bad;
  EXPECT_EQ(CloudSdk::Get().shortLinkRequests().size(), 3u);
}

}  // namespace
