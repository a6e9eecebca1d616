// Store, sign-in, review and channel SDK end to end: script → activity stand-in → native
// message → receiver → slot or function, with the platform set by the test.

#include "SdkFixture.h"
#include "engine/NativeMessages.h"
#include "platform/sdk/GooglePlayReviewUtil.h"
#include "platform/ios/XcodeSDKManager.h"

namespace {

using device::HostActivity;

class StoreTest : public SdkFixture {
 protected:
  // Sets what the activity sends back when a script calls the method: which native message, with
  // which text. It has to be set before the script makes the call.
  void Answer(const std::string& method, const std::string& message, const std::string& text) {
    activity->SetAnswer(method, HostActivity::Answer{message, text});
  }
};

TEST_F(StoreTest, RequestsReachTheActivityAndAnswersTheirSlotOrFunction) {
  // The message names are matched as text, so they keep the spelling the receiver uses.
  Answer("requestGooglePlayPay", "OnAndroidPayRespone", "paid:o1");
  Answer("requestGooglePlayConsume", "OnAndroidConsumeRespone", "consumed:sku");
  Answer("requestGoogleSignIn", "OnGoogleSignInRespone", "signed");
  Answer("oppoDoLogin", "OnOppoLoginCallback", "{\"login\":1}");
  // Both sign-ins are made before any answer is delivered, so the second function has replaced the
  // first by the time the two answers arrive.
  Run(R"(
    Tebrix_NotificationToLua.OnGooglePlayPayCallback = function(t) add('pay:' .. t) end
    Tebrix_NotificationToLua.OnGooglePlayConsumeCallback = function(t) add('consume:' .. t) end
    PayManagement.SetPayCallback(function(t) add('never:' .. t) end)
    GooglePlayUtil.RequestPay('o1', 'sku')
    GooglePlayUtil.RequestConsume('sku')
    GooglePlayUtil.RequestQuery('["a","b"]')
    GooglePlayUtil.RequestSignIn(function(t) add('first:' .. t) end)
    GooglePlayUtil.RequestSignIn(function(t) add('second:' .. t) end)
    GooglePlayUtil.RequestSignOut()
    OppoUtil.Init()
    OppoUtil.Login(function(j) add('oppo:' .. j) end)
  )");
  // One frame delivers all the waiting answers, in the order of the requests.
  Step();
  // The second sign-in's function gets both answers; SetPayCallback's function is never called.
  EXPECT_EQ(Got(), "pay:paid:o1|consume:consumed:sku|second:signed|second:signed|oppo:{\"login\":1}");
  EXPECT_EQ(activity->CallsOf("requestGooglePlayPay")[0].args[1].AsString(), "sku");
  EXPECT_EQ(ActivityCalls("requestGooglePlayQuery"), 1);
  EXPECT_EQ(ActivityCalls("requestGoogleSignOut"), 1);
  EXPECT_EQ(ActivityCalls("oppoSdkInit"), 1);
  EXPECT_EQ(Logged("GooglePlayUtil.RequestPay:o1"), 1);
  EXPECT_EQ(Logged("GooglePlayUtil.RequestSignIn:"), 2);
}

TEST_F(StoreTest, OffAndroidTheRequestsDoNothingAtAll) {
  engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
  log_->Clear();
  // The activity may already have calls from the fixture's first frame, so the test compares with
  // this count, not with zero.
  const std::size_t before = activity->calls().size();
  // Besides the requests, the callbacks are fed by hand, to show that they too leave no call and
  // no log line off Android.
  Run(R"(
    GooglePlayUtil.RequestPay('o1', 'sku') GooglePlayUtil.RequestQuery('q') GooglePlayUtil.RequestConsume('s')
    GooglePlayUtil.RequestSignIn(function() end) GooglePlayUtil.RequestSignOut()
    OppoUtil.Init() OppoUtil.Login(function() end) OppoUtil.Pay('{}', function() end)
    OppoUtil.OnPayCallback('x') OppoUtil.OnLoginCallback('x')
    GooglePlayUtil.SignInCallback('fed in')
  )");
  EXPECT_EQ(activity->calls().size(), before);
  EXPECT_EQ(log_->size(), 0u);
}

TEST_F(StoreTest, ChannelPaymentRedrawsTheViewOneFrameAfterItsFunction) {
  Answer("oppoDoPay", "OnOppoPayCallback", "{\"paid\":true}");
  Run("OppoUtil.OnPayCallback('before any Pay')");  // no function yet: nothing
  Run("OppoUtil.Pay('{\"sku\":1}', function(j) add(j) end)");
  EXPECT_EQ(activity->CallsOf("oppoDoPay")[0].args[0].AsString(), "{\"sku\":1}");
  Step();  // the answer arrives and the function runs
  EXPECT_EQ(Got(), "{\"paid\":true}");
  // The function has run, but the redraw waits for the next frame.
  EXPECT_EQ(ActivityCalls("redrawView"), 0);
  Step();
  EXPECT_EQ(ActivityCalls("redrawView"), 1);
  // Three more frames show that the redraw happens once per payment and does not repeat.
  Step(3);
  EXPECT_EQ(ActivityCalls("redrawView"), 1);
}

TEST_F(StoreTest, IosPurchaseOutcomesReachTheIosFunctionWithTheirState) {
  // Native messages find their target by node name, so the node must be called GameManager and
  // carry the component before anything is sent.
  engine::Node* gm = engine::Node::New("GameManager");
  gm->AddComponent<hostcore::XcodeSDKManager>();
  // No iOS function is set yet, so this outcome is dropped and does not appear in the list below.
  Run("PayManagement.OnIosPayResponse('ignored', 'x')");  // no function: nothing
  Run("PayManagement.SetIosPayCallback(function(a, b) add(a .. '/' .. b) end)");
  engine::NativeMessages::Send("GameManager", "PlayerBuySuecess", std::string("gem100"));
  engine::NativeMessages::Send("GameManager", "IOSPurchesFailed", std::string("declined"));
  Step();
  // The first argument is the text of the message and the second is the state, which comes from
  // the message's method name.
  EXPECT_EQ(Got(), "gem100/Success|declined/Failed");
  // Both outcomes are logged at error level, the success too. Only the failure line carries its
  // text.
  EXPECT_EQ(log_->Texts(engine::LogLevel::Error),
            (std::vector<std::string>{"--------------------支付成功回调", "--------------------支付失败回调:declined"}));
}

// Adds a review component to the store fixture and gives scripts a handle on it.
class ReviewTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    engine::Node* node = engine::Node::New("Review");
    review = node->AddComponent<hostcore::GooglePlayReviewUtil>();
    // The script looks the node up by name, so it has to exist before this line runs.
    Run("reviewer = Engine.Node.Find('Review'):GetComponent(GooglePlayReviewUtil)");
  }
  hostcore::GooglePlayReviewUtil* review = nullptr;
};

TEST_F(ReviewTest, ReportsTheFailingStepsCodeOrZero) {
  struct Row {
    int request, launch;
    const char* got;
    const char* error;  // the error line, "" for none
  };
  // A review has two steps, request then launch, and the first code that is not 0 is reported.
  // With -1 and 0 the result is -1; with 0 and -100 it is -100; with 0 and 0 it is 0 and nothing
  // is logged as an error.
  const std::vector<Row> rows = {
      {-1, 0, "-1", "requestFlowOperation error:ApiNotAvailable"},
      {0, -100, "-100", "launchFlowOperation error:InternalError"},
      {0, 0, "0", ""},
  };
  for (const Row& row : rows) {
    Run("got = {}");
    // Cleared for each row, or the error of the row before would be counted again.
    log_->Clear();
    device::ReviewSdk::Get().SetRequestCode(row.request);
    device::ReviewSdk::Get().SetLaunchCode(row.launch);
    Run("reviewer:Review(add)");
    // The steps run over several frames, so the result is read after four.
    Step(4);
    EXPECT_EQ(Got(), row.got) << row.got;
    const auto errors = log_->Texts(engine::LogLevel::Error);
    // Tests the first character: an empty string starts with the terminating zero, which means no
    // error line is expected.
    if (*row.error) EXPECT_EQ(errors, std::vector<std::string>{row.error});
    else EXPECT_TRUE(errors.empty());
  }
}

TEST_F(ReviewTest, TwoReviewsReportToTheLastFunctionAndADestroyedComponentReportsNothing) {
  // Both reviews run to their end, but the component keeps one function, the last one given. It is
  // therefore called twice and the first not at all.
  Run("reviewer:Review(function(c) add('first' .. c) end) reviewer:Review(function(c) add('last' .. c) end)");
  Step(4);
  EXPECT_EQ(Got(), "last0|last0");

  Run("got = {}");
  // Held operations stay open until Finish is called, so the component can be destroyed while its
  // review is still waiting.
  device::ReviewSdk::Get().SetHold(true);
  Run("reviewer:Review(add)");
  Step(2);
  engine::Object::Destroy(review->node());
  Step();
  // The operation ends with success after its component is gone; the function must still not be
  // called.
  device::ReviewSdk::Get().operations().back()->Finish(0);
  Step(3);
  EXPECT_EQ(Got(), "");
}

}  // namespace
