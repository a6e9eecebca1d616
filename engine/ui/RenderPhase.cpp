#include "engine/ui/RenderPhase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/Camera.h"
#include "engine/ui/PostEffect.h"
#include "engine/ui/RenderTexture.h"

namespace engine {

namespace {

RenderPhase::CameraDraw& cameraDraw() {
  static RenderPhase::CameraDraw d;
  return d;
}
RenderPhase::ScreenDraw& screenDraw() {
  static RenderPhase::ScreenDraw d;
  return d;
}

// The pixels a camera's image lives in, and its rect there in whole pixels.
struct Surface {
  Color32* pixels = nullptr;
  int width = 0;
  int height = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Surface SurfaceOf(Camera& camera) {
  Surface s;
  if (RenderTexture* t = camera.targetTexture()) {
    s.pixels = t->pixels().data();
    s.width = t->width();
    s.height = t->height();
  } else {
    s.pixels = Screen::drawPixels().data();
    s.width = Screen::width();
    s.height = Screen::height();
  }
  const Rect r = camera.pixelRect();
  s.x0 = std::clamp(static_cast<int>(std::lround(r.x)), 0, s.width);
  s.y0 = std::clamp(static_cast<int>(std::lround(r.y)), 0, s.height);
  s.x1 = std::clamp(static_cast<int>(std::lround(r.x + r.width)), s.x0, s.width);
  s.y1 = std::clamp(static_cast<int>(std::lround(r.y + r.height)), s.y0, s.height);
  return s;
}

// Copies rows between a surface's rect and an image of the rect's size.
void CopyRect(const Surface& s, Color32* image, bool toImage) {
  const auto w = static_cast<std::size_t>(s.x1 - s.x0);
  for (int y = s.y0; y < s.y1; ++y) {
    Color32* row = s.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(s.x0);
    Color32* img = image + static_cast<std::size_t>(y - s.y0) * w;
    if (toImage)
      std::memcpy(img, row, w * sizeof(Color32));
    else
      std::memcpy(row, img, w * sizeof(Color32));
  }
}

std::vector<Handle<PostEffect>> EffectsOf(Camera& camera) {
  std::vector<Handle<PostEffect>> out;
  for (Component* c : camera.node()->components())
    if (auto* e = dynamic_cast<PostEffect*>(c); e && e->isActiveAndEnabled()) out.emplace_back(e);
  return out;
}

}  // namespace

void RenderPhase::SetCameraDraw(CameraDraw draw) { cameraDraw() = std::move(draw); }
void RenderPhase::SetScreenDraw(ScreenDraw draw) { screenDraw() = std::move(draw); }

void RenderPhase::RunPostEffects(Camera& camera) {
  const auto effects = EffectsOf(camera);
  if (effects.empty()) return;
  const Handle<Camera> cam(&camera);
  // The target may be swapped by an effect: the image goes back where it was taken from.
  std::shared_ptr<RenderTexture> keepTarget = camera.targetTexturePtr();
  Surface s = SurfaceOf(camera);
  if (s.x1 <= s.x0 || s.y1 <= s.y0) return;
  const int w = s.x1 - s.x0, h = s.y1 - s.y0;
  auto image = RenderTexture::GetTemporary(w, h, 24);
  CopyRect(s, image->pixels().data(), true);
  for (const Handle<PostEffect>& e : effects) {
    PostEffect* effect = e.get();
    if (!effect || !effect->isActiveAndEnabled()) continue;
    auto out = RenderTexture::GetTemporary(w, h, 24);
    out->Fill(Color32{0, 0, 0, 0});
    try {
      effect->OnPostEffect(*image, *out);
    } catch (const std::exception& ex) {
      Log::Error("Exception in a post-effect on '" + (cam ? cam->node()->name() : std::string("?")) + "': " + ex.what());
      RenderTexture::ReleaseTemporary(out);
      continue;
    }
    RenderTexture::ReleaseTemporary(image);
    image = std::move(out);
    // An effect must not resize what it was handed; one that did is cut back to the rect.
    if (image->width() != w || image->height() != h) image->SetSize(w, h);
  }
  // The surface may have been resized meanwhile (screen resolution, target size).
  const Surface now = keepTarget ? Surface{keepTarget->pixels().data(), keepTarget->width(), keepTarget->height(),
                                           s.x0, s.y0, s.x1, s.y1}
                                 : Surface{Screen::drawPixels().data(), Screen::width(), Screen::height(), s.x0, s.y0, s.x1, s.y1};
  if (now.width == s.width && now.height == s.height) {
    if (!keepTarget) {
      // The screen stays opaque, as what is drawn over it is blended on that footing: an
      // effect's alpha does not reach it.
      for (Color32& c : image->pixels()) c.a = 255;
    }
    CopyRect(now, image->pixels().data(), false);
  }
  RenderTexture::ReleaseTemporary(image);
}

void RenderPhase::Run() {
  std::vector<Handle<Camera>> cameras;
  for (Camera* c : Camera::allCameras()) cameras.emplace_back(c);
  for (const Handle<Camera>& h : cameras) {
    if (Camera* c = h.get(); c && c->isActiveAndEnabled() && cameraDraw()) {
      try {
        cameraDraw()(*c);
      } catch (const std::exception& ex) {
        Log::Error(std::string("Exception drawing a camera: ") + ex.what());
      }
    }
    if (Camera* c = h.get(); c && c->isActiveAndEnabled()) RunPostEffects(*c);
  }
  if (screenDraw()) {
    try {
      screenDraw()();
    } catch (const std::exception& ex) {
      Log::Error(std::string("Exception drawing the screen: ") + ex.what());
    }
  }
  RenderTexture::FreeIdleTemporaries(Time::frameCount());
}

}  // namespace engine
