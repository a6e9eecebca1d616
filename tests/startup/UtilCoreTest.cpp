#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "device/Vibrator.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Transform.h"

using engine::RuntimePlatform;
using hostcore::Util;

namespace {

using UtilCoreTest = HostFixture;

TEST_F(UtilCoreTest, FoldersFollowTheEnginePathsAndPlatform) {
  struct Case {
    RuntimePlatform platform;
    const char* www;  // the package folder is "/pkg", the root "/root"
  };
  const Case cases[] = {
      {RuntimePlatform::LinuxPlayer, "file:////pkg/"},
      {RuntimePlatform::OSXPlayer, "file:////pkg/"},
      {RuntimePlatform::IPhonePlayer, "file:////pkg/"},
      {RuntimePlatform::Android, "/pkg/"},
  };
  engine::Application::SetPersistentDataPath("/root");
  engine::Application::SetStreamingAssetsPath("/pkg");
  for (const Case& c : cases) {
    engine::Application::SetPlatform(c.platform);
    Util::InitFolders();
    EXPECT_EQ(Util::wwwPath(), c.www) << engine::RuntimePlatformName(c.platform);
    EXPECT_EQ(Util::dataPath(), "/root/Data/");
    EXPECT_EQ(Util::userPath(), "/root/UserData/");
    EXPECT_EQ(Util::logPath(), "/root/outLog.txt");
    EXPECT_EQ(Util::captureScreenPath(), "/root/UserData/CaptureScreenShot.png");
  }
}

TEST_F(UtilCoreTest, WindowsPlayerRootsAtTheCurrentDirectory) {
  engine::Application::SetPlatform(RuntimePlatform::WindowsPlayer);
  Util::InitFolders();
  EXPECT_EQ(Util::dataPath(), std::filesystem::current_path().generic_string() + "/Data/");
}

TEST_F(UtilCoreTest, AssignedFoldersHold) {
  Util::userPath() = "/elsewhere/";
  EXPECT_EQ(Util::userPath(), "/elsewhere/");
}

TEST_F(UtilCoreTest, PlatformNames) {
  const std::pair<RuntimePlatform, const char*> cases[] = {
      {RuntimePlatform::OSXEditor, "OSX"},         {RuntimePlatform::OSXPlayer, "OSX"},
      {RuntimePlatform::WindowsPlayer, "WIN32"},   {RuntimePlatform::WindowsEditor, "WIN32"},
      {RuntimePlatform::WebGLPlayer, "WIN32"},     {RuntimePlatform::IPhonePlayer, "IOS"},
      {RuntimePlatform::Android, "ANDROID"},       {RuntimePlatform::LinuxPlayer, "UNKNOWN"},
  };
  for (auto [platform, name] : cases) {
    engine::Application::SetPlatform(platform);
    EXPECT_EQ(Util::GetPlatform(), name);
  }
}

TEST_F(UtilCoreTest, Reachability) {
  using engine::NetworkReachability;
  const struct {
    NetworkReachability r;
    bool available, wifi;
  } cases[] = {{NetworkReachability::NotReachable, false, false},
               {NetworkReachability::ViaCarrier, true, false},
               {NetworkReachability::ViaLocalArea, true, true}};
  for (const auto& c : cases) {
    engine::Application::SetInternetReachability(c.r);
    EXPECT_EQ(Util::NetAvailable(), c.available);
    EXPECT_EQ(Util::IsWifi(), c.wifi);
  }
}

TEST_F(UtilCoreTest, ClearChildDefersOrDestroysAtOnce) {
  for (bool immediate : {false, true}) {
    engine::Node* parent = engine::Node::New("parent");
    for (const char* n : {"a", "b", "c"}) engine::Node::New(n, parent);
    Util::ClearChild(parent->transform(), immediate);
    EXPECT_EQ(parent->childCount(), immediate ? 0 : 3) << immediate;
    Step();
    EXPECT_EQ(parent->childCount(), 0);
  }
  Util::ClearChild(nullptr, true);  // a missing node does nothing
}

TEST_F(UtilCoreTest, UObjectDestroyed) {
  engine::Node* node = engine::Node::New("n");
  engine::Handle<engine::Object> handle(node);
  EXPECT_FALSE(Util::UObjectDestroyed(handle));
  engine::Object::DestroyImmediate(node);
  EXPECT_TRUE(Util::UObjectDestroyed(handle));
  EXPECT_TRUE(Util::UObjectDestroyed(nullptr));
}

class FakeScriptState : public hostcore::ScriptStateOwner {
 public:
  int collections = 0;
  std::string calledPath;
  void FullCollect() override { ++collections; }
  std::optional<std::vector<std::any>> CallFunction(const std::string& path, std::vector<std::any> args) override {
    calledPath = path;
    return args;
  }
};

TEST_F(UtilCoreTest, ScriptCallsWithoutAStateAnswerNullOrWarn) {
  EXPECT_FALSE(Util::CallMethod("_G", "f", {}).has_value());
  Util::ClearMemory();
  EXPECT_TRUE(LoggedContaining("[Warn]Util.ClearMemory"));
}

TEST_F(UtilCoreTest, ScriptCallsReachTheInstalledState) {
  FakeScriptState state;
  hostcore::ScriptStateOwner::Install(&state);
  const auto result = Util::CallMethod("_G", "onLoaded", {std::any(7)});
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(state.calledPath, "_G.onLoaded");
  EXPECT_EQ(std::any_cast<int>(result->at(0)), 7);
  Util::ClearMemory();
  EXPECT_EQ(state.collections, 1);
  hostcore::ScriptStateOwner::Install(nullptr);
}

TEST_F(UtilCoreTest, ParseIpFromHost) {
  std::string address = "stale";
  EXPECT_TRUE(Util::ParseIpFromHost("127.0.0.1", address));
  EXPECT_EQ(address, "127.0.0.1");
  EXPECT_TRUE(Util::ParseIpFromHost("::1", address));
  EXPECT_EQ(address, "::1");
  EXPECT_TRUE(Logged().empty()) << "literals log nothing";

  EXPECT_TRUE(Util::ParseIpFromHost("localhost", address));
  EXPECT_TRUE(address == "::1" || address.starts_with("127.")) << address;
  EXPECT_TRUE(LoggedContaining(address == "::1" ? "[Error]serali addressipv6=InterNetworkV6"
                                                : "[Error]serali addressipv6=InterNetwork"));
  ClearLog();
  EXPECT_FALSE(Util::ParseIpFromHost("", address));
  EXPECT_EQ(address, "");
  EXPECT_TRUE(LoggedContaining("[Error]ParseIpFromHost"));
}

TEST_F(UtilCoreTest, GetIPAddressIsEmptyOrAnEligibleIPv4) {
  const std::string ip = Util::GetIPAddress();
  if (ip.empty()) return;
  in_addr a{};
  ASSERT_EQ(::inet_pton(AF_INET, ip.c_str(), &a), 1) << ip;
  EXPECT_FALSE(ip.starts_with("127.")) << ip;
  EXPECT_FALSE(ip.starts_with("169.254.")) << ip;
}

TEST_F(UtilCoreTest, PrefsHelpersAndVibrate) {
  EXPECT_EQ(Util::GetFromPlayerPrefs("missing"), "");
  Util::SaveToPlayerPrefs("k", "v");
  EXPECT_EQ(Util::GetFromPlayerPrefs("k"), "v");
  const int before = device::Vibrator::count();
  Util::Vibrate();
  EXPECT_EQ(device::Vibrator::count(), before + 1);
}

TEST_F(UtilCoreTest, EnvironmentChecks) {
  EXPECT_TRUE(Util::CheckEnvironment());
  EXPECT_EQ(Util::CheckRuntimeFile(), 0);
  Util::GetUploadedImage();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Util.GetUploadedImage"}));
}

}  // namespace
