// AppleUtil per platform with the account file, the iOS messages, and the share sheet.

#include <fstream>

#include "PhoneFixture.h"
#include "engine/Application.h"
#include "engine/NativeMessages.h"
#include "engine/Texture2D.h"
#include "platform/ios/XcodeSDKManager.h"
#include "startup/Base64Codec.h"
#include "tests/support/Files.h"

namespace {

using engine::RuntimePlatform;

// Scripts call AppleUtil while the tests switch the platform and add or leave out the
// XcodeSDKManager. What a callback receives is collected with add and read back through Got, and
// what was logged is counted through Logged.
class AppleTest : public PhoneFixture {
 protected:
  // Joins without a separator, just as the scripts do with '..', so both sides name the same file.
  std::string Account(const char* name) { return hostcore::Util::userPath() + name; }
};

TEST_F(AppleTest, AccountFileRoundTripsWithItsHeaderAndRefusesOtherFolders) {
  // Plain ASCII, multi-byte text and the empty string go to the same file in turn. The size check
  // below would fail if bytes of a longer earlier save were left behind.
  for (const std::string text : {"user=abc;pw=1", "账号=玩家一号", ""}) {
    Run("AppleUtil.SaveAccount(HostCore.Util.userPath .. 'acc.dat', [[" + text + "]])");
    EXPECT_EQ(Eval<std::string>("AppleUtil.LoadAccount(HostCore.Util.userPath .. 'acc.dat')"), text);
    const std::string file = halltest::ReadWholeFile(Account("acc.dat"));
    // The header is 12 tag bytes and 4 length bytes. The assertion ends the test before the byte
    // reads below could run past a short file.
    ASSERT_GE(file.size(), 16u);
    // The length 12 has to be given: the tag holds a zero byte, and a string built from the bare
    // literal would stop there after 9 characters.
    EXPECT_EQ(file.substr(0, 12), std::string("EncryptXX\x00\xCC\xCC", 12));
    // Puts the length together from four bytes, lowest first: 2C 01 00 00 would give 300. Each
    // char passes through uint8_t so that a byte of 0x80 or more is not sign-extended, and the top
    // byte is widened to 32 unsigned bits before the shift by 24.
    const std::uint32_t n = std::uint8_t(file[12]) | std::uint8_t(file[13]) << 8 | std::uint8_t(file[14]) << 16 |
                            std::uint32_t(std::uint8_t(file[15])) << 24;
    // The stored length counts the bytes after the header, so the header's own 16 are taken off.
    EXPECT_EQ(n, file.size() - 16);
  }
  // A file that does not exist loads as an empty string, the same answer as a saved empty account.
  EXPECT_EQ(Eval<std::string>("AppleUtil.LoadAccount(HostCore.Util.userPath .. 'none.dat')"), "");
  // Directly under the test's root and not in the user folder, which is the only place the account
  // functions accept here.
  const std::string outside = (root_ / "outside.dat").string();
  Run("AppleUtil.SaveAccount('" + outside + "', 'secret-account')");
  EXPECT_FALSE(std::filesystem::exists(outside));
  // The file is made by hand so that the empty answer below comes from the refusal and not from a
  // missing file. The temporary stream closes at the end of the statement, so its content is on
  // disk before the script looks.
  std::ofstream(outside) << "x";
  EXPECT_EQ(Eval<std::string>("AppleUtil.LoadAccount('" + outside + "')"), "");
  // The refused save must not leak the account text into the log.
  EXPECT_EQ(Logged("secret-account"), 0);
}

// The steps build on each other: first the fixture's own platform, then iOS without the manager,
// then iOS with it, and last Android with the manager still in place. Moving a step changes which
// answer is due.
TEST_F(AppleTest, IdentifiersPerPlatformAndTheBridgeRequired) {
  EXPECT_EQ(Eval<std::string>("AppleUtil.GetUUID() .. '|' .. AppleUtil.GetIDFA()"), "|");
  EXPECT_EQ(Logged("AppleUtil.GetUUID"), 1);
  EXPECT_EQ(Logged("AppleUtil.GetIDFA"), 1);
  // Unlike the two identifiers above, which answer empty and log a line, the system version raises
  // an error when there is no manager, even before the platform is switched to iOS.
  EXPECT_NE(ErrorOf("AppleUtil.GetSystemVersion()").find("AppleUtil.GetSystemVersion: no XcodeSDKManager"),
            std::string::npos);
  engine::Application::SetPlatform(RuntimePlatform::IPhonePlayer);
  EXPECT_NE(ErrorOf("AppleUtil.GetUUID()").find("no XcodeSDKManager"), std::string::npos);
  // The node's name matters: the login message further down is addressed to "GameManager".
  auto* xcode = engine::Node::New("GameManager")->AddComponent<hostcore::XcodeSDKManager>();
  EXPECT_EQ(Eval<std::string>("AppleUtil.GetUUID() .. '|' .. AppleUtil.GetIDFA() .. '|' .. AppleUtil.GetSystemVersion()"),
            "||");
  EXPECT_EQ(Eval<std::string>("AppleUtil.LoadAccount('anything')"), "");
  engine::Application::SetPlatform(RuntimePlatform::Android);
  // Called on the component itself, past the script functions, to show its fixed answers away from
  // iOS.
  EXPECT_EQ(xcode->GetIPhoneUUID(), "no iOS");
  EXPECT_FLOAT_EQ(xcode->GetMoblieBattery(), 1.0f);
  Run("AppleUtil.LoginCallBack('{}')");  // before any Login: nothing
  Run("AppleUtil.Login(function(j) add('login:' .. j) end)");
  engine::NativeMessages::Send("GameManager", "IOSLoginCallBack", std::string("{\"ok\":1}"));
  // Send only queues the message. The frame delivers it and so runs the function kept by Login.
  Step();
  EXPECT_EQ(Got(), "login:{\"ok\":1}");
}

// A table drives the messages: a good one raises its slot, which adds to got, and a malformed one
// leaves got empty and logs an error. Successful callbacks log their line at error level too, so
// one count fits both kinds of row.
TEST_F(AppleTest, IosMessagesRaiseTheirSlots) {
  engine::Node::New("GameManager")->AddComponent<hostcore::XcodeSDKManager>();
  Run(R"(
    Tebrix_NotificationToLua.OnPickIOSPhotoBack = function(b, t) add('photo:' .. b.Length .. ':' .. t) end
    Tebrix_NotificationToLua.OnGetDisScreenShotBack = function(b) add('shot:' .. b.Length) end
    Tebrix_NotificationToLua.OnUrlOpenApplicationCallback = function() add('url') end
  )");
  // Three bytes, so a slot that decoded properly reports length 3 and not the 4 characters of the
  // encoded text. Base64 has no '#', which leaves that sign free to part the picture from the
  // number.
  const std::string b64 = hostcore::Base64Codec::Encode(std::vector<std::uint8_t>{1, 2, 3});
  struct Row {
    const char* method;
    std::string text;
    const char* got;
    const char* line;
  };
  // The number is the field after the first '#': "#7#extra" gives 7 and the rest is ignored. A
  // missing '#', a field that is no whole number or undecodable Base64 keeps the slot from being
  // raised.
  const std::vector<Row> rows = {
      {"iOSGetUploadedImageCallBack", b64 + "#2", "photo:3:2", "--------------------图片获取成功回调 "},
      {"iOSGetUploadedImageCallBack", b64 + "#7#extra", "photo:3:7", "--------------------图片获取成功回调 "},
      {"iOSGetUploadedImageCallBack", b64, "", "no '#'"},
      {"iOSGetUploadedImageCallBack", b64 + "#png", "", "is not a whole number"},
      {"iOSGetUploadedImageCallBack", "!!#2", "", "iOSGetUploadedImageCallBack: "},
      {"iOSGetUserDidTakeScreenshot", b64, "shot:3", "--------------------截屏回调"},
      {"iOSGetUserDidTakeScreenshot", "!!", "", "iOSGetUserDidTakeScreenshot: "},
      {"iOSOpenUrlCallBack", "", "url", "--------------------Url唤醒回调"},
      {"iOSFacebookIsNotInsatll", "", "", "--------------------未安装facebook"},
      {"iOSAppsFlyerInstallCallBack", "", "", "--------------------AppsFlyer安装回调"},
  };
  for (const Row& row : rows) {
    // Both the script's list and the log are emptied for each row, so neither an earlier result
    // nor an earlier error line can satisfy this one.
    Run("got = {}");
    log_->Clear();
    engine::NativeMessages::Send("GameManager", row.method, row.text);
    Step();
    EXPECT_EQ(Got(), row.got) << row.method << " " << row.text;
    // Counts error lines that contain the expected part. Exactly one is wanted, so a line logged
    // twice fails as well as a missing one.
    int errors = 0;
    for (const auto& l : log_->Lines())
      if (l.level == engine::LogLevel::Error && l.text.find(row.line) != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1) << row.method << " " << row.text;
  }
}

// The share plug-in records each request in order, and a test completes one by its index in that
// record.
class ShareTest : public PhoneFixture {};

// The five share calls become requests 0 to 4. The completions below use these indexes, so a call
// added in between shifts them.
TEST_F(ShareTest, RequestsCarryTheDescriptionAndCompletionsReachTheScript) {
  Run("NativeShareUtil.ShareText('{}')");
  // The two raw strings are joined into one script, and the second part goes on inside the JSON
  // text begun by the first.
  Run(R"(NativeShareUtil.ShareText('{"title":"T","text":"hi","target":[{"packageName":"a","className":"A"},)"
      R"({"packageName":"b","className":"B"}]}', function(code, app) add(code .. ':' .. app) end))");
  Run(R"(t = Engine.Texture2D.New(2, 2))");
  // A title given as a number is taken as its text, "7", and not refused.
  Run(R"(NativeShareUtil.ShareTexture(t, '{"title":7}'))");
  // Only the last part of a file name survives, so this one becomes "x.png". The name ".." in the
  // next call leaves nothing usable and falls back to "Image.png", as a missing name does.
  Run(R"(NativeShareUtil.ShareTexture(t, '{"createdFileName":"../../etc/x.png"}'))");
  Run(R"(NativeShareUtil.ShareTexture(t, '{"createdFileName":".."}', function(code) add('tex:' .. code) end))");
  const auto requests = device::SharePlugin::requests();
  // Ends the test on a wrong count, since the checks below index into the list.
  ASSERT_EQ(requests.size(), 5u);
  // A missing title stays unset, while a missing text becomes an empty string that is set.
  EXPECT_FALSE(requests[0].title);
  EXPECT_EQ(requests[0].text, "");
  EXPECT_TRUE(requests[0].targets.empty());
  EXPECT_EQ(*requests[1].title, "T");
  EXPECT_EQ(*requests[1].text, "hi");
  EXPECT_EQ(requests[1].targets, (std::vector<std::pair<std::string, std::string>>{{"a", "A"}, {"b", "B"}}));
  EXPECT_EQ(*requests[2].title, "7");
  ASSERT_EQ(requests[2].files.size(), 1u);
  EXPECT_EQ(requests[2].files[0].name, "Image.png");
  EXPECT_FALSE(requests[2].files[0].png.empty());
  EXPECT_EQ(requests[3].files[0].name, "x.png");
  EXPECT_EQ(requests[4].files[0].name, "Image.png");

  // Request 1 is completed four times and its function runs each time, so it must outlive the
  // first result. Code 7 is passed on unchanged.
  for (int code : {0, 1, 2, 7}) EXPECT_TRUE(device::SharePlugin::Complete(1, code, "com.app"));
  // Completes from another thread. Joining at once fixes the order, so "tex:1" comes after the
  // four results of request 1.
  std::thread([] { device::SharePlugin::Complete(4, 1, "x"); }).join();
  EXPECT_TRUE(device::SharePlugin::Complete(0, 2, ""));  // no function: the log line only
  // Completions wait for the next frame, whichever thread they came from. Nothing has reached the
  // script yet.
  EXPECT_EQ(Got(), "");
  Step();
  EXPECT_EQ(Got(), "0:com.app|1:com.app|2:com.app|7:com.app|tex:1");
  // Code 2 was reported once for request 1 and once for request 0, which had no function to call.
  EXPECT_EQ(Logged("NativeShareUtil: share result 2, app "), 2);
}

// Each call has to fail with an error that contains the given part. The plug-in's empty record at
// the end shows that the checks come before a request is made.
TEST_F(ShareTest, BadDescriptionsAndArgumentCountsFailBeforeAnySheet) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"NativeShareUtil.ShareText('[1]')", "not a JSON object"},
      {"NativeShareUtil.ShareText('nope')", "not a JSON object"},
      {R"(NativeShareUtil.ShareText('{"target":[{"packageName":"a"}]}'))", "\"className\""},
      {"NativeShareUtil.ShareText()", "ShareText"},
      {"NativeShareUtil.ShareText('{}', nil, 3)", "ShareText"},
      {"NativeShareUtil.ShareTexture('{}')", "ShareTexture"},
  };
  // The streamed text is evaluated only when the check fails, so a passing case runs its script
  // once.
  for (const auto& [code, part] : cases) EXPECT_NE(ErrorOf(code).find(part), std::string::npos) << code << ErrorOf(code);
  EXPECT_TRUE(device::SharePlugin::requests().empty());
}

}  // namespace
