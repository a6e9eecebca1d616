// Client from scripts, frames stepped by hand: every function reaches its activity method with
// the right Java types and hands the result back; failures reach the script as errors.

#include "PhoneFixture.h"
#include "engine/Application.h"

namespace {

using device::JavaValue;

class ClientTest : public PhoneFixture {
 protected:
  // The base has to build the engine, the activity and the bridge before the frame below can run.
  void SetUp() override {
    PhoneFixture::SetUp();
    Step();  // Main's first frame: Client.Init takes the activity
  }
  // "method(arg, ...)" of the activity's last call, the arguments as Java sees them.
  std::string LastCall() {
    const auto calls = activity->calls();
    // back() on an empty list is undefined, so the empty record gets a text of its own, which
    // matches no expected call.
    if (calls.empty()) return "(none)";
    std::string s = calls.back().method + "(";
    // The separator goes before each argument but the first, giving for example launchApp("com.x",
    // "com.x.Main"). Strings are shown quoted and byte arrays only by size.
    for (std::size_t i = 0; i < calls.back().args.size(); ++i)
      s += (i ? ", " : "") + calls.back().args[i].Describe();
    return s + ")";
  }
};

// Each row runs one script call, then checks both the value it returned and the call the activity
// saw.
TEST_F(ClientTest, EveryFunctionReachesItsActivityMethodAndAnswersItsResult) {
  activity->SetResult("getSDCardPath", JavaValue("/sdcard"));
  activity->SetResult("getBrowserParams", JavaValue("room=7"));
  // The result must be a Java int, as the bridge does not convert between types.
  // ActivityFailuresReachTheScriptAsErrors shows a string being refused for an int.
  activity->SetResult("checkHasInstallAPK", JavaValue(std::int32_t{2}));
  activity->SetResult("checkStoragePermission", JavaValue(true));
  activity->SetResult("shouldShowPermissionRationaleWithPermission", JavaValue(true));
  activity->SetResult("saveToPhotoAlbum", JavaValue(false));
  // No answer: the call is recorded, but the activity sends no message back for it.
  activity->SetAnswer("openPhotoAlbum", std::nullopt);
  struct Row {
    const char* call;
    const char* activityCall;
    const char* result;
  };
  // Activity names are matched letter by letter and do not follow one pattern: GetNetworkType
  // starts with a capital, getGAID does not, and lauchApp and launchApp are two separate methods.
  // ShowAppRate leads to the same call for true and false, and its argument does not reach the
  // activity.
  const std::vector<Row> rows = {
      {"Client.GetDeviceId()", "getDeviceId()", "stand-in-device"},
      {"Client.GetUUID()", "getUUID()", "00000000-0000-4000-8000-000000000000"},
      {"Client.GetSDCardPath()", "getSDCardPath()", "/sdcard"},
      {"Client.GetDeviceInfo()", "getDeviceInfo()", ""},
      {"Client.GetMACAddress()", "getMACAddress()", ""},
      {"Client.GetNetworkType()", "GetNetworkType()", "WIFI"},
      {"Client.GetDeviceLanguage()", "getDeviceLanguage()", "zh"},
      {"Client.GetAbsolutePath()", "getAbsolutePath()", ""},
      {"Client.GetGAID()", "getGAID()", ""},
      {"Client.GetAndroidSDKInt()", "getAndroidSDKInt()", "30"},
      {"Client.GenVelorID()", "genVelorID()", ""},
      {"Client.GetBrowserParams()", "getBrowserParams()", "room=7"},
      {"Client.CheckNotificationPermission()", "checkNotificationPermission()", "false"},
      {"Client.CheckPhoneStatePermission()", "checkPhoneStatePermission()", "false"},
      {"Client.CheckStoragePermission()", "checkStoragePermission()", "true"},
      {"Client.ShouldShowNotificationPermissionRationale()", "shouldShowNotificationPermissionRationale()", "false"},
      {"Client.ShouldShowPhoneStatePermissionRationale()", "shouldShowPhoneStatePermissionRationale()", "false"},
      {"Client.ShouldShowStoragePermissionRationale()", "shouldShowStoragePermissionRationale()", "false"},
      {"Client.ShouldShowPermissionRationaleWithPermission('android.permission.CAMERA')",
       "shouldShowPermissionRationaleWithPermission(\"android.permission.CAMERA\")", "true"},
      {"Client.RequestNotificationPermissionOnly()", "requestNotificationPermissionOnly()", "nil"},
      {"Client.RequestPhoneStatePermissionOnly()", "requestPhoneStatePermissionOnly()", "nil"},
      {"Client.RequestStoragePermissionOnly()", "requestStoragePermissionOnly()", "nil"},
      {"Client.OpenNotificationSettings()", "openNotificationSettings()", "nil"},
      {"Client.OpenAppDetailsSettings()", "openAppDetailsSettings()", "nil"},
      {"Client.CheckHasInstallAPK('com.x')", "checkHasInstallAPK(\"com.x\")", "2"},
      {"Client.LauchApp('com.x', 'com.x.Main')", "lauchApp(\"com.x\", \"com.x.Main\")", "nil"},
      {"Client.LaunchApp('com.x', 'com.x.Main')", "launchApp(\"com.x\", \"com.x.Main\")", "nil"},
      {"Client.InstallAPK('/sdcard/a.apk')", "installAPK(\"/sdcard/a.apk\")", "nil"},
      {"Client.OpenPhotoAlbum()", "openPhotoAlbum()", "nil"},
      {"Client.GotoAPPStore('market://x')", "gotoAPPStore(\"market://x\")", "nil"},
      {"Client.ClearBrowserParams()", "clearBrowserParams()", "nil"},
      {"Client.SaveToPhotoAlbum('P\\0NG')", "saveToPhotoAlbum(byte[4])", "false"},
      {"Client.ShowToast('你好')", "showToast(\"你好\")", "nil"},
      {"Client.SetFloatActionButtonState(3)", "SetFloatActionButtonState(3)", "nil"},
      {"Client.SetFloatBtnState({'a', 'b'})", "SetFloatBtnState({\"a\", \"b\"})", "nil"},
      {"Client.ShowAppRate(true)", "requestGoogleReviewManager()", "nil"},
      {"Client.ShowAppRate(false)", "requestGoogleReviewManager()", "nil"},
  };
  for (const Row& row : rows) {
    // The inner parentheses cut the call to exactly one value. A function that returns nothing
    // then gives "nil", where a bare tostring() would raise an error for its missing argument.
    EXPECT_EQ(Eval<std::string>("tostring((" + std::string(row.call) + "))"), row.result) << row.call;
    // Has to follow its own call directly, because only the newest entry of the record is looked
    // at.
    EXPECT_EQ(LastCall(), row.activityCall) << row.call;
  }
  EXPECT_EQ(Logged("OpenPhotoAlbum~!!!!!"), 1);
  EXPECT_EQ(Logged("GotoAPPStore~!!!!!"), 1);
  // Two lines, one for each of the two ShowAppRate rows.
  EXPECT_EQ(Logged("RequestReviewManager:"), 2);
  // The bytes came from a script string, the zero byte included.
  EXPECT_EQ(activity->CallsOf("saveToPhotoAlbum")[0].args[0].AsBytes(), (std::vector<std::uint8_t>{'P', 0, 'N', 'G'}));
}

// Repeats share a record entry inside the stand-in; what a test reads is still one call per
// call, in order, with a repeat broken by another method or other arguments.
TEST_F(ClientTest, RepeatedCallsAreRecordedOneByOneInOrder) {
  // Client.Init and the frame in SetUp may already have left calls in the record, so the test
  // looks only at what comes after this point.
  const std::size_t before = activity->calls().size();
  Run("for i = 1, 3 do Client.GetDeviceId() end Client.ShowToast('a') Client.ShowToast('a') Client.ShowToast('b')"
      " Client.GetDeviceId()");
  const auto calls = activity->calls();
  // Three GetDeviceId, two toasts with 'a', one with 'b' and a last GetDeviceId make 7.
  ASSERT_EQ(calls.size(), before + 7);
  std::vector<std::string> seen;
  // Each entry becomes the method name and, if there is one, its first argument. That is enough to
  // tell the toasts 'a' and 'b' apart.
  for (std::size_t i = before; i < calls.size(); ++i)
    seen.push_back(calls[i].method + (calls[i].args.empty() ? "" : " " + calls[i].args[0].AsString()));
  EXPECT_EQ(seen, (std::vector<std::string>{"getDeviceId", "getDeviceId", "getDeviceId", "showToast a", "showToast a",
                                            "showToast b", "getDeviceId"}));
  // Counts by method alone, so both texts are included: 2 + 1.
  EXPECT_EQ(activity->CallsOf("showToast").size(), 3u);
}

TEST_F(ClientTest, AppVersionAndOpenUrlNeedNoBridge) {
  const std::size_t before = activity->calls().size();
  EXPECT_EQ(Eval<std::string>("Client.GetAppVersion()"), "");
  // Destroyed at once and not at the end of the frame, so the calls that follow find no bridge.
  engine::Object::DestroyImmediate(bridge);
  EXPECT_EQ(Eval<std::string>("Client.GetAppVersion()"), "");
  Run("Client.OpenURL('https://example.com/a?b=1')");
  EXPECT_EQ(engine::Application::openedUrls(), (std::vector<std::string>{"https://example.com/a?b=1"}));
  // Neither the version nor the address went through the activity, with the bridge present or
  // gone.
  EXPECT_EQ(activity->calls().size(), before);
  // The counterpart: a function that does need the bridge fails, and its error names the function
  // called.
  EXPECT_NE(ErrorOf("Client.GetDeviceId()").find("Client.GetDeviceId: no AndroidSDKManager"), std::string::npos);
  EXPECT_NE(Eval<std::string>("tostring(Client.New())"), "");
}

// Three failures are arranged in the activity: a method that is missing, a result of the wrong
// type and a thrown exception. The last case needs no arrangement, because the script passes text
// where a number is due.
TEST_F(ClientTest, ActivityFailuresReachTheScriptAsErrors) {
  activity->Remove("getGAID");
  // The digits make no difference: the text "30" is a Java String and is not read as an int.
  activity->SetResult("getAndroidSDKInt", JavaValue("30"));
  activity->SetThrow("showToast", "java.lang.IllegalStateException: no window");
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"Client.GetGAID()", "NoSuchMethodError: com.hall.player.HostActivity.getGAID()"},
      {"Client.GetAndroidSDKInt()", "String is not int"},
      {"Client.ShowToast('x')", "IllegalStateException: no window"},
      {"Client.SetFloatActionButtonState('x')", "SetFloatActionButtonState"},
  };
  for (const auto& [code, part] : cases)
    EXPECT_NE(ErrorOf(code).find(part), std::string::npos) << code << ": " << ErrorOf(code);
}

// The first frame in SetUp has already initialised the fixture's bridge, so the state before Init
// is reached by putting a new bridge in its place.
TEST_F(ClientTest, BeforeInitOrWithoutAnActivityCallsFailNamingTheOperation) {
  auto* fresh = engine::Node::New("sdk2");
  engine::Object::DestroyImmediate(bridge);
  // The fixture's pointer must follow the replacement, as the old component is gone and the checks
  // below read this one.
  bridge = fresh->AddComponent<hostcore::AndroidSDKManager>();
  EXPECT_NE(ErrorOf("Client.GetUUID()").find("AndroidSDKManager.GetUUID: no host activity"), std::string::npos);
  // From here there is no activity to take, so Init runs without finding one. It logs that and
  // does not throw.
  device::HostActivity::Install(nullptr);
  EXPECT_NO_THROW(Run("Client.Init()"));
  EXPECT_GE(Logged("AndroidSDKManager.Init: no host activity"), 1);
  EXPECT_EQ(bridge->permissionRoutines(), 1);  // the routine starts all the same
  // Init did run, but the bridge still holds no activity, so calls keep failing in the same way.
  EXPECT_NE(ErrorOf("Client.JudgeHaveApp('a')").find("AndroidSDKManager.JudgeHaveApp: no host activity"),
            std::string::npos);
}

// Covers an empty list, a match that is not the first entry, and a miss. "com.ab" begins with
// "com.a" and still does not count: the whole name must be equal.
TEST_F(ClientTest, JudgeHaveAppWalksTheInstalledPackages) {
  const std::vector<std::tuple<std::vector<std::string>, const char*, bool>> cases = {
      {{}, "com.a", false},
      {{"com.b", "com.a", "com.c"}, "com.a", true},
      {{"com.b", "com.c"}, "com.a", false},
      {{"com.ab"}, "com.a", false},
  };
  for (const auto& [packages, name, want] : cases) {
    // Replaces the list of the previous case, so a match found there cannot carry over.
    activity->SetInstalledPackages(packages);
    EXPECT_EQ(Eval<bool>(std::string("Client.JudgeHaveApp('") + name + "')"), want) << packages.size();
  }
}

// Whether com.facebook.katana is installed decides between the fb: address for the app and the web
// page.
TEST_F(ClientTest, OpenFacebookPicksTheAppOrTheWebPageWithTheIdEncoded) {
  activity->SetInstalledPackages({"com.facebook.katana"});
  Run("Client.OpenFacebook('1234567')");
  activity->SetInstalledPackages({});
  Run("Client.OpenFacebook('1234567')");
  // In the web address the id is percent-encoded: '/' becomes %2F, '?' becomes %3F and '=' becomes
  // %3D, while dots stay. The id thus remains one path segment and can add neither folders nor a
  // query.
  Run("Client.OpenFacebook('x/../y?z=1')");
  // The list grows over the three calls, so their order is checked as well.
  EXPECT_EQ(engine::Application::openedUrls(),
            (std::vector<std::string>{"fb://page/1234567", "https://www.facebook.com/1234567",
                                      "https://www.facebook.com/x%2F..%2Fy%3Fz%3D1"}));
}

}  // namespace
