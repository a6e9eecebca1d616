#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "HostFixture.h"
#include "device/HostActivity.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/android/AndroidSDKManager.h"
#include "platform/android/CaptureScreenUtil.h"
#include "platform/android/Client.h"
#include "tests/support/Files.h"

using hostcore::Util;

namespace {

class PlatformTest : public HostFixture {
 protected:
  void TearDown() override {
    device::HostActivity::Install(nullptr);
    HostFixture::TearDown();
  }
  std::shared_ptr<device::HostActivity> activity = std::make_shared<device::HostActivity>();
  // A one-pixel image at (x, y) of the screen, drawn by the engine from the next frame on.
  static engine::Image* Dot(int x, int y, engine::Color colour) {
    engine::Node* canvas = engine::Node::New("Dot canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* dot = engine::Node::New("Dot", canvas)->AddComponent<engine::Image>();
    dot->rectTransform()->Set({0, 0}, {0, 0}, {0, 0}, {float(x), float(y)}, {1, 1});
    dot->SetColor(colour);
    return dot;
  }
};

TEST_F(PlatformTest, ClientInitWithoutBridgeOrNativeLayerWarnsAndGoesOn) {
  EXPECT_NO_THROW(hostcore::Client::Init());
  auto* bridge = engine::Node::New("sdk")->AddComponent<hostcore::AndroidSDKManager>();
  EXPECT_NO_THROW(hostcore::Client::Init());
  EXPECT_FALSE(bridge->hasActivity());
  EXPECT_TRUE(LoggedContaining("AndroidSDKManager.Init"));
  EXPECT_THROW(bridge->CopyToClipboard("x"), std::logic_error);
}

TEST_F(PlatformTest, CopyToClipboardReachesTheHostActivity) {
  device::HostActivity::Install(activity);
  engine::Node::New("sdk")->AddComponent<hostcore::AndroidSDKManager>();
  hostcore::Client::Init();
  Util::CopyToClipboard("邀请码 42");
  ASSERT_EQ(activity->calls().size(), 1u);
  EXPECT_EQ(activity->calls()[0].method, "copyTextToClipboard");
  ASSERT_EQ(activity->calls()[0].args.size(), 1u);
  EXPECT_EQ(activity->calls()[0].args[0].AsString(), "邀请码 42");
  EXPECT_EQ(activity->clipboard(), "邀请码 42");
  EXPECT_TRUE(LoggedContaining("Util.CopyToClipboard"));
}

TEST_F(PlatformTest, WithoutTheirComponentsClipboardAndCaptureWarnAndSkip) {
  device::HostActivity::Install(activity);
  EXPECT_NO_THROW(Util::CopyToClipboard("x"));
  EXPECT_NO_THROW(Util::CaptureScreenShot(nullptr));
  EXPECT_TRUE(activity->calls().empty());
  EXPECT_TRUE(LoggedContaining("[Warn]Util.CopyToClipboard"));
  EXPECT_TRUE(LoggedContaining("[Warn]Util.CaptureScreenShot"));
}

TEST_F(PlatformTest, CaptureReadsTheScreenAtFrameEndAndCallsBackNextFrameThenWritesPng) {
  engine::Screen::SetResolution(4, 2, false);
  engine::Image* dot = Dot(1, 0, engine::Color::red());
  engine::Node::New("capture")->AddComponent<hostcore::CaptureScreenUtil>();
  std::shared_ptr<engine::Texture2D> got;
  Util::CaptureScreenShot([&](std::shared_ptr<engine::Texture2D> t) { got = std::move(t); });
  Step();
  EXPECT_FALSE(got);
  EXPECT_FALSE(std::filesystem::exists(Util::captureScreenPath()));
  dot->SetColor(engine::Color::green());  // drawn after the read-back: not seen
  Step();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->width(), 4);
  EXPECT_EQ(got->height(), 2);
  EXPECT_EQ(got->format(), engine::TextureFormat::RGB24);
  EXPECT_EQ(got->GetPixel32(1, 0), engine::Color32(255, 0, 0));
  EXPECT_EQ(got->GetPixel32(0, 0), engine::Color32(0, 0, 0));

  const std::string file = halltest::ReadWholeFile(Util::captureScreenPath());
  const std::vector<std::uint8_t> png(file.begin(), file.end());
  engine::Texture2D decoded(1, 1);
  std::string error;
  ASSERT_TRUE(decoded.LoadImage(png.data(), png.size(), error)) << error;
  EXPECT_EQ(decoded.width(), 4);
  EXPECT_EQ(decoded.GetPixel32(1, 0), engine::Color32(255, 0, 0));
}

// The texture is made at the frame's end, so a size change earlier in the frame is captured whole.
TEST_F(PlatformTest, CaptureTakesTheScreenSizeOfTheFrameEnd) {
  engine::Screen::SetResolution(4, 2, false);
  engine::Node::New("capture")->AddComponent<hostcore::CaptureScreenUtil>();
  std::shared_ptr<engine::Texture2D> got;
  Util::CaptureScreenShot([&](std::shared_ptr<engine::Texture2D> t) { got = std::move(t); });
  engine::Screen::SetResolution(6, 3, false);
  Dot(5, 2, engine::Color::blue());
  Step(2);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->width(), 6);
  EXPECT_EQ(got->height(), 3);
  EXPECT_EQ(got->GetPixel32(5, 2), engine::Color32(0, 0, 255));
}

TEST_F(PlatformTest, CaptureWithoutCallbackStillWritesTheFile) {
  engine::Node::New("capture")->AddComponent<hostcore::CaptureScreenUtil>();
  Util::CaptureScreenShot(nullptr);
  Step(2);
  EXPECT_TRUE(std::filesystem::exists(Util::captureScreenPath()));
}

}  // namespace
