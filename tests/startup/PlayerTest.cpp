// Runs the built `hall` player as a separate process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const std::string kHall = HALL_BINARY_DIR "/hall";

// How a child runs.
struct Where {
  std::string cwd;            // the working folder, or the test's own
  bool unprivileged = false;  // as user "nobody" when the test runs as root
};
// The exit code of a child that could not become "nobody".
constexpr int kNoUserSwitch = 125;

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "pkg");
  }

  // Starts hall with the arguments, stdout and stderr into files of the test folder.
  pid_t Spawn(const std::vector<std::string>& args, const Where& where = {}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const std::string out = (dir_ / "stdout").string(), err = (dir_ / "stderr").string();
      if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) ::_exit(126);
      if (!where.cwd.empty() && ::chdir(where.cwd.c_str()) != 0) ::_exit(126);
      if (where.unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
        ::_exit(kNoUserSwitch);
      std::vector<char*> argv{const_cast<char*>(kHall.c_str())};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(kHall.c_str(), argv.data());
      ::_exit(127);
    }
    return pid;
  }
  // The exit code, or -1 when the process did not end normally within 60 s (it is killed).
  static int Wait(pid_t pid) {
    int status = 0;
    for (int i = 0; i < 6000; ++i) {
      if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
  }
  int Run(const std::vector<std::string>& args, const Where& where = {}) { return Wait(Spawn(args, where)); }
  std::string Read(const fs::path& p) const {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> Run90Frames(const std::string& data) {
    EXPECT_EQ(Run({"run", "--fixed-step", "--frames", "90", "--package", (dir_ / "pkg").string(), "--data",
                   (dir_ / data).string()}),
              0)
        << Read(dir_ / "stderr");
    std::vector<std::string> lines;
    std::istringstream in(Read(dir_ / data / "outLog.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  halltest::TempDir temp_{"player-"};
  fs::path dir_ = temp_.path();
};

TEST_F(PlayerTest, FixedStepRunsAreReproducibleApartFromTheHeaderClock) {
  const auto first = Run90Frames("d1");
  const auto second = Run90Frames("d2");
  ASSERT_GE(first.size(), 2u);
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::vector<std::string>(first.begin() + 1, first.end()),
            std::vector<std::string>(second.begin() + 1, second.end()));
  EXPECT_EQ(first.back(), "300\t[Log]hall: ended after 90 frames\r");  // 90 frames at 30 fps: 3 s
}

TEST_F(PlayerTest, SecondsLimitEndsTheRunAndStderrCarriesEveryLoggedLine) {
  // 4 fps keeps the steps exact in float: 1 s of game time is 4 frames, never 5.
  ASSERT_EQ(Run({"run", "--fixed-step", "--fps", "4", "--seconds", "1", "--package", (dir_ / "pkg").string(), "--data",
                 (dir_ / "d").string()}),
            0)
      << Read(dir_ / "stderr");
  std::vector<std::string> logged;
  std::istringstream file(Read(dir_ / "d" / "outLog.txt"));
  for (std::string line; std::getline(file, line);) logged.push_back(line.substr(0, line.size() - 1));  // "\r"
  ASSERT_GE(logged.size(), 2u);
  EXPECT_NE(logged.back().find("hall: ended after 4 frames"), std::string::npos) << logged.back();
  std::vector<std::string> errLines;
  std::istringstream err(Read(dir_ / "stderr"));
  for (std::string line; std::getline(err, line);) errLines.push_back(line);
  // Every line after the file's own header reached stderr too, in the same order.
  auto at = errLines.begin();
  for (auto line = logged.begin() + 1; line != logged.end(); ++line) {
    at = std::find(at, errLines.end(), *line);
    ASSERT_NE(at, errLines.end()) << "not on stderr: " << *line;
  }
}

TEST_F(PlayerTest, SignalEndsCleanlyThroughThePauseAndQuitHooks) {
  const pid_t pid = Spawn({"run", "--package", (dir_ / "pkg").string(), "--data", (dir_ / "d").string()});
  const fs::path log = dir_ / "d" / "outLog.txt";
  for (int i = 0; i < 3000 && !fs::exists(log); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(log));
  ::kill(pid, SIGINT);
  EXPECT_EQ(Wait(pid), 0);
  const std::string text = Read(log);
  EXPECT_NE(text.find("hall: stopped by signal 2"), std::string::npos) << text;
  EXPECT_NE(text.find("[Log]游戏暂停 一切停止\r\n"), std::string::npos) << text;
}

// A package or data folder that cannot serve stops the player before its first frame with
// one line naming the folder and why, and exit code 1.
TEST_F(PlayerTest, UnusableFoldersStopTheStartWithOneLine) {
  const std::string pkg = (dir_ / "pkg").string(), missing = (dir_ / "missing").string();
  const std::string file = (dir_ / "a-file").string(), locked = (dir_ / "locked").string();
  std::ofstream(file) << "not a folder";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // Whoever runs the case must reach the package and the folders.
  fs::permissions(dir_, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  struct Case {
    std::vector<std::string> args;
    std::string line;  // the start of stderr's one line
    bool unprivileged;
  } cases[] = {
      {{"--package", missing, "--data", (dir_ / "d1").string()}, "hall run: cannot use the package folder " + missing + ": ",
       false},
      {{"--package", file, "--data", (dir_ / "d2").string()}, "hall run: cannot use the package folder " + file + ": not a folder",
       false},
      {{"--package", pkg, "--data", file}, "hall run: cannot use the data folder " + file + ": ", false},
      {{"--package", pkg, "--data", file + "/below"}, "hall run: cannot use the data folder " + file + "/below: ", false},
      {{"--package", pkg, "--data", locked}, "hall run: cannot use the data folder " + locked + ": Permission denied", true},
  };
  bool noUserSwitch = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> args{"run", "--fixed-step", "--frames", "5"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const int code = Run(args, {.cwd = {}, .unprivileged = c.unprivileged});
    if (code == kNoUserSwitch) {
      noUserSwitch = true;  // root without the right to become another user: the case cannot run
      continue;
    }
    EXPECT_EQ(code, 1);
    const std::string err = Read(dir_ / "stderr");
    EXPECT_EQ(err.rfind(c.line, 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_GT(err.size() - err.rfind(": "), 3u) << "no reason given: " << err;
  }
  EXPECT_FALSE(fs::exists(dir_ / "d1"));  // nothing was made for a start that could not begin
  EXPECT_TRUE(fs::is_empty(locked));
  if (noUserSwitch) GTEST_SKIP() << "the unwritable folder needs a user other than root";
}

// A start on a missing package and one on a package without a list leave no build stamp, so
// the demo package on the same data folder is released and its scripts start.
TEST_F(PlayerTest, AFailedStartLeavesNoStampAndTheNextStartReleases) {
  const std::string data = (dir_ / "d").string();
  EXPECT_EQ(Run({"run", "--fixed-step", "--frames", "10", "--package", (dir_ / "missing").string(), "--data", data}), 1);
  EXPECT_EQ(Run({"run", "--fixed-step", "--frames", "10", "--package", (dir_ / "pkg").string(), "--data", data}), 0)
      << Read(dir_ / "stderr");
  EXPECT_FALSE(fs::exists(dir_ / "d" / "Data" / "buildtime.txt"));
  EXPECT_NE(Read(dir_ / "d" / "outLog.txt").find("[Error]GameManager: the package has no lobby list"), std::string::npos);

  ASSERT_EQ(Run({"run", "--fixed-step", "--frames", "150", "--package", HALL_BINARY_DIR "/demo-package", "--data", data}),
            0)
      << Read(dir_ / "stderr");
  const std::string log = Read(dir_ / "d" / "outLog.txt");
  EXPECT_NE(log.find("[Log]GameManager: releasing the package into the data folder\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("[Log][demo] Main.Start\r\n"), std::string::npos) << log;
  EXPECT_EQ(Read(dir_ / "d" / "Data" / "buildtime.txt"), "2024-05-09 09:18:10");
}

// Without a script bundle, require "Main" finds nothing: a Main.lua in the working folder or
// on LUA_PATH never runs.
TEST_F(PlayerTest, NoScriptComesFromTheWorkingFolder) {
  fs::create_directories(dir_ / "cwd");
  std::ofstream(dir_ / "cwd" / "Main.lua") << "HostCore.Util.Log('working-folder Main ran') return {}";
  ::setenv("LUA_PATH", (dir_ / "cwd" / "?.lua").c_str(), 1);
  const int code = Run({"run", "--fixed-step", "--frames", "10", "--package", (dir_ / "pkg").string(), "--data",
                        (dir_ / "d").string()},
                       {.cwd = (dir_ / "cwd").string(), .unprivileged = false});
  ::unsetenv("LUA_PATH");
  EXPECT_EQ(code, 0) << Read(dir_ / "stderr");
  const std::string log = Read(dir_ / "d" / "outLog.txt");
  EXPECT_NE(log.find("module 'Main' not found"), std::string::npos) << log;
  EXPECT_EQ(log.find("working-folder Main ran"), std::string::npos) << log;
}

TEST_F(PlayerTest, CommandLine) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(Read(dir_ / "stdout").find("hall run [--package DIR]"), std::string::npos);
  EXPECT_EQ(Run({"version"}), 0);
  EXPECT_EQ(Read(dir_ / "stdout").rfind("hall ", 0), 0u);
  const std::vector<std::vector<std::string>> bad = {
      {}, {"fly"}, {"run", "--frames"}, {"run", "--frames", "-1"}, {"run", "--fps", "0"}, {"run", "--bogus"}};
  for (const auto& args : bad) EXPECT_EQ(Run(args), 2) << (args.empty() ? "" : args.back());
}

// The demo's lobby draws from the engine's random service: seeded from the fixed value under
// --fixed-step, two runs draw the same number. Its tween sequence completes, its rotating
// title comes from the template without warnings.
TEST_F(PlayerTest, FixedStepRunsDrawTheSameRandomNumbers) {
  std::vector<std::string> draws;
  for (const char* data : {"r1", "r2"}) {
    ASSERT_EQ(Run({"run", "--fixed-step", "--frames", "150", "--package", HALL_BINARY_DIR "/demo-package", "--data",
                   (dir_ / data).string()}),
              0)
        << Read(dir_ / "stderr");
    const std::string log = Read(dir_ / data / "outLog.txt");
    const auto at = log.find("[demo] lucky draw ");
    ASSERT_NE(at, std::string::npos) << log;
    draws.push_back(log.substr(at, log.find('\r', at) - at));
    EXPECT_NE(log.find("[demo] lobby tween sequence complete"), std::string::npos) << log;
    EXPECT_NE(log.find("[demo] effect sparkle complete"), std::string::npos) << log;
    EXPECT_NE(log.find("[demo] coin burst: first coin arrived"), std::string::npos) << log;
    EXPECT_NE(log.find("[demo] device id "), std::string::npos) << log;
    EXPECT_NE(log.find("[demo] album photo /sdcard/DCIM/Camera/stand-in.jpg"), std::string::npos) << log;
    EXPECT_EQ(log.find("UITweenRotation"), std::string::npos) << log;  // no unknown type or field
  }
  EXPECT_EQ(draws[0], draws[1]);
}

}  // namespace

// The phone is scripted from a file: its results reach the lobby, a message sent at a given
// frame arrives at the bridge's receiver, bad members only warn, and the record lists what
// the phone was asked, in order. A file that is not an object refuses the run.
TEST_F(PlayerTest, PhoneFileScriptsThePhoneAndRecordsItsCalls) {
  const fs::path record = dir_ / "record.jsonl";
  std::ofstream(dir_ / "phone.json") << R"({"platform": "android",
    "results": {"getDeviceId": "phone-file-device", "getAndroidSDKInt": "thirty"},
    "permissions": {"android.permission.READ_EXTERNAL_STORAGE": "onRequest"},
    "answers": {"openPhotoAlbum": null},
    "messages": [{"frame": 40, "node": "Main", "method": "GetImagePath", "text": "/phone/timed.jpg"}],
    "sdk": {"dependencyStatus": "UnavailableOther", "reviewCodes": [0], "shoe": 1},
    "colour": "blue",
    "record": ")" + record.string() + R"("})";
  ASSERT_EQ(Run({"run", "--fixed-step", "--frames", "150", "--package", HALL_BINARY_DIR "/demo-package", "--data",
                 (dir_ / "d").string(), "--phone", (dir_ / "phone.json").string()}),
            0)
      << Read(dir_ / "stderr");
  const std::string err = Read(dir_ / "stderr");
  EXPECT_NE(err.find("phone file: result of \"getAndroidSDKInt\" must be a int; skipped"), std::string::npos) << err;
  EXPECT_NE(err.find("phone file: unknown member \"colour\" ignored"), std::string::npos) << err;
  EXPECT_NE(err.find("phone file: \"sdk.reviewCodes\" must be [request code, launch code]; skipped"), std::string::npos)
      << err;
  EXPECT_NE(err.find("phone file: unknown member \"sdk.shoe\" ignored"), std::string::npos) << err;
  const std::string log = Read(dir_ / "d" / "outLog.txt");
  EXPECT_NE(log.find("[demo] device id phone-file-device, SDK int 30"), std::string::npos) << log;
  // Only the timed message answers: the album's own answer was switched off.
  EXPECT_NE(log.find("[demo] album photo /phone/timed.jpg"), std::string::npos) << log;
  EXPECT_EQ(log.find("stand-in.jpg"), std::string::npos) << log;
  // The cloud SDK was scripted to fail its check: no analytics event follows.
  EXPECT_NE(log.find("Could not resolve all Firebase dependencies: UnavailableOther"), std::string::npos) << log;
  EXPECT_NE(log.find("[demo] push token of 52 characters"), std::string::npos) << log;
  EXPECT_EQ(log.find("lobby_open"), std::string::npos) << log;

  std::vector<std::string> lines;
  std::istringstream in(Read(record));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::vector<std::string> expected = {
      R"({"call":"activity","method":"getDeviceId","args":[]})",
      R"({"call":"activity","method":"getAndroidSDKInt","args":[]})",
      R"({"call":"activity","method":"checkStoragePermission","args":[]})",
      R"({"call":"activity","method":"openPhotoAlbum","args":[]})",
      R"({"call":"activity","method":"reqFirebaseToken","args":[]})",
      R"({"call":"permission","name":"android.permission.READ_EXTERNAL_STORAGE"})",
      R"({"call":"sdk","sdk":"cloud","method":"CheckAndFixDependencies","args":[]})",
      R"({"call":"sdk","sdk":"crash","method":"setGameType","args":[2]})",
      R"({"call":"sdk","sdk":"crash","method":"setSdkPackageName","args":["com.tencent.bugly"]})",
      R"({"call":"sdk","sdk":"crash","method":"setLogEnable","args":[false]})",
      R"({"call":"sdk","sdk":"crash","method":"initCrashReport","args":["7c1e0b9a2d","TebrixCenter","1.5","Tebrix Hall",0]})",
      R"({"call":"sdk","sdk":"crash","method":"setSdkConfig","args":["EngineVersion","1.4.0-headless"]})",
      R"({"call":"sdk","sdk":"attribution","method":"UpdateServerUninstallToken","args":[52]})",
  };
  EXPECT_EQ(lines, expected);

  std::ofstream(dir_ / "bad.json") << "[1, 2]";
  EXPECT_EQ(Run({"run", "--frames", "1", "--package", (dir_ / "pkg").string(), "--data", (dir_ / "d").string(),
                 "--phone", (dir_ / "bad.json").string()}),
            1);
  EXPECT_NE(Read(dir_ / "stderr").find("cannot use the phone file"), std::string::npos);
}
