#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "HostFixture.h"
#include "startup/AppInfo.h"
#include "startup/ResBuildTime.h"

using hostcore::AppConst;
using hostcore::AppInfo;

namespace {

TEST(AppConstTest, ViewScaleIsTheSinglePrecisionOfEightNinths) {
  EXPECT_EQ(std::bit_cast<std::uint32_t>(AppConst::viewScale), 0x3F638E39u);
  EXPECT_NE(AppConst::viewScale, 0.9f);
}

TEST(AppConstTest, BuildValues) {
  EXPECT_EQ(AppConst::splashMode, 1);
  EXPECT_EQ(AppConst::GameFrameRate, 30);
  EXPECT_EQ(AppConst::ExtName, ".u3d");
  EXPECT_EQ(AppConst::OffsetLen, 128);
  EXPECT_TRUE(AppConst::OffsetEncryption);
  EXPECT_TRUE(AppConst::LuaBundleMode);  // reading scripts from folders is a development aid, off
  EXPECT_EQ(AppInfo::width, 1280);
  EXPECT_EQ(AppInfo::height, 720);
  EXPECT_EQ(AppInfo::BuglyAppId.size(), 10u);
  EXPECT_EQ(hostcore::ResBuildTime::BuildTime, "2024-05-09 09:18:10");
}

using AppConstPaths = HostFixture;

TEST_F(AppConstPaths, ResetMovesGamePathToTheNewModuleAndKeepsInPackGameName) {
  engine::Application::SetDataPath("/app");
  EXPECT_TRUE(AppConst::FrameworkRoot().ends_with("/_GameCenter/HostCore"));
  EXPECT_TRUE(AppConst::ClientLuaRoot().ends_with("/_GameCenter/ClientLua"));
  const std::string before = AppConst::GamePath();
  AppInfo::moduleName = "Fish";
  EXPECT_EQ(AppConst::GamePath(), before);
  AppConst::Reset();
  EXPECT_EQ(AppConst::GamePath(), "/app/_GameModule/Fish");
  EXPECT_EQ(AppInfo::InPackGameName, (std::vector<std::string>{"Hall"}));
  AppInfo::moduleName = "Hall";
  AppConst::Reset();
  EXPECT_EQ(AppConst::GamePath(), "/app/_GameModule/Hall");
}

}  // namespace
