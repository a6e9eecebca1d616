#include "platform/android/CaptureScreenUtil.h"

#include <cstdint>
#include <utility>

#include "engine/Math.h"
#include "engine/Screen.h"
#include "startup/Util.h"

namespace hostcore {

namespace {
engine::Handle<CaptureScreenUtil> g_instance;
static_assert(sizeof(engine::Color32) == 4, "the frame buffer is read as packed RGBA bytes");
}  // namespace

CaptureScreenUtil* CaptureScreenUtil::instance() { return g_instance.get(); }

void CaptureScreenUtil::Awake() { g_instance = this; }

void CaptureScreenUtil::OnDestroy() {
  if (g_instance.get() == this) g_instance.reset();
}

void CaptureScreenUtil::CaptureScreenShot(Callback callback) { StartRoutine(Capture(std::move(callback))); }

engine::Routine CaptureScreenUtil::Capture(Callback callback) {
  co_await engine::EndOfFrame{};
  // Made only now: the screen may have changed size since the call.
  const int w = engine::Screen::width();
  const int h = engine::Screen::height();
  auto texture = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGB24, "CaptureScreenShot");
  const auto& frame = engine::Screen::pixels();
  texture->ReadPixels(reinterpret_cast<const std::uint8_t*>(frame.data()), w, h,
                      engine::Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}, 0, 0);
  co_await engine::NextFrame{};
  if (callback) callback(texture);
  Util::WriteBytes(Util::captureScreenPath(), texture->EncodeToPNG());
}

}  // namespace hostcore
