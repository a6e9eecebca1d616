/*
 * Keeps a CPU-side pixel image whose storage is allocated on first access, and a process-wide pool
 * that recycles such images by size, depth, format and sample count. Pixel reads and writes go
 * through pixels(), which builds the buffer when it is empty. A caller pairs GetTemporary with
 * ReleaseTemporary, and FreeIdleTemporaries later drops released entries that were not taken
 * again.
 */
#include "engine/ui/RenderTexture.h"

#include <algorithm>

#include "engine/Time.h"

namespace engine {

namespace {

int ValidDepth(int d) { return d == 0 || d == 16 || d == 24 || d == 32 ? d : 24; }
int ValidSamples(int s) { return s == 1 || s == 2 || s == 4 || s == 8 ? s : 1; }

// The pool holds a reference even while a texture is out, and inUse alone, not the reference
// count, decides reuse: a pointer kept after release may see its texture handed to another taker.
struct PoolEntry {
  std::shared_ptr<RenderTexture> texture;
  bool inUse = false;
  std::int64_t lastUsedFrame = 0;
};

// Few entries at a time (a post-effect takes two or three), so a flat list serves.
std::vector<PoolEntry>& pool() {
  static std::vector<PoolEntry> entries;
  return entries;
}

// Compares the texture's present values, so one resized while out is found under its new size.
bool Matches(const RenderTexture& t, int w, int h, int depth, RenderTextureFormat format, int samples) {
  return t.width() == w && t.height() == h && t.depth() == depth && t.format() == format && t.antiAliasing() == samples;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format, std::string name)
    : Texture(std::move(name), {}),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      depth_(ValidDepth(depth)),
      format_(format) {}

void RenderTexture::SetSize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  pixels_.clear();
  pixels_.shrink_to_fit();
}

void RenderTexture::SetAntiAliasing(int samples) { samples_ = ValidSamples(samples); }

// Const because reads trigger it too. An empty vector can only mean "not made yet", since both
// sides are at least 1.
void RenderTexture::MakePixels() const {
  if (pixels_.empty())
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32{0, 0, 0, 0});
}

std::vector<Color32>& RenderTexture::pixels() {
  MakePixels();
  return pixels_;
}

const std::vector<Color32>& RenderTexture::pixels() const {
  MakePixels();
  return pixels_;
}

Color32 RenderTexture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void RenderTexture::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = c;
}

void RenderTexture::Fill(Color32 c) {
  auto& p = pixels();
  std::fill(p.begin(), p.end(), c);
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth, RenderTextureFormat format,
                                                           int samples) {
  // Normalised the same way as in the constructor; otherwise a request for depth 20 would never
  // match its own texture, stored as 24.
  width = std::max(width, 1);
  height = std::max(height, 1);
  depth = ValidDepth(depth);
  samples = ValidSamples(samples);
  const std::int64_t frame = Time::frameCount();
  for (PoolEntry& e : pool()) {
    if (e.inUse || !Matches(*e.texture, width, height, depth, format, samples)) continue;
    e.inUse = true;
    e.lastUsedFrame = frame;
    e.texture->SetFilterMode(FilterMode::Bilinear);
    e.texture->SetName({});
    return e.texture;
  }
  auto t = std::make_shared<RenderTexture>(width, height, depth, format);
  t->SetAntiAliasing(samples);
  t->Create();
  pool().push_back({t, true, frame});
  return t;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) { ReleaseTemporary(texture.get()); }

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
  if (!texture) return;
  for (PoolEntry& e : pool()) {
    if (e.texture.get() != texture) continue;
    if (e.inUse) {
      e.inUse = false;
      // Idle time counts from the release, not from the hand-out.
      e.lastUsedFrame = Time::frameCount();
    }
    return;
  }
}

RenderTexture::PoolFigures RenderTexture::poolFigures() {
  PoolFigures f;
  for (const PoolEntry& e : pool()) ++(e.inUse ? f.inUse : f.released);
  return f;
}

// The comparison is strict: a texture released in frame 100 survives frame 130 and goes in frame
// 131. Entries in use stay, however old.
void RenderTexture::FreeIdleTemporaries(std::int64_t frame) {
  std::erase_if(pool(), [frame](const PoolEntry& e) { return !e.inUse && frame - e.lastUsedFrame > kTemporaryIdleFrames; });
}

// Textures that callers still hold live on; releasing one later finds no entry and does nothing.
void RenderTexture::ResetPool() {
  pool().clear();
  pool().shrink_to_fit();
}

}  // namespace engine
