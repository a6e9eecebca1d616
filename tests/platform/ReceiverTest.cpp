// The host activity's messages to the bridge, sent through the engine's native messages and
// delivered on the next frame: slots raised with their arguments, the log lines at their
// levels, null apart from "", bad Base64 contained.

#include <thread>

#include "PhoneFixture.h"
#include "engine/NativeMessages.h"
#include "startup/Base64Codec.h"

namespace {

using engine::LogLevel;

// Checks the path from a host message to a script slot: a method name and optional text are queued
// through the native messages, the next frame hands them to the bridge on "Main", and the slot
// assigned in the script appends its argument to `got`. Tests then compare that script log with
// the captured engine log. Nothing arrives until `Step` runs, so each send needs a frame before
// its result is read.
class ReceiverTest : public PhoneFixture {
 protected:
  // The base set-up must run first, because it defines the `got` and `add` that these handlers
  // use. `add` looks up the global `got` on each call, so a test can replace the table without
  // assigning the slots again. Byte arrays are indexed from 0 to Length - 1, while the Lua table
  // `t` starts at 1.
  void SetUp() override {
    PhoneFixture::SetUp();
    Step();
    Run(R"(
      local function hex(b) local t = {} for i = 0, b.Length - 1 do t[#t + 1] = string.format('%02x', b[i]) end
        return table.concat(t) end
      Tebrix_NotificationToLua.OnPickPhotoBack = function(p) add('path:' .. p) end
      Tebrix_NotificationToLua.OnPickPhotoBytesBack = function(b) add('bytes:' .. hex(b)) end
      Tebrix_NotificationToLua.OnGetDisScreenShotBack = function(b) add('shot:' .. hex(b)) end
      Tebrix_NotificationToLua.OnAppRateCallBack = function(t) add('rate:' .. t) end
      Tebrix_NotificationToLua.OnUrlOpenApplicationCallback = function(...) add('url:' .. select('#', ...)) end
      Tebrix_NotificationToLua.OnClickFloatActionButton = function(t) add('float:' .. t) end
      Tebrix_NotificationToLua.OnKeyboardBecameVisible = function(t) add('kbshow:' .. t) end
      Tebrix_NotificationToLua.OnKeyboardBecameHidden = function(t) add('kbhide:' .. t) end
    )");
  }
  // Empties both logs before sending, so later counts belong to this message alone. A nullopt text
  // stands for null and is distinct from "".
  void Deliver(const std::string& method, std::optional<std::string> text) {
    Run("got = {}");
    log_->Clear();
    engine::NativeMessages::Send("Main", method, std::move(text));
    Step();
  }
  // Matches the level exactly but the text only in part, so a line may carry more than `part`.
  int Level(LogLevel level, const std::string& part) {
    int n = 0;
    for (const auto& l : log_->Lines())
      if (l.level == level && l.text.find(part) != std::string::npos) ++n;
    return n;
  }
  int Errors() { return int(log_->Texts(LogLevel::Error).size()); }
};

TEST_F(ReceiverTest, EachMessageRaisesItsSlotAndLogsItsLine) {
  // The bytes include a zero and one above 0x7f, so "ff0010" comes back only if nothing stops at
  // the zero or changes the high byte.
  const std::string b64 = hostcore::Base64Codec::Encode(std::vector<std::uint8_t>{0xff, 0x00, 0x10});
  struct Row {
    const char* method;
    std::optional<std::string> text;
    const char* got;
    const char* line;  // "" for none
    LogLevel level;
    int errors;
  };
  // The screenshot line is itself logged as an error, so those rows expect 1 even when decoding
  // succeeds, and bad Base64 adds no second one. For GetImageBytes the line is Info, so its single
  // error comes from the bad text.
  const std::vector<Row> rows = {
      {"GetImagePath", "/sdcard/a.jpg", "path:/sdcard/a.jpg", "imagePath===== /sdcard/a.jpg", LogLevel::Info, 0},
      {"GetImagePath", "", "path:", "imagePath===== ", LogLevel::Info, 0},
      {"GetImagePath", std::nullopt, "", "imagePath", LogLevel::Info, 0},
      {"GetImageBytes", b64, "bytes:ff0010", "====GetImageBytes==== ", LogLevel::Info, 0},
      {"GetImageBytes", "not*base64", "", "====GetImageBytes==== ", LogLevel::Info, 1},
      {"GetImageBytes", std::nullopt, "", "GetImageBytes", LogLevel::Info, 0},
      {"GetDisScreenShotCallback", b64, "shot:ff0010", "--------------------截屏回调", LogLevel::Error, 1},
      {"GetDisScreenShotCallback", "not*base64", "", "--------------------截屏回调", LogLevel::Error, 1},
      {"OnGoogleReviewsResponse", "ok", "rate:ok", "应用内调起google评价窗口回调", LogLevel::Info, 0},
      {"OnGoogleReviewsResponse", std::nullopt, "rate:", "应用内调起google评价窗口回调", LogLevel::Info, 0},
      {"OnAndroidUrlFocusCallBack", "anything", "url:0", "--------------------Url唤醒回调", LogLevel::Info, 0},
      {"OnClickFloatActionButton", "客服", "float:客服", "", LogLevel::Info, 0},
      {"KeyboardBecameVisible", "420", "kbshow:420", "", LogLevel::Info, 0},
      {"KeyboardBecameHidden", std::nullopt, "kbhide:", "", LogLevel::Info, 0},
  };
  for (const Row& row : rows) {
    const std::string label = std::string(row.method) + "(" + row.text.value_or("null") + ")";
    Deliver(row.method, row.text);
    EXPECT_EQ(Got(), row.got) << label;
    if (*row.line) {
      // A null text logs nothing at all for the two that skip it.
      const int want = row.text || std::string(row.got) != "" ? 1 : 0;
      // Null GetImagePath has an empty `got`, so `want` is 0; null OnGoogleReviewsResponse still
      // raises "rate:", so it is 1. The exact count also catches a line logged twice.
      EXPECT_EQ(Level(row.level, row.line), want) << label;
    }
    EXPECT_EQ(Errors(), row.errors) << label;
    // Shows that an empty `got` comes from the receiver's handling, not from a message that found
    // no receiver.
    EXPECT_EQ(log_->Count("no receiver"), 0) << label;
  }
}

TEST_F(ReceiverTest, UnassignedSlotsStillLogAndStraysWarn) {
  Run("Tebrix_NotificationToLua.OnPickPhotoBack = nil Tebrix_NotificationToLua.OnPickPhotoBytesBack = nil");
  Deliver("GetImagePath", "/a");
  EXPECT_EQ(Logged("imagePath===== /a"), 1);
  // "AA==" is valid Base64 for one zero byte, so the unassigned slot is the only reason nothing
  // reaches `got`.
  Deliver("GetImageBytes", "AA==");
  EXPECT_EQ(Logged("====GetImageBytes==== "), 1);
  EXPECT_EQ(Got(), "");
  Deliver("NoSuchReceiver", "x");
  EXPECT_EQ(Level(LogLevel::Warning, "'NoSuchReceiver' has no receiver on 'Main'"), 1);
}

TEST_F(ReceiverTest, AnswerFromAWorkerArrivesNextFrameOnTheMainThread) {
  activity->SetAnswer("openPhotoAlbum", device::HostActivity::Answer{"GetImagePath", std::string("/w.jpg"), 0, true});
  Run("got = {} Client.OpenPhotoAlbum()");
  // Holds even if the worker has already queued its message, since no frame has run yet.
  EXPECT_EQ(Got(), "");
  // The worker may still be running: wait (bounded) for its message to be queued.
  for (int i = 0; i < 2000 && engine::NativeMessages::pending() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // If the wait of 2000 one-millisecond sleeps runs out, this frame delivers nothing and the next
  // check fails instead of hanging.
  Step();
  EXPECT_EQ(Got(), "path:/w.jpg");
}

TEST_F(ReceiverTest, AnswersAfterFramesAndTheAlbumsDefault) {
  // The 3 delays this answer by three further frames: the album's default arrives on the first
  // step, the next two add nothing, and the fourth brings "rate:done".
  activity->SetAnswer("requestGoogleReviewManager",
                      device::HostActivity::Answer{"OnGoogleReviewsResponse", std::string("done"), 3});
  Run("got = {} Client.ShowAppRate(true) Client.OpenPhotoAlbum()");
  Step();
  EXPECT_EQ(Got(), "path:/sdcard/DCIM/Camera/stand-in.jpg");
  Step(2);
  EXPECT_EQ(Got(), "path:/sdcard/DCIM/Camera/stand-in.jpg");
  Step();  // three frames after the album's
  EXPECT_EQ(Got(), "path:/sdcard/DCIM/Camera/stand-in.jpg|rate:done");
  // Sent by the activity with no script call before it; `got` is not reset, so the new entry
  // follows the earlier two.
  activity->Send({"KeyboardBecameVisible", std::string("90")});
  Step();
  EXPECT_EQ(Got(), "path:/sdcard/DCIM/Camera/stand-in.jpg|rate:done|kbshow:90");
}

}  // namespace
