// The device helpers: plug-in reads and their failures, signal bars, the battery and signal
// panel, wide-screen adaptation and the picture from the user folder.

#include <fstream>

#include "PhoneFixture.h"
#include "engine/Application.h"
#include "engine/Reflection.h"
#include "engine/Screen.h"
#include "engine/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/android/AdaptScreenListener.h"
#include "platform/android/AndroidNative.h"
#include "platform/android/OnResetImageInUserPath.h"
#include "platform/DeviceBattery.h"
#include "platform/ios/XcodeSDKManager.h"

namespace {

using device::DevicePlugins;
using hostcore::AndroidNative;

// A label as templates reflect one: a "text" field.
struct Label : engine::Behaviour {
  // The panel finds this field by the name "text" through reflection, so it works only once SetUp
  // has declared the type.
  std::string text;
};

class DeviceHelperTest : public PhoneFixture {
 protected:
  void SetUp() override {
    PhoneFixture::SetUp();
    engine::Reflection::Declare<Label>("TestLabel").Field("text", &Label::text);
  }
};

// The pairs sit on both sides of each border: -85 still has 5 bars and -86 has 4, -95 has 4 and
// -96 has 3, and so on down to -139 with 1. At -140, and from -1 upwards, there is no usable
// reading and the answer is -1.
TEST_F(DeviceHelperTest, SignalBarsByBand) {
  const std::vector<std::pair<int, int>> cases = {{-50, 5},  {-84, 5},  {-85, 5},   {-86, 4},  {-95, 4},
                                                  {-96, 3},  {-105, 3}, {-106, 2},  {-115, 2}, {-116, 1},
                                                  {-139, 1}, {-140, -1}, {-1, -1}, {0, -1},   {7, -1}};
  for (const auto& [dbm, bars] : cases) EXPECT_EQ(AndroidNative::SignalBars(dbm), bars) << dbm;
}

TEST_F(DeviceHelperTest, PluginReadsFromScriptsAndTheirFailures) {
  // The order is battery state, battery level, wifi signal, phone signal.
  DevicePlugins::Set({1, 57, -60, -101});
  EXPECT_EQ(Eval<int>("AndroidNative.BatteryState()"), 1);
  EXPECT_EQ(Eval<int>("AndroidNative.BatteryLevel()"), 57);
  EXPECT_EQ(Eval<int>("AndroidNative.GetWIFISignalStrength()"), -60);
  EXPECT_EQ(Eval<int>("AndroidNative.GetTeleSignalStrength()"), -101);
  EXPECT_EQ(DevicePlugins::constructions(), 4);  // every read makes an instance first
  // The general call reaches the same method as BatteryLevel() above and so gives the same 57.
  EXPECT_EQ(Eval<int>("AndroidNative.CallStatic('com.pelor.vopl358.GetBattery', 'BatteryLevel')"), 57);

  DevicePlugins::Fail("BatteryLevel", "java.lang.SecurityException: denied");
  // The check below compares the complete list of warnings, so older ones must be gone.
  log_->Clear();
  // A Java exception does not reach the script. It becomes -1 and a warning with the exception's
  // text.
  EXPECT_EQ(Eval<int>("AndroidNative.BatteryLevel()"), -1);
  EXPECT_EQ(log_->Texts(engine::LogLevel::Warning), (std::vector<std::string>{"java.lang.SecurityException: denied"}));
  // A class that is not one of the plug-ins is refused by name, before its method counts. In the
  // last row the Java types follow from the script values: 1 is an int, 2.5 a double.
  const std::vector<std::pair<const char*, const char*>> refused = {
      {"AndroidNative.CallStatic('java.lang.Runtime', 'exec', 'rm')", "'java.lang.Runtime' is not a plug-in"},
      {"AndroidNative.CallStatic('com.pelor.vopl358.GetBattery', 'Missing')", "NoSuchMethodError"},
      // Extra arguments are typed: the plug-in's methods take none.
      {"AndroidNative.CallStatic('com.pelor.vopl358.GetBattery', 'BatteryState', 1, 2.5, 'x', true)",
       "BatteryState(int, double, String, boolean)"},
  };
  for (const auto& [code, warning] : refused) {
    log_->Clear();
    EXPECT_EQ(Eval<int>(code), -1) << code;
    EXPECT_EQ(log_->Count(warning), 1) << code;
  }
}

// UpdatePanel is called directly, with no frames, so each change of reachability shows in the
// labels at once.
TEST_F(DeviceHelperTest, PanelShowsBatteryAndTheSignalOfEachReachability) {
  auto* panel = engine::Node::New("panel");
  auto* native = panel->AddComponent<AndroidNative>();
  auto* level = engine::Node::New("level", panel)->AddComponent<Label>();
  auto* signal = engine::Node::New("signal", panel)->AddComponent<Label>();
  native->_butterryLevel.Set(level);
  native->_signalStrength.Set(signal);  // no slider: skipped
  DevicePlugins::Set({2, 80, -55, -97});
  struct Row {
    engine::NetworkReachability reach;
    const char* signal;
  };
  // Reachability decides which reading the label shows. On the carrier, -97 lies in the band from
  // -96 to -105 and so shows 3 bars.
  const std::vector<Row> rows = {
      {engine::NetworkReachability::NotReachable, "没有任何可用的网络！"},
      {engine::NetworkReachability::ViaLocalArea, "wifi：-55格子数： -55"},
      {engine::NetworkReachability::ViaCarrier, "信号：-97格子数： 3"},
  };
  for (const Row& row : rows) {
    engine::Application::SetInternetReachability(row.reach);
    native->UpdatePanel();
    EXPECT_EQ(level->text, "电量级别：2电量：80");
    EXPECT_EQ(signal->text, row.signal);
  }
  // The last row left the carrier as the active network, so this failure is the one the panel
  // meets. The failed read gives -1, and the bars for -1 are -1 too.
  DevicePlugins::Fail("GetTeleSignalStrength", "java.lang.RuntimeException: no modem");
  native->UpdatePanel();
  EXPECT_EQ(signal->text, "信号：-1格子数： -1");
  // The panel's slot still refers to the destroyed label. An update has to get by without it.
  engine::Object::DestroyImmediate(level);
  EXPECT_NO_THROW(native->UpdatePanel());
}

TEST_F(DeviceHelperTest, PanelRunsOneSecondAfterTheFirstFrameThenEveryTenAndMovesTheSlider) {
  auto* panel = engine::Node::New("panel");
  auto* native = panel->AddComponent<AndroidNative>();
  auto* sliderNode = engine::Node::New("slider", panel);
  auto* slider = sliderNode->AddComponent<engine::Slider>();
  // Only the slider is connected here. The label slots stay empty and must not stop the update.
  native->_slider.Set(slider);
  DevicePlugins::Set({2, 40, -55, -97});
  slider->SetValue(0);
  Step();  // first frame: scheduled
  // 45 steps of 0.02 are 0.9 seconds, still short of the first update. The 10 steps further down
  // bring it to 1.1 seconds, just past it.
  for (int i = 0; i < 45; ++i) engine_->Step(0.02f);
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  for (int i = 0; i < 10; ++i) engine_->Step(0.02f);
  // The level of 40 percent becomes the fraction 0.4 on the slider.
  EXPECT_FLOAT_EQ(slider->value(), 0.4f);
}

TEST_F(DeviceHelperTest, WideScreensAreNarrowedAndEveryChangeRaisesTheSlot) {
  Run("Tebrix_NotificationToLua.OnAdaptScreenListener = function(d) add(string.format('%.2f', d)) end");
  // Set before the listener exists, so its first frame already meets the wide screen.
  engine::Screen::SetResolution(2400, 1080, false);
  auto* node = engine::Node::New("wide");
  auto* rect = node->AddComponent<engine::RectTransform>();
  // The height of 33 is there to show that only the width is changed.
  rect->SetSizeDelta({0, 33});
  node->AddComponent<hostcore::AdaptScreenListener>();
  Step();
  // The width shrinks by the amount that the slot receives as a positive number, 139.13.
  EXPECT_NEAR(rect->sizeDelta().x, -139.13f, 0.01f);
  EXPECT_FLOAT_EQ(rect->sizeDelta().y, 33);
  Step();  // unchanged: no second raise
  EXPECT_EQ(Got(), "139.13");
  // Neighbouring sizes differ, since an unchanged screen raises nothing. The ratio 1791 to 828,
  // about 2.16, is still left alone, while 2400 to 1080, about 2.22, is narrowed. Portrait gives
  // 0, and the slot is raised for a 0 as well.
  const std::vector<std::tuple<int, int, const char*>> cases = {
      {1920, 1080, "0.00"}, {1791, 828, "0.00"}, {2400, 1080, "139.13"}, {1080, 2400, "0.00"}};
  for (const auto& [w, h, raised] : cases) {
    Run("got = {}");
    engine::Screen::SetResolution(w, h, false);
    Step();
    EXPECT_EQ(Got(), raised) << w << "x" << h;
  }
}

// The PNG bytes are stored under a .jpg name, so the picture has to be recognised by its content.
// Its odd size of 3 by 2 makes it easy to tell from another texture.
TEST_F(DeviceHelperTest, PictureFromTheUserFolderOnTheTarget) {
  engine::Texture2D picture(3, 2);
  const auto png = picture.EncodeToPNG();
  // Opening a file for writing does not create its folder, so the folder has to be there first.
  std::filesystem::create_directories(hostcore::Util::userPath());
  std::ofstream(hostcore::Util::userPath() + "loading.jpg", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  struct Case {
    const char* file;
    bool target;
    bool shown;
  };
  for (const Case& c : {Case{"loading.jpg", true, true}, Case{"missing.jpg", true, false}, Case{"loading.jpg", false, false}}) {
    auto* target = engine::Node::New("target");
    auto* image = target->AddComponent<engine::RawImage>();
    auto* holder = engine::Node::New("holder")->AddComponent<hostcore::OnResetImageInUserPath>();
    holder->ImageName = c.file;
    // Name and target are set before the frame below, in which the component does its work.
    if (c.target) holder->Target.Set(target);
    Step();
    // The null test comes first, so an image without a texture counts as not shown and its width
    // is not read.
    EXPECT_EQ(image->texture() != nullptr && image->texture()->width() == 3, c.shown) << c.file << c.target;
    if (c.shown) {
      // The target takes the picture's own size in pixels, 3 by 2.
      EXPECT_FLOAT_EQ(target->GetComponent<engine::RectTransform>()->sizeDelta().x, 3);
      EXPECT_FLOAT_EQ(target->GetComponent<engine::RectTransform>()->sizeDelta().y, 2);
    }
  }
}

}  // namespace

namespace {

// The level is a fraction, so the plug-in's 30 reads as 0.3. The plug-in is then made to fail, and
// the platform is changed under the same call.
TEST_F(DeviceHelperTest, TheBatterySeamReadsThePluginOnAndroidAndTheBridgeOnIos) {
  DevicePlugins::Set({2, 30, -55, -97});
  engine::Application::SetPlatform(engine::RuntimePlatform::Android);
  EXPECT_FLOAT_EQ(hostcore::DeviceBattery::Level(), 0.3f);
  DevicePlugins::Fail("BatteryLevel", "java.lang.RuntimeException: x");
  // A failed read counts as a full battery, not as the negative number that scripts get from
  // BatteryLevel().
  EXPECT_FLOAT_EQ(hostcore::DeviceBattery::Level(), 1.0f);
  engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
  engine::Node::New("GameManager")->AddComponent<hostcore::XcodeSDKManager>();
  EXPECT_FLOAT_EQ(hostcore::DeviceBattery::Level(), 1.0f);
  engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
  EXPECT_FLOAT_EQ(hostcore::DeviceBattery::Level(), 1.0f);
}

}  // namespace
