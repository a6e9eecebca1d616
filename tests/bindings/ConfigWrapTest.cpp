// HostCore.Tebrix_AppConst and AppInfo from scripts: values, setters reaching the host,
// Reset following the module name, and read-only names.

#include "BindingsFixture.h"

using hostcore::AppConst;
using hostcore::AppInfo;

namespace {

class ConfigWrapTest : public BindingsFixture {
 protected:
  void TearDown() override {
    AppConst::OffsetLen = 128;
    AppConst::ExtName = ".u3d";
    AppInfo::ChannelID = "27001";
    AppInfo::InPackGameName = {"Hall"};
    BindingsFixture::TearDown();
  }
};

TEST_F(ConfigWrapTest, ViewScaleIsTheSinglePrecisionEightNinths) {
  EXPECT_EQ(Eval<std::string>("string.format('%.7f', HostCore.Tebrix_AppConst.viewScale)"), "0.8888889");
  EXPECT_FALSE(Eval<bool>("HostCore.Tebrix_AppConst.viewScale == 8 / 9"));
  EXPECT_EQ(Eval<double>("HostCore.Tebrix_AppConst.viewScale"), static_cast<double>(8.0f / 9.0f));
}

TEST_F(ConfigWrapTest, SettersReachTheHost) {
  Run("HostCore.Tebrix_AppConst.OffsetLen = 64; HostCore.Tebrix_AppConst.ExtName = '.bin';"
      "AppInfo.ChannelID = '9'");
  EXPECT_EQ(AppConst::OffsetLen, 64);
  EXPECT_EQ(AppConst::ExtName, ".bin");
  EXPECT_EQ(AppInfo::ChannelID, "9");
  EXPECT_EQ(Eval<int>("HostCore.Tebrix_AppConst.OffsetLen"), 64);
}

TEST_F(ConfigWrapTest, ResetMovesGamePathToTheScriptsModuleAndKeepsInPackGameName) {
  Run("AppInfo.moduleName = 'Fish'; HostCore.Tebrix_AppConst.Reset()");
  EXPECT_EQ(AppConst::GamePath(), AppConst::GamePath().substr(0, AppConst::GamePath().size() - 4) + "Fish");
  EXPECT_EQ(Eval<std::string>("HostCore.Tebrix_AppConst.GamePath:match('_GameModule/.*$')"), "_GameModule/Fish");
  EXPECT_EQ(Eval<int>("AppInfo.InPackGameName.Length"), 1);
  EXPECT_EQ(Eval<std::string>("AppInfo.InPackGameName[0]"), "Hall");
}

TEST_F(ConfigWrapTest, AppInfoConstantsAndReadOnlyTexts) {
  EXPECT_EQ(Eval<int>("AppInfo.width"), 1280);
  EXPECT_EQ(Eval<int>("AppInfo.height"), 720);
  EXPECT_EQ(Eval<std::string>("AppInfo.MixPrefix .. AppInfo.buildMenuName .. AppInfo.version"), "Tebrix_Hall1");
  EXPECT_EQ(Eval<int>("AppInfo.InPackGameID"), 3002);
  for (const char* name : {"width", "buildMenuName", "version", "androidVersionCode", "GameName", "MixPrefix"})
    EXPECT_NE(ErrorOf(std::string("AppInfo.") + name + " = 1").find("read-only"), std::string::npos) << name;
  EXPECT_EQ(Eval<int>("AppInfo.width"), 1280);
}

}  // namespace
