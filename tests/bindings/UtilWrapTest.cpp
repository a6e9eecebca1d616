// HostCore.Util from scripts: results cross with the right kinds, the folders are shared with
// the host, the two-result and vararg forms, and argument errors in the runtime's texts.

#include <filesystem>
#include <fstream>

#include "BindingsFixture.h"
#include "platform/android/CaptureScreenUtil.h"
#include "tools/httppeer/HttpPeer.h"

using hostcore::Util;

namespace {

// Runs script text against the HostCore.Util binding and compares the outcome with literals or
// with the state of the C++ Util class. Eval brings an expression's value back as a C++ type, Run
// executes statements, and ErrorOf gives the error text of code that is expected to fail. Results
// needed by several checks are parked in script globals such as ok, first or r, so the Run that
// sets them has to come before the Evals that read them.
class UtilWrapTest : public BindingsFixture {};

TEST_F(UtilWrapTest, CallsAnswerTheHostResultsInScriptKinds) {
  // 2.5 giving 2 and 3.5 giving 4 pins rounding of halves to the even neighbour. 9007199254740993
  // is 2^53 + 1, the first whole number a double cannot hold, so it enters as a string and has to
  // stay a 64-bit value on the way back.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"HostCore.Util.Md5('abc')", "900150983cd24fb0d6963f7d28e17f72"},
      {"HostCore.Util.Int(2.5)", "2"},
      {"HostCore.Util.Int(3.5)", "4"},
      {"HostCore.Util.Int('-12')", "-12"},
      {"HostCore.Util.Long('9007199254740993')", "9007199254740993LL"},
      {"string.format('%.2f', HostCore.Util.Float(2.345))", "2.35"},
      {"HostCore.Util.Float(1.005)", "1"},
      {"HostCore.Util.MergeChip(12345678)", "12,345,678"},
      {"HostCore.Util.MergeChip(123456789)", "123.46M"},
      {"HostCore.Util.GetTimeFormat('90000')", "1天1小时"},
      {"HostCore.Util.UrlEncode('a b', 'utf-8')", "%61%20%62"},
      {"HostCore.Util.HmacSHA256('x', nil) == HostCore.Util.HmacSHA256('x', '')", "true"},
      {"HostCore.Util.IsNullOrEmpty(nil)", "true"},
      {"HostCore.Util.String(7)", "7"},
      {"HostCore.Util.String(HostCore.Util.Long('9007199254740993'))", "9007199254740993"},
      {"HostCore.Util.Int(HostCore.Util.Long('-42'))", "-42"},
      {"HostCore.Util.Float(HostCore.Util.Long('7'))", "7"},
      {"HostCore.Util.CheckRuntimeFile()", "0"},
      // Byte arrays come back as host arrays and accept strings, embedded zeros included.
      {"HostCore.Util.ToUTF8Bytes('h\\195\\169').Length", "3"},
      {"HostCore.Util.ToUTF8Bytes('AB')[1]", "66"},
      {"#HostCore.Util.FromUTF8Bytes('a\\0b')", "3"},
      {"HostCore.Util.ByteToLuaByteBuffer('x\\0y') == 'x\\0y'", "true"},
      {"HostCore.Util.DecodeBase64(HostCore.Util.Base64('h\\195\\169'))", "h\xC3\xA9"},
  };
  // Going through tostring lets one string comparison cover numbers, booleans and 64-bit values
  // alike.
  for (const auto& [expr, want] : cases)
    EXPECT_EQ(Eval<std::string>("tostring(" + std::string(expr) + ")"), want) << expr;
}

TEST_F(UtilWrapTest, FolderVariablesAreTheHostsBothWays) {
  EXPECT_EQ(Eval<std::string>("HostCore.Util.dataPath"), Util::dataPath());
  EXPECT_EQ(Eval<std::string>("HostCore.Util.captureScreenPath"), Util::userPath() + "CaptureScreenShot.png");
  // userPath is joined to 'Other/' without adding a separator, so it has to end in one itself. The
  // assignment must reach the C++ variable, which the next check reads directly.
  Run("HostCore.Util.dataPath = HostCore.Util.userPath .. 'Other/'");
  EXPECT_EQ(Util::dataPath(), Util::userPath() + "Other/");
}

TEST_F(UtilWrapTest, HasLogFromAScriptSilencesEveryLevel) {
  Run("HostCore.Util.Log('one')");
  // Shows that a message does get logged while the flag is on; without this, the count of 0 below
  // would prove nothing.
  EXPECT_EQ(Logged("[Log]one"), 1);
  Run("HostCore.Util.hasLog = false; HostCore.Util.Log('two'); HostCore.Util.LogError('two');"
      "HostCore.Util.LogException('two')");
  EXPECT_FALSE(Util::hasLog);
  EXPECT_EQ(Logged("two"), 0);
}

TEST_F(UtilWrapTest, ParseIpFromHostAnswersTheFlagAndTheAddress) {
  // The flag and the address are two separate script results, caught by one multiple assignment.
  Run("ok, address = HostCore.Util.ParseIpFromHost('127.0.0.1', nil)");
  EXPECT_TRUE(Eval<bool>("ok"));
  EXPECT_EQ(Eval<std::string>("address"), "127.0.0.1");
  Run("ok, address = HostCore.Util.ParseIpFromHost('', nil)");
  EXPECT_FALSE(Eval<bool>("ok"));
  EXPECT_TRUE(Eval<bool>("address == nil"));
}

TEST_F(UtilWrapTest, SaveFileByXXTeaAnswersWhetherTheFileWasWritten) {
  const std::string path = Util::userPath() + "acc.dat";
  // The first result is nil in both outcomes; success is told by the second one alone.
  Run("first, saved = HostCore.Util.SaveFileByXXTea('" + path + "', 'secret text')");
  EXPECT_TRUE(Eval<bool>("first == nil and saved == true"));
  // Reading back through the matching loader checks the pair without tying the test to the
  // encrypted bytes.
  EXPECT_EQ(Eval<std::string>("HostCore.Util.LoadFileByXXTea('" + path + "')"), "secret text");
  // Outside the writable root: refused, nothing written.
  const std::string outside = (root_ / "outside.dat").string();
  Run("first, saved = HostCore.Util.SaveFileByXXTea('" + outside + "', 'x')");
  EXPECT_TRUE(Eval<bool>("first == nil and saved == false"));
  EXPECT_FALSE(std::filesystem::exists(outside));
}

TEST_F(UtilWrapTest, CallMethodPassesVarargsAndAnswersTheResultArray) {
  // Add returns two values and None returns none, which gives result arrays of different lengths.
  Run("Probe = {Add = function(a, b, tag) return a + b, tag end, None = function() end}");
  Run("r = HostCore.Util.CallMethod('Probe', 'Add', 1, 2, 'x')");
  EXPECT_EQ(Eval<int>("r.Length"), 2);
  // The result is a host array and counts from 0: r[0] is 1 + 2 = 3 and r[1] is the tag.
  EXPECT_EQ(Eval<int>("r[0]"), 3);
  EXPECT_EQ(Eval<std::string>("r[1]"), "x");
  // A function that returns nothing gives an empty array, while a missing function gives nil, so a
  // caller must test for nil before reading Length.
  EXPECT_EQ(Eval<int>("HostCore.Util.CallMethod('Probe', 'None').Length"), 0);
  EXPECT_TRUE(Eval<bool>("HostCore.Util.CallMethod('Probe', 'Missing', 1) == nil"));
  // With b left out, a + b fails inside the script function, and that error has to travel through
  // the host call to the caller.
  EXPECT_NE(ErrorOf("HostCore.Util.CallMethod('Probe', 'Add', 1)").find("arithmetic"), std::string::npos);
}

TEST_F(UtilWrapTest, EngineObjectsAndChildren) {
  Run("n = Engine.Node.New('Parent'); c = Engine.Node.New('Child'); c.transform:SetParent(n.transform)");
  EXPECT_FALSE(Eval<bool>("HostCore.Util.UObjectDestroyed(n)"));
  EXPECT_TRUE(Eval<bool>("HostCore.Util.UObjectDestroyed(nil)"));
  // No frame is stepped before the next checks, so with true the child has to be gone as soon as
  // the call returns.
  Run("HostCore.Util.ClearChild(n.transform, true)");
  EXPECT_TRUE(Eval<bool>("HostCore.Util.UObjectDestroyed(c)"));
  EXPECT_EQ(Eval<int>("n.transform.childCount"), 0);
  // A full collection from inside a script call keeps what the script still holds.
  Run("HostCore.Util.ClearMemory()");
  EXPECT_EQ(Eval<std::string>("n.name"), "Parent");
}

TEST_F(UtilWrapTest, CaptureScreenShotHandsTheTextureToTheScriptFunction) {
  engine::Node::New("Capture")->AddComponent<hostcore::CaptureScreenUtil>();
  Run("HostCore.Util.CaptureScreenShot(function(t) shot = t end)");
  // Gives the capture four frames to finish before shot is read.
  Step(4);
  // The texture must outlive the callback, since the script kept it in a global.
  EXPECT_TRUE(Eval<bool>("shot ~= nil and not HostCore.Util.UObjectDestroyed(shot)"));
  EXPECT_TRUE(std::filesystem::exists(Util::captureScreenPath()));
}

TEST_F(UtilWrapTest, HttpWebRequestCallsTheScriptFunctionOfTheOutcome) {
  httppeer::HttpPeer peer;
  // Both globals are cleared on each request, so an answer left from the previous one cannot
  // satisfy the next check.
  Run("function Request(url) ok, bad = nil, nil;"
      "  HostCore.Util.HttpWebRequest(url, function(t) ok = t end, function(t) bad = t end) end");
  Run("Request('" + peer.Url("/ok") + "')");
  // No frame is stepped after the request, so the callback must have run by the time Run returns.
  EXPECT_TRUE(Eval<bool>("ok == 'hello 世界' and bad == nil"));
  Run("Request('" + peer.Url("/missing") + "')");
  EXPECT_TRUE(Eval<bool>("ok == nil and bad == 'not here'"));
  // A file address raises a script error in the call itself; with both callbacks nil there is no
  // other way to report it.
  EXPECT_NE(ErrorOf("HostCore.Util.HttpWebRequest('file:///etc/passwd', nil, nil)"), "");
}

TEST_F(UtilWrapTest, ArgumentErrorsUseTheRuntimeTexts) {
  // Int(true) is turned down for its argument type, while Int('abc') is accepted as a string and
  // fails only when parsed, hence the different texts.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"HostCore.Util.Md5()", "bad argument #1 to 'Md5' (string expected, got no value)"},
      {"HostCore.Util.Int(true)", "invalid arguments to method: HostCore.Util.Int"},
      {"HostCore.Util.String(nil)", "invalid arguments to method: HostCore.Util.String"},
      {"HostCore.Util.UObjectDestroyed(5)", "bad argument #1 to 'UObjectDestroyed' (Object expected, got number)"},
      {"HostCore.Util.NetAvailable = true", "property 'NetAvailable' of 'Util' is read-only"},
      {"HostCore.Util.Int('abc')", "Input string was not in a correct format"},
  };
  for (const auto& [code, want] : cases) {
    const std::string error = ErrorOf(code);
    // Searching for the text, not comparing the whole message, leaves room for a script position
    // in front of it.
    EXPECT_NE(error.find(want), std::string::npos) << code << ": " << error;
  }
}

}  // namespace
