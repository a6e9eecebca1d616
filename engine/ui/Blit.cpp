/*
 * Draws a texture into a render target on the CPU, scaling it or running a function registered
 * under the material's shader name. The source is first turned into a plain view of pixels, which
 * Resample or the shader reads while writing straight into the target. Each blit also leaves a
 * record in a bounded log. The registry, the log and two scratch buffers are shared static state,
 * so a view into a scratch buffer holds only until that buffer is filled again.
 */
#include "engine/ui/Blit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Texture2D.h"
#include "engine/ui/RenderTexture.h"

namespace engine {

namespace {

// Built on first use, so shaders can be registered from static initializers in other source files.
std::unordered_map<std::string, CpuShader>& shaders() {
  static std::unordered_map<std::string, CpuShader> s;
  return s;
}

std::deque<BlitRecord>& log() {
  static std::deque<BlitRecord> l;
  return l;
}

// Source pixels converted from a Texture2D, and the copy of a target blitted onto itself.
std::vector<Color32>& sourceScratch() {
  static std::vector<Color32> s;
  return s;
}
std::vector<Color32>& passScratch() {
  static std::vector<Color32> s;
  return s;
}

ImageView ViewOf(const Texture& source, const RenderTexture& target) {
  if (const auto* rt = dynamic_cast<const RenderTexture*>(&source)) {
    // Another target is read in place without a copy. A target blitted onto itself is copied
    // first, since writing would otherwise change pixels still to be read.
    if (rt != &target) return {rt->pixels().data(), rt->width(), rt->height()};
    auto& copy = sourceScratch();
    copy = rt->pixels();
    return {copy.data(), rt->width(), rt->height()};
  }
  auto& copy = sourceScratch();
  copy.clear();
  if (const auto* t2 = dynamic_cast<const Texture2D*>(&source)) {
    const auto& raw = t2->rawData();
    const int bpp = t2->bytesPerPixel();
    copy.resize(raw.size() / static_cast<std::size_t>(bpp));
    for (std::size_t i = 0; i < copy.size(); ++i) {
      const std::uint8_t* p = raw.data() + i * static_cast<std::size_t>(bpp);
      // Three-byte pixels have no alpha and become opaque. The loop reads at least three bytes per
      // pixel, so narrower formats do not fit here.
      copy[i] = Color32{p[0], p[1], p[2], bpp == 4 ? p[3] : std::uint8_t{255}};
    }
    return {copy.data(), t2->width(), t2->height()};
  }
  // A texture kind without pixels of its own reads as transparent black.
  copy.assign(static_cast<std::size_t>(std::max(source.width(), 1)) * static_cast<std::size_t>(std::max(source.height(), 1)),
              Color32{0, 0, 0, 0});
  return {copy.data(), std::max(source.width(), 1), std::max(source.height(), 1)};
}

// Where a target pixel centre falls in the source: the lower neighbour and the weight (0..256)
// of the upper one, clamped at the edges.
struct Tap {
  int lo;
  int hi;
  int w;
};

// Maps pixel centres, not corners. From 4 to 2 pixels, target 0 falls at 0.5 and mixes sources 0
// and 1 equally; from 2 to 4 it falls at -0.25 and both neighbours clamp to pixel 0. Only two
// pixels are read per axis, so shrinking to less than half skips some. The source size must be at
// least 1.
std::vector<Tap> Taps(int from, int to) {
  std::vector<Tap> taps(static_cast<std::size_t>(to));
  const double scale = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    const double s = (i + 0.5) * scale - 0.5;
    const double f = std::floor(s);
    int lo = static_cast<int>(f);
    int w = static_cast<int>(std::lround((s - f) * 256));
    int hi = lo + 1;
    // A fraction that rounds up to a full 256 is the next pixel alone; storing it with weight 0
    // lets Mix take its shortcut.
    if (w == 256) {
      lo = hi;
      w = 0;
    }
    lo = std::clamp(lo, 0, from - 1);
    hi = std::clamp(hi, 0, from - 1);
    taps[static_cast<std::size_t>(i)] = {lo, hi, w};
  }
  return taps;
}

std::uint8_t Mix(std::uint8_t a, std::uint8_t b, int w) {
  // Adding 128 rounds to the nearest value: 0 and 255 at weight 128 give 32768 >> 8 = 128. Equal
  // inputs come back unchanged.
  return static_cast<std::uint8_t>((a * (256 - w) + b * w + 128) >> 8);
}

Color32 Mix(Color32 a, Color32 b, int w) {
  if (w == 0) return a;
  return {Mix(a.r, b.r, w), Mix(a.g, b.g, w), Mix(a.b, b.b, w), Mix(a.a, b.a, w)};
}

void Record(const Texture& source, const RenderTexture& target, std::string shader, int pass,
            std::map<std::string, float> floats) {
  auto& l = log();
  // The oldest record makes room before the push, so the log does not grow past its capacity.
  if (l.size() == BlitLog::kCapacity) l.pop_front();
  l.push_back({source.width(), source.height(), target.width(), target.height(), std::move(shader), pass, std::move(floats)});
}

ImageSpan SpanOf(RenderTexture& target) { return {target.pixels().data(), target.width(), target.height()}; }

}  // namespace

Color32 ImageView::At(int x, int y) const {
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

Color32 ImageView::Sample(float u, float v) const {
  // The half-pixel shift puts whole numbers on pixel centres: with width 4, u 0.5 gives 1.5, an
  // even mix of pixels 1 and 2. Neighbours outside the image are clamped by At.
  const float sx = u * static_cast<float>(width) - 0.5f;
  const float sy = v * static_cast<float>(height) - 0.5f;
  const float fx = std::floor(sx);
  const float fy = std::floor(sy);
  const int x = static_cast<int>(fx);
  const int y = static_cast<int>(fy);
  const int wx = static_cast<int>(std::lround((sx - fx) * 256));
  const int wy = static_cast<int>(std::lround((sy - fy) * 256));
  return Mix(Mix(At(x, y), At(x + 1, y), wx), Mix(At(x, y + 1), At(x + 1, y + 1), wx), wy);
}

void Resample(const ImageView& in, ImageSpan out) {
  if (in.width == out.width && in.height == out.height) {
    if (in.pixels != out.pixels)
      std::memcpy(out.pixels, in.pixels, static_cast<std::size_t>(in.width) * static_cast<std::size_t>(in.height) * sizeof(Color32));
    return;
  }
  // The taps depend on one axis each, so they are worked out once per column and row instead of
  // once per pixel.
  const auto xs = Taps(in.width, out.width);
  const auto ys = Taps(in.height, out.height);
  const auto row = [&](int y) { return in.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(in.width); };
  Color32* o = out.pixels;
  for (const Tap& ty : ys) {
    const Color32* r0 = row(ty.lo);
    const Color32* r1 = row(ty.hi);
    for (const Tap& tx : xs) *o++ = Mix(Mix(r0[tx.lo], r0[tx.hi], tx.w), Mix(r1[tx.lo], r1[tx.hi], tx.w), ty.w);
  }
}

void CpuShaders::Register(const std::string& shaderName, CpuShader shader) { shaders()[shaderName] = std::move(shader); }
void CpuShaders::Unregister(const std::string& shaderName) { shaders().erase(shaderName); }

const CpuShader* CpuShaders::Find(const std::string& shaderName) {
  auto it = shaders().find(shaderName);
  // An entry with an empty function counts as missing, and Blit then falls back to plain
  // resampling. The pointer holds until the entry is unregistered.
  return it == shaders().end() || !it->second.run ? nullptr : &it->second;
}

const std::deque<BlitRecord>& BlitLog::records() { return log(); }
void BlitLog::Clear() { log().clear(); }

void Blit(const Texture& source, RenderTexture& target) {
  Resample(ViewOf(source, target), SpanOf(target));
  Record(source, target, {}, -1, {});
}

void Blit(const Texture& source, RenderTexture& target, const Material& material, int pass) {
  // Recorded before the checks, so a blit refused for its pass number still shows in the log.
  Record(source, target, material.shader(), pass, material.floats());
  const CpuShader* shader = CpuShaders::Find(material.shader());
  const ImageView in = ViewOf(source, target);
  if (!shader) {
    Resample(in, SpanOf(target));
    return;
  }
  const int passes = std::max(shader->passes, 1);
  if (pass >= passes || pass < -1) {
    static std::set<std::string> warned;
    // Warns once per shader name, so a blit repeated every frame does not flood the log. The
    // target keeps its pixels.
    if (warned.insert(material.shader()).second)
      Log::Warning("Blit: pass " + std::to_string(pass) + " is out of range for shader '" + material.shader() + "'");
    return;
  }
  const ImageSpan out = SpanOf(target);
  if (pass >= 0) {
    shader->run(in, out, material, pass);
    return;
  }
  // Every pass in order, each reading what the one before it wrote.
  shader->run(in, out, material, 0);
  auto& prev = passScratch();
  for (int p = 1; p < passes; ++p) {
    // A pass overwrites the target as it runs, so it reads from a copy of the previous result.
    // From pass 1 on the input therefore has the target's size, not the source's.
    prev.assign(out.pixels, out.pixels + static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    shader->run({prev.data(), out.width, out.height}, out, material, p);
  }
}

}  // namespace engine
