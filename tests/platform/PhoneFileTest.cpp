// The phone file in process: each member sets its part of the phone, a bad member warns and
// leaves that part as it was, and the record lists what the phone was asked after the file
// was applied.

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "PhoneFixture.h"
#include "device/PhoneFile.h"
#include "engine/Application.h"
#include "engine/NativeMessages.h"

namespace {

using engine::Application;
using engine::NetworkReachability;
using engine::RuntimePlatform;

class PhoneFileTest : public PhoneFixture {
 protected:
  // Init must have taken the activity before a file is applied, or the Client calls in the tests
  // would fail. The slot turns each picked path into "path:..." in got, which is how the tests see
  // a GetImagePath message arrive.
  void SetUp() override {
    PhoneFixture::SetUp();
    Step();  // Main's first frame: Client.Init takes the activity
    Run("Tebrix_NotificationToLua.OnPickPhotoBack = function(p) add('path:' .. p) end");
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (root_ / name).string();
    // Binary mode keeps the size equal to the text's length, which the test of the size cap relies
    // on. The temporary stream closes here, so the file is complete when the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Reads and applies `text`; false when the file is refused.
  bool Apply(const std::string& text) {
    std::string error;
    // Replaces the file of an earlier Apply, so a later WriteRecord follows the newest one.
    file_ = device::PhoneFile::Read(Write("phone.json", text), error);
    if (!file_) return false;
    file_->Apply(*activity);
    return true;
  }
  std::vector<std::string> Warnings() { return log_->Texts(engine::LogLevel::Warning); }

  // Empty until the first Apply and after a refused file. WriteRecord may be called on it only
  // after an Apply that returned true.
  std::optional<device::PhoneFile> file_;
};

// Answers in the words the file itself uses, so a row can compare them directly.
std::string PlatformName() {
  switch (Application::platform()) {
    case RuntimePlatform::Android: return "android";
    case RuntimePlatform::IPhonePlayer: return "ios";
    case RuntimePlatform::LinuxPlayer: return "desktop";
    default: return "other";
  }
}

// The switch names its values without a default, which lets a compiler point out a new one. The
// "?" is for a value outside the enumeration.
std::string ReachabilityName() {
  switch (Application::internetReachability()) {
    case NetworkReachability::NotReachable: return "none";
    case NetworkReachability::ViaCarrier: return "carrier";
    case NetworkReachability::ViaLocalArea: return "localArea";
  }
  return "?";
}

// One line for the four readings, as in "1/42 -70/-1": battery state and level, then wifi and
// phone signal. A row thus also shows that its neighbours did not change.
std::string Plugins() {
  const auto v = device::DevicePlugins::values();
  return std::to_string(v.batteryState) + "/" + std::to_string(v.batteryLevel) + " " + std::to_string(v.wifiSignal) +
         "/" + std::to_string(v.teleSignal);
}

TEST_F(PhoneFileTest, ReadRefusesUnusableFilesAndTakesOneOfExactlyTheCap) {
  // The two braces and the cap less 2 spaces make exactly the cap, and the text is still a valid
  // empty object. One more space in the next case tips it over.
  const std::string atCap = "{" + std::string(device::PhoneFile::kMaxFileBytes - 2, ' ') + "}";
  // No value means that the file is accepted. Otherwise it is the beginning of the error.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {atCap, std::nullopt},
      {atCap + " ", "larger than 65536 bytes"},
      {"", "not JSON ("},
      {R"({"platform": "ios")", "not JSON ("},
      {"[1, 2]", "not a JSON object"},
      {"\"android\"", "not a JSON object"},
  };
  for (const auto& [text, want] : cases) {
    std::string error;
    const auto file = device::PhoneFile::Read(Write("read.json", text), error);
    // Only the first 40 characters are printed on a failure, as two of the texts are as long as
    // the cap or longer.
    EXPECT_EQ(file.has_value(), !want) << text.substr(0, 40);
    if (want) {
      // Looking backwards from position 0 can match only at the start, so this tests for a prefix.
      // What the parser adds after "not JSON (" is left open.
      EXPECT_EQ(error.rfind(*want, 0), 0u) << error;
    }
  }
  std::string error;
  EXPECT_FALSE(device::PhoneFile::Read((root_ / "missing.json").string(), error));
  EXPECT_EQ(error, "cannot be read");
}

// One member per row: the part of the phone it sets, read back after applying it, and the
// warning a bad form gives (the part then keeps its earlier value).
TEST_F(PhoneFileTest, EachMemberSetsItsPartAndABadFormOnlyWarns) {
  activity->SetInstalledPackages({"com.before"});
  struct Row {
    std::string file;
    std::function<std::string()> probe;
    std::string want;
    std::string warning;  // "" for none
  };
  // Shows two packages in one word: "b-" means that com.b is installed and com.before is gone, so
  // a list replaces the old one. "-before" means that the old list was kept whole.
  auto judge = [this] { return std::string(Eval<bool>("Client.JudgeHaveApp('com.b')") ? "b" : "-") +
                               (Eval<bool>("Client.JudgeHaveApp('com.before')") ? "before" : "-"); };
  // The bool prints as "1" or "0".
  auto permission = [] {
    return std::to_string(device::Permissions::HasUserAuthorizedPermission("android.permission.CAMERA"));
  };
  // Some rows hold finer rules. Of a repeated member the first counts. A bad level does not stop
  // the state beside it, so state 3 is taken and the level stays 100. A package list with one bad
  // entry is skipped entirely. 2147483648 is one more than a 32-bit int can hold and is refused,
  // not cut down.
  const std::vector<Row> rows = {
      {R"({"platform": "ios"})", PlatformName, "ios", ""},
      {R"({"platform": "android"})", PlatformName, "android", ""},
      {R"({"platform": "desktop"})", PlatformName, "desktop", ""},
      {R"({"platform": "tablet"})", PlatformName, "desktop",
       R"(phone file: member "platform" must be "android", "ios" or "desktop"; skipped)"},
      {R"({"platform": "ios", "platform": "android"})", PlatformName, "ios",
       R"(phone file: member "platform" repeated; ignored)"},
      {R"({"reachability": "none"})", ReachabilityName, "none", ""},
      {R"({"reachability": "carrier"})", ReachabilityName, "carrier", ""},
      {R"({"reachability": "localArea"})", ReachabilityName, "localArea", ""},
      {R"({"reachability": "wifi"})", ReachabilityName, "localArea",
       R"(phone file: member "reachability" must be "none", "carrier" or "localArea"; skipped)"},
      {R"({"battery": {"state": 1, "level": 42}, "signal": {"wifi": -70, "tele": -1}})", Plugins, "1/42 -70/-1", ""},
      {R"({"battery": {"state": 3, "level": 42.5}})", Plugins, "3/100 -50/-90",
       R"(phone file: "level" must be a whole number; skipped)"},
      {R"({"signal": {"tele": 2147483648}})", Plugins, "2/100 -50/-90",
       R"(phone file: "tele" must be a whole number; skipped)"},
      {R"({"battery": {"charge": 5}})", Plugins, "2/100 -50/-90", R"(phone file: unknown member "charge" ignored)"},
      {R"({"signal": -70})", Plugins, "2/100 -50/-90",
       R"(phone file: member "signal" must be an object with "wifi" and "tele"; skipped)"},
      {R"({"packages": ["com.a", "com.b"]})", judge, "b-", ""},
      {R"({"packages": []})", judge, "--", ""},
      {R"({"packages": ["com.b", 7]})", judge, "-before",
       R"(phone file: member "packages" must be an array of package names; skipped)"},
      {R"({"permissions": {"android.permission.CAMERA": "refused"}})", permission, "0", ""},
      {R"({"permissions": {"android.permission.CAMERA": "maybe"}})", permission, "1",
       R"(phone file: permission "android.permission.CAMERA" must be "granted", "refused" or "onRequest"; skipped)"},
      {R"({"results": {"getDeviceId": "file-device", "getAndroidSDKInt": 29}})",
       [this] { return Eval<std::string>("Client.GetDeviceId() .. ' ' .. Client.GetAndroidSDKInt()"); },
       "file-device 29", ""},
      {R"({"results": {"getAndroidSDKInt": 2147483648}})",
       [this] { return Eval<std::string>("tostring(Client.GetAndroidSDKInt())"); }, "29",
       R"(phone file: result of "getAndroidSDKInt" must be a int; skipped)"},
      {R"({"results": {"checkStoragePermission": null}})",
       [this] { return Eval<std::string>("tostring(Client.CheckStoragePermission())"); }, "false",
       R"(phone file: result of "checkStoragePermission" must be a boolean; skipped)"},
      {R"({"results": {"fly": 1}})", [] { return std::string(); }, "",
       R"(phone file: the activity has no method "fly"; skipped)"},
      {R"({"answers": {"fly": null}})", [] { return std::string(); }, "",
       R"(phone file: the activity has no method "fly"; skipped)"},
      {R"({"colour": "blue"})", [] { return std::string(); }, "", R"(phone file: unknown member "colour" ignored)"},
      {R"({"record": 5})", [] { return std::string(); }, "",
       R"(phone file: member "record" must be a non-empty path; no record kept)"},
  };
  for (const Row& row : rows) {
    // Puts the phone back before each row. Activity results are not among the things reset, so the
    // row with the too large SDK number still reads the 29 set by the row before it. Those two
    // rows have to stay in this order.
    engine::Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    engine::Application::SetInternetReachability(NetworkReachability::ViaLocalArea);
    // Brings back the plug-in readings 2/100 -50/-90, which the rows with bad forms expect to
    // find.
    device::DevicePlugins::Install();
    device::Permissions::Set("android.permission.CAMERA", device::Permissions::State::Granted);
    activity->SetInstalledPackages({"com.before"});
    log_->Clear();
    ASSERT_TRUE(Apply(row.file)) << row.file;
    EXPECT_EQ(row.probe(), row.want) << row.file;
    // Taken after the probe has run, so a warning caused by the probe itself would fail the row
    // too.
    const auto warnings = Warnings();
    if (row.warning.empty()) {
      EXPECT_EQ(warnings, std::vector<std::string>{}) << row.file;
    } else {
      EXPECT_EQ(warnings, std::vector<std::string>{row.warning}) << row.file;
    }
  }
}

TEST_F(PhoneFileTest, GrantedOnRequestWaitsForTheRequest) {
  ASSERT_TRUE(Apply(R"({"permissions": {"android.permission.CAMERA": "onRequest"}})"));
  // Applying the file alone grants nothing. The state turns only with the request below.
  EXPECT_FALSE(device::Permissions::HasUserAuthorizedPermission("android.permission.CAMERA"));
  device::Permissions::RequestUserPermission("android.permission.CAMERA");
  EXPECT_TRUE(device::Permissions::HasUserAuthorizedPermission("android.permission.CAMERA"));
}

// Answers: a throw reaches the script, null silences the method's own answer, a held-back
// answer comes after its frames, a worker's arrives on the main thread, and a bad form warns
// and leaves the method's answer as it was.
TEST_F(PhoneFileTest, AnswersThrowStaySilentWaitOrComeFromAWorker) {
  // Three answers are well formed: the throw for showToast, the delayed message and the null. The
  // other five each have one fault: a throw that is not text, a negative frame count, a text that
  // is a number, an empty message name and a fromWorker that is not a boolean.
  ASSERT_TRUE(Apply(R"({"answers": {
      "showToast": {"throw": "java.lang.SecurityException: denied"},
      "getGAID": {"throw": 5},
      "requestGoogleReviewManager": {"message": "GetImagePath", "text": "/late.jpg", "frames": 2},
      "gotoAPPStore": {"message": "GetImagePath", "frames": -1},
      "clearBrowserParams": {"message": "GetImagePath", "text": 5},
      "installAPK": {"message": "", "text": "x"},
      "launchApp": {"message": "GetImagePath", "text": "x", "fromWorker": "yes"},
      "openPhotoAlbum": null}})"));
  const std::string bad = R"(must be null, {"throw": text} or {"message", "text", "frames", "fromWorker"}; skipped)";
  std::vector<std::string> want;
  // In the order of the file's members, because the whole list of warnings is compared.
  for (const char* m : {"getGAID", "gotoAPPStore", "clearBrowserParams", "installAPK", "launchApp"})
    want.push_back(std::string("phone file: answer of \"") + m + "\" " + bad);
  EXPECT_EQ(Warnings(), want);

  EXPECT_NE(ErrorOf("Client.ShowToast('x')").find("SecurityException: denied"), std::string::npos);
  // The refused answer was not installed, so the method works as before and raises no error.
  EXPECT_EQ(ErrorOf("Client.GetGAID()"), "");
  Run("got = {} Client.OpenPhotoAlbum() Client.ShowAppRate(true)");
  // The answer is held back for 2 frames, so after two steps nothing has come. The third step
  // brings it. OpenPhotoAlbum was silenced with null and adds nothing in between.
  Step(2);
  EXPECT_EQ(Got(), "");
  Step();
  EXPECT_EQ(Got(), "path:/late.jpg");
  // These methods kept their own answers, which send no path. A message taken from a half-valid
  // answer would show up in got.
  Run("got = {} Client.GotoAPPStore('market://x') Client.ClearBrowserParams() Client.InstallAPK('/a.apk')");
  Run("Client.LaunchApp('com.x', 'com.x.Main')");
  Step(3);
  EXPECT_EQ(Got(), "");

  // A second file replaces the null answer that the first one gave to openPhotoAlbum.
  ASSERT_TRUE(Apply(R"({"answers": {"openPhotoAlbum": {"message": "GetImagePath", "text": "/w.jpg", "fromWorker": true}}})"));
  Run("got = {} Client.OpenPhotoAlbum()");
  // The worker queues its message at a time of its own, so the test waits for it to appear. The
  // limit of 2000 waits of 1 ms makes a lost message fail the test and not hang it.
  for (int i = 0; i < 2000 && engine::NativeMessages::pending() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Queued is not yet delivered: the slot runs on the main thread, in this frame.
  Step();
  EXPECT_EQ(Got(), "path:/w.jpg");
}

TEST_F(PhoneFileTest, TimedMessagesArriveInTheirFrameAndBadOnesWarn) {
  log_->Clear();
  // The frame number decides the order and not the place in the list, so "/one.jpg" arrives before
  // "/two.jpg". The message without a node reaches the same slot as the one sent to Main.
  ASSERT_TRUE(Apply(R"({"messages": [
      {"frame": 2, "method": "GetImagePath", "text": "/two.jpg"},
      {"frame": 1, "node": "Main", "method": "GetImagePath", "text": "/one.jpg"},
      {"frame": 1, "node": "Nowhere", "method": "GetImagePath"},
      {"frame": 1, "method": "GetImagePath", "text": ""},
      {"frame": 1, "method": "GetImagePath", "text": null},
      {"frame": 0, "method": "GetImagePath"},
      {"frame": 1.5, "method": "GetImagePath"},
      {"frame": 1, "node": 5, "method": "GetImagePath"},
      {"frame": 1, "text": "no method"},
      {"frame": 1, "method": "GetImagePath", "text": ["a"]}]})"));
  // Five are malformed: frame 0, frame 1.5, a node that is a number, a missing method and a text
  // that is an array. The message to "Nowhere" is well formed, so it gives no warning here and
  // fails only on delivery.
  EXPECT_EQ(Warnings(), std::vector<std::string>(
                            5, R"(phone file: a message must be {"frame" >= 1, "node", "method", "text"}; skipped)"));
  Run("got = {}");
  Step();
  EXPECT_EQ(Got(), "path:/one.jpg|path:");  // null stays apart from "": the slot is not raised
  EXPECT_EQ(Logged("Nowhere"), 1);  // an unknown node is dropped with a warning
  Step();
  EXPECT_EQ(Got(), "path:/one.jpg|path:|path:/two.jpg");
}

// Reads line by line without the line ends. A file that cannot be opened gives an empty list, so a
// missing record shows up in the size check.
std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The record: activity calls with their Java arguments, then the addresses opened since the
// file was applied, the permission requests and the share requests.
TEST_F(PhoneFileTest, RecordListsActivityCallsOpenedUrlsPermissionsAndShares) {
  Application::OpenURL("https://before.example/");  // opened before the file: not the phone's
  const auto record = root_ / "record.jsonl";
  // Calls made before the file was applied stay in the activity's record and come first in the
  // written one. Their number is kept so that they can be cut off below.
  const auto calls = activity->calls().size();
  ASSERT_TRUE(Apply(R"({"answers": {"openPhotoAlbum": null}, "record": ")" + record.string() + "\"}"));
  Run("Client.LaunchApp('com.x', 'com.x.Main') Client.SetFloatActionButtonState(3)");
  // The doubled backslash leaves \0 for the script, which makes it a zero byte. The four bytes are
  // recorded only as "byte[4]", without their content.
  Run("Client.SaveToPhotoAlbum('P\\0NG') Client.SetFloatBtnState({'a', '乙'})");
  // The quotes in the address have to come out escaped, or the line would not be valid JSON.
  Run("Client.OpenURL('https://example.com/a?b=\"1\"')");
  Application::OpenURL("https://example.com/second");
  device::Permissions::RequestUserPermission("android.permission.CAMERA");
  // An unset title is written as null, apart from an empty one. Of the files only the names go
  // into the record, and a target with an empty class name is kept as it is.
  device::SharePlugin::Open({std::nullopt, std::string("分享"), {{"a.png", {1, 2}}, {"b.png", {}}},
                             {{"com.app", "com.app.Share"}, {"com.other", ""}}, nullptr});
  device::SharePlugin::Open({std::string("t"), std::nullopt, {}, {}, nullptr});
  ASSERT_TRUE(file_->WriteRecord(*activity));

  std::vector<std::string> lines = Lines(record);
  // Guards the erase below, which would run past the end if the record had fewer lines than were
  // there before.
  ASSERT_GE(lines.size(), calls);
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(calls));  // Init's calls
  const std::vector<std::string> want = {
      R"({"call":"activity","method":"launchApp","args":["com.x","com.x.Main"]})",
      R"({"call":"activity","method":"SetFloatActionButtonState","args":[3]})",
      R"({"call":"activity","method":"saveToPhotoAlbum","args":["byte[4]"]})",
      R"({"call":"activity","method":"SetFloatBtnState","args":[["a","乙"]]})",
      R"({"call":"openURL","url":"https://example.com/a?b=\"1\""})",
      R"({"call":"openURL","url":"https://example.com/second"})",
      R"({"call":"permission","name":"android.permission.CAMERA"})",
      R"({"call":"share","title":null,"text":"分享","files":["a.png","b.png"],"targets":[["com.app","com.app.Share"],["com.other",""]]})",
      R"({"call":"share","title":"t","text":null,"files":[],"targets":[]})",
  };
  EXPECT_EQ(lines, want);

  // Written again at the end it replaces, never appends.
  ASSERT_TRUE(file_->WriteRecord(*activity));
  // The size is that of one record, 9 lines plus the earlier calls. Appending would have doubled
  // it.
  EXPECT_EQ(Lines(record).size(), want.size() + calls);
}

TEST_F(PhoneFileTest, RecordThatCannotBeWrittenWarnsAndNoRecordWritesNothing) {
  // A folder is a valid path as far as the file goes, so Apply accepts it. Only opening it for
  // writing fails.
  ASSERT_TRUE(Apply(R"({"record": ")" + root_.string() + "\"}"));  // a folder
  log_->Clear();
  EXPECT_FALSE(file_->WriteRecord(*activity));
  EXPECT_EQ(Warnings(), std::vector<std::string>{"phone file: the record " + root_.string() + " cannot be written"});

  ASSERT_TRUE(Apply(R"({"record": ""})"));
  // With an empty path no record is kept, and having nothing to write counts as success. The
  // folder from the file applied before is no longer used.
  EXPECT_TRUE(file_->WriteRecord(*activity));
}

}  // namespace
