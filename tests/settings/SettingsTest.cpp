/*
 * Checks which settings a settings.json changes when Settings::Load reads it, and what is logged
 * about the entries it refuses. The settings are kept in statics of several classes, so the
 * fixture takes a copy before each test and puts it back afterwards. A table of file contents with
 * their expected values and warnings drives one parameterized test, and single tests cover paths,
 * the social page address and the ciphers. The last test runs the built player as its own process
 * and reads its error output and log file. Secret values carry a marker, so a search of the log
 * shows whether one leaked.
 */
#include "startup/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/TlsTrust.h"
#include "platform/android/AndroidSDKManager.h"
#include "script_host/LuaManager.h"
#include "startup/EncryptionFile.h"
#include "startup/Util.h"
#include "startup/XXTeaFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using hostcore::EncryptionFile;
using hostcore::LuaManager;
using hostcore::Settings;
using hostcore::Util;
using hostcore::XXTeaFile;

// Every string value in the cases carries this, so one check covers every secret.
constexpr std::string_view kMarker = "Qz7secret";

// Binary mode writes the bytes unchanged, which the cases of an exact size depend on. The stream
// is a temporary, so the file is closed and complete when the function returns.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// What the settings read after a load.
struct Values {
  std::string accountKey, headerKey;
  std::size_t gzipLimit = 0;
  bool bytecode = false;
  std::string caFile;

  static Values Current() {
    // The order must match the members above. The two keys are both strings, so swapping them
    // would still compile.
    return {XXTeaFile::Key(), EncryptionFile::Key(), Util::GZipOutputLimit(), LuaManager::allowBytecode,
            engine::TlsTrust::CaFile()};
  }
  // Writes back all five values that Current reads; a setting added to one must be added to the
  // other.
  static void Restore(const Values& v) {
    XXTeaFile::SetKey(v.accountKey);
    EncryptionFile::SetKey(v.headerKey);
    Util::SetGZipOutputLimit(v.gzipLimit);
    LuaManager::allowBytecode = v.bytecode;
    engine::TlsTrust::SetCaFile(v.caFile);
  }
};

class SettingsTest : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so one test's keys cannot leak into the next.
  void TearDown() override { Values::Restore(defaults_); }

  std::vector<std::string> Warnings() const { return log_.Texts(engine::LogLevel::Warning); }
  // No line shows a marked value or a built-in key.
  void ExpectNoSecretLogged() const {
    for (const auto& line : log_.Lines()) {
      EXPECT_EQ(line.text.find(kMarker), std::string::npos) << line.text;
      EXPECT_EQ(line.text.find(defaults_.accountKey), std::string::npos) << line.text;
      EXPECT_EQ(line.text.find(defaults_.headerKey), std::string::npos) << line.text;
    }
  }

  // Taken before the test body runs and after the previous test's TearDown, so it holds the values
  // from before any load.
  const Values defaults_ = Values::Current();
  halltest::TempDir dir_{"settings-"};
  halltest::LogCapture log_;
};

// A file (none: no file) and what it leaves: each expected value, or the built-in one.
struct Case {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // No value means that no file is written, while an empty string writes an empty file. The first
  // is silent, the second is warned as not JSON.
  std::optional<std::string> file;
  // No value means that the built-in one must still be in place after the load.
  std::optional<std::string> accountKey, headerKey;
  std::optional<std::size_t> gzipLimit;
  std::optional<bool> bytecode;
  std::vector<std::string> warnings;  // one text part per expected warning, in order
};

// Test names print in place of the case's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string Marked(std::string_view s) { return std::string(s) + std::string(kMarker); }

// A refused key leaves the others in effect, while text that is no JSON object is refused whole.
// The first mention of a key decides, even if it was refused: after -5, the valid limit 1 is just
// a repeat, so the built-in limit stays. The largest limit accepted here is 9007199254740992, or
// 2^53, up to which a double holds every whole number exactly; 2^54 is refused. Key names are
// case-sensitive, so accountkey is unknown.
const Case kCases[] = {
    {"Missing", std::nullopt, {}, {}, {}, {}, {}},
    {"EveryKeyValid",
     R"({"accountKey": ")" + Marked("acc") + R"(", "bundleHeaderKey": ")" + Marked("hdr") +
         R"(", "gzipOutputLimit": 4096, "allowBytecode": true})",
     Marked("acc"), Marked("hdr"), 4096, true, {}},
    {"EmptyObject", "{}", {}, {}, {}, {}, {}},
    {"WrongTypes",
     R"({"accountKey": 7, "bundleHeaderKey": [")" + Marked("") + R"("], "gzipOutputLimit": ")" + Marked("9") +
         R"(", "allowBytecode": 1})",
     {}, {}, {}, {},
     {"\"accountKey\" must be", "\"bundleHeaderKey\" must be", "\"gzipOutputLimit\" must be",
      "\"allowBytecode\" must be"}},
    {"EmptyKeysAndZeroLimit", R"({"accountKey": "", "bundleHeaderKey": "", "gzipOutputLimit": 0})", {}, {}, {}, {},
     {"\"accountKey\"", "\"bundleHeaderKey\"", "\"gzipOutputLimit\""}},
    {"RejectedKeyRepeatedStaysRejected",
     R"({"gzipOutputLimit": -5, "gzipOutputLimit": 1})", {}, {}, {}, {},
     {"\"gzipOutputLimit\" must be", "\"gzipOutputLimit\" repeated"}},
    {"LimitFractional", R"({"gzipOutputLimit": 1.5})", {}, {}, {}, {}, {"\"gzipOutputLimit\""}},
    {"LimitWithExponent", R"({"gzipOutputLimit": 1e6})", {}, {}, {}, {}, {"\"gzipOutputLimit\""}},
    {"LimitBeyondExactIntegers", R"({"gzipOutputLimit": 18014398509481984})", {}, {}, {}, {}, {"\"gzipOutputLimit\""}},
    {"LimitLargestExact", R"({"gzipOutputLimit": 9007199254740992})", {}, {}, 9007199254740992u, {}, {}},
    {"BadKeyLeavesTheOthersApplied",
     R"({"accountKey": ")" + Marked("a") + R"(", "gzipOutputLimit": null, "allowBytecode": false})", Marked("a"), {},
     {}, false, {"\"gzipOutputLimit\""}},
    {"UnknownKeysNamedCaseMatters",
     R"({"accountkey": ")" + Marked("x") + R"(", "colour": {"k": ")" + Marked("y") + R"("}, "allowBytecode": true})",
     {}, {}, {}, true, {"unknown key \"accountkey\"", "unknown key \"colour\""}},
    {"CaFileEmptyOrNotText", R"({"tlsCaFile": "", "tlsCaFile": 3})", {}, {}, {}, {},
     {"\"tlsCaFile\" must be", "\"tlsCaFile\" repeated"}},
    {"RepeatedKeyKeepsTheFirst", R"({"allowBytecode": true, "allowBytecode": false})", {}, {}, {}, true,
     {"\"allowBytecode\" repeated"}},
    {"NotJson", "{accountKey: \"" + Marked("") + "\"}", {}, {}, {}, {}, {"not JSON"}},
    {"TruncatedJson", R"({"accountKey": ")" + Marked(""), {}, {}, {}, {}, {"not JSON"}},
    {"EmptyFile", "", {}, {}, {}, {}, {"not JSON"}},
    {"NotAnObject", R"([")" + Marked("") + R"("])", {}, {}, {}, {}, {"not a JSON object"}},
    // Padded to the cap exactly (read) and one byte past it (refused whole).
    {"AtTheCap",
     [] {
       std::string s = R"({"gzipOutputLimit": 77})";
       // Spaces after the object are legal JSON. The text has 23 bytes, so 65513 spaces bring it
       // to the cap of 65536.
       return s + std::string(Settings::kMaxFileBytes - s.size(), ' ');
     }(),
     {}, {}, 77, {}, {}},
    {"Oversized",
     [] {
       std::string s = R"({"accountKey": ")" + Marked("") + R"("})";
       // One byte more, 65537 in all. The object itself is valid, so the size alone causes the
       // refusal, and the key in it must not be applied.
       return s + std::string(Settings::kMaxFileBytes + 1 - s.size(), ' ');
     }(),
     {}, {}, {}, {}, {"larger than 65536 bytes"}},
};

// Joins the fixture's copy and log capture with one row of the table per test.
class SettingsFileTest : public SettingsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SettingsFileTest, AppliesValidKeysAndNamesEveryRejectedOne) {
  const Case& c = GetParam();
  if (c.file) WriteFile(dir_.path() / "settings.json", *c.file);
  Settings::Load(dir_.str());

  const Values now = Values::Current();
  // Falls back to the value from before the load where the row names none, so each row also checks
  // the settings it does not mention.
  EXPECT_EQ(now.accountKey, c.accountKey.value_or(defaults_.accountKey));
  EXPECT_EQ(now.headerKey, c.headerKey.value_or(defaults_.headerKey));
  EXPECT_EQ(now.gzipLimit, c.gzipLimit.value_or(defaults_.gzipLimit));
  EXPECT_EQ(now.bytecode, c.bytecode.value_or(defaults_.bytecode));
  // No row gives a usable CA path, so this one must stay unchanged throughout.
  EXPECT_EQ(now.caFile, defaults_.caFile);

  const auto warnings = Warnings();
  // Stops the test on a different count, as the loop below uses one index for both lists.
  ASSERT_EQ(warnings.size(), c.warnings.size()) << ::testing::PrintToString(warnings);
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    EXPECT_NE(warnings[i].find("settings.json"), std::string::npos) << warnings[i];
    // Compared by position, so the warnings must come in the order of the keys in the file.
    EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos) << warnings[i];
  }
  // A missing file and a clean one are silent.
  if (c.warnings.empty()) {
    // The whole log is empty, not just free of warnings.
    EXPECT_EQ(log_.size(), 0u);
  }
  ExpectNoSecretLogged();
}

// Names each test after its row, so a failure reads as TruncatedJson and not as a number.
INSTANTIATE_TEST_SUITE_P(Files, SettingsFileTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, AFolderInPlaceOfTheFileIsWarnedAndChangesNothing) {
  // Something of that name exists but is no file, so unlike a missing file it is not silent.
  fs::create_directory(dir_.path() / "settings.json");
  Settings::Load(dir_.str());
  EXPECT_EQ(Values::Current().gzipLimit, defaults_.gzipLimit);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find("cannot be read"), std::string::npos);
}

// A relative CA path names a file beside the settings file, not one below the working folder.
TEST_F(SettingsTest, CaFilePathIsTakenFromTheSettingsFolder) {
  const std::pair<const char*, std::string> cases[] = {
      {"certs/ca.pem", (dir_.path() / "certs/ca.pem").string()},
      {"/etc/hall/ca.pem", "/etc/hall/ca.pem"},
  };
  for (const auto& [given, expected] : cases) {
    // Overwrites the file of the round before, and the second load replaces the path set by the
    // first.
    WriteFile(dir_.path() / "settings.json", std::string(R"({"tlsCaFile": ")") + given + "\"}");
    Settings::Load(dir_.str());
    EXPECT_EQ(engine::TlsTrust::CaFile(), expected);
  }
  EXPECT_EQ(log_.size(), 0u);
}

// The social page's address is taken as given; an empty one is refused and named, unshown.
TEST_F(SettingsTest, SocialPageAddressIsAppliedAndAnEmptyOneRefused) {
  // The fixture's copy does not include this address, so the test keeps it and puts it back
  // itself.
  const std::string builtIn = hostcore::AndroidSDKManager::socialPageUrl;
  WriteFile(dir_.path() / "settings.json", R"({"socialPageUrl": "https://social.example/)" + Marked("") + R"(/"})");
  Settings::Load(dir_.str());
  EXPECT_EQ(hostcore::AndroidSDKManager::socialPageUrl, "https://social.example/" + Marked("") + "/");
  EXPECT_EQ(log_.size(), 0u);
  // Put back before the second load, so that the check after it can tell a refused empty address
  // from an applied one.
  hostcore::AndroidSDKManager::socialPageUrl = builtIn;
  WriteFile(dir_.path() / "settings.json", R"({"socialPageUrl": ""})");
  Settings::Load(dir_.str());
  EXPECT_EQ(hostcore::AndroidSDKManager::socialPageUrl, builtIn);
  // The first load logged nothing, so this single warning belongs to the empty address.
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find("\"socialPageUrl\" must be"), std::string::npos) << Warnings()[0];
  ExpectNoSecretLogged();
}

// The applied keys are the ones the ciphers then use: a header made after the load differs
// from one made with the built-in key, and the account file round-trips under the new key.
TEST_F(SettingsTest, LoadedKeysAreTheOnesTheCiphersUse) {
  // Both samples have to be made before the load, while the built-in keys are still in use.
  const std::string builtInHeader = EncryptionFile::HeaderOf("lobby.u3d");
  const std::vector<std::uint8_t> builtInFile = XXTeaFile::Encode("hello");
  WriteFile(dir_.path() / "settings.json", R"({"accountKey": "other account key", "bundleHeaderKey": "other header"})");
  Settings::Load(dir_.str());
  EXPECT_NE(EncryptionFile::HeaderOf("lobby.u3d"), builtInHeader);
  EXPECT_NE(XXTeaFile::Encode("hello"), builtInFile);
  EXPECT_EQ(XXTeaFile::Decode(XXTeaFile::Encode("hello")), "hello");
}

// The player reads the package's file at start: its warnings reach stderr and, after its
// header, the log file (which does not exist yet when they are logged); its values never.
TEST_F(SettingsTest, PlayerReadsThePackageFileAtStart) {
  const fs::path pkg = dir_.path() / "pkg";
  fs::create_directories(pkg);
  // One key of the wrong type, one valid secret and one unknown key: two warnings are expected,
  // and the marked value must appear in neither output.
  WriteFile(pkg / "settings.json", R"({"accountKey": 12, "bundleHeaderKey": ")" + Marked("h") + R"(", "extra": 1})");
  const fs::path err = dir_.path() / "stderr";
  // One frame makes the player end by itself. Its normal output is dropped and its error output
  // goes to a file. The paths are quoted for the shell.
  const std::string command = std::string(HALL_BINARY_DIR "/hall") + " run --fixed-step --frames 1 --package '" +
                              pkg.string() + "' --data '" + (dir_.path() / "data").string() + "' >/dev/null 2>'" +
                              err.string() + "'";
  // The call waits for the player to end, so both files are complete when they are read. The
  // settings are loaded in that process and do not touch this one.
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::stringstream text;
  text << std::ifstream(err).rdbuf();
  EXPECT_NE(text.str().find("settings.json: key \"accountKey\" must be"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("unknown key \"extra\""), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find(kMarker), std::string::npos) << text.str();

  std::stringstream file;
  // Read as binary so that the carriage return at the end of each line survives; getline removes
  // just the newline, and the check of the third line expects the return.
  file << std::ifstream(dir_.path() / "data" / "outLog.txt", std::ios::binary).rdbuf();
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  // The header and the two warnings; stopping here keeps the index accesses below in range.
  ASSERT_GE(lines.size(), 3u) << file.str();
  EXPECT_NE(lines[0].find('|'), std::string::npos) << lines[0];  // the header
  EXPECT_NE(lines[1].find("\t[Warn]settings.json: key \"accountKey\" must be"), std::string::npos) << file.str();
  EXPECT_NE(lines[2].find("\t[Warn]settings.json: unknown key \"extra\" ignored\r"), std::string::npos) << file.str();
  EXPECT_EQ(file.str().find(kMarker), std::string::npos) << file.str();
}

}  // namespace
