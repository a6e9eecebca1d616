#pragma once
// Blits: one texture drawn over the whole of a render texture, sampled bilinearly, either as a
// plain copy or through a material whose shader name has a CPU shader registered for it (a
// material without one is copied). Every blit is recorded in a bounded log that tests read.
// Main thread only.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Material;
class RenderTexture;
class Texture;

// Pixels a shader reads: width x height, row 0 at the bottom.
struct ImageView {
  const Color32* pixels = nullptr;
  int width = 0;
  int height = 0;

  Color32 At(int x, int y) const;  // clamped to the edge
  // Bilinear at texture coordinates (0..1 over the image, pixel centres at (i + 0.5) / size).
  Color32 Sample(float u, float v) const;
};

// Pixels a shader writes: width x height, row 0 at the bottom.
struct ImageSpan {
  Color32* pixels = nullptr;
  int width = 0;
  int height = 0;
};

// Resamples `in` over the whole of `out` (an exact copy when the sizes agree).
void Resample(const ImageView& in, ImageSpan out);

// A shader run on the CPU: `passes` passes, each drawing `in` over the whole of `out`.
struct CpuShader {
  int passes = 1;
  std::function<void(const ImageView& in, ImageSpan out, const Material& material, int pass)> run;
};

class CpuShaders {
 public:
  CpuShaders() = delete;
  // Registered shaders outlive engines: they are code, not frame state.
  static void Register(const std::string& shaderName, CpuShader shader);
  static void Unregister(const std::string& shaderName);
  static const CpuShader* Find(const std::string& shaderName);
};

struct BlitRecord {
  int sourceWidth = 0;
  int sourceHeight = 0;
  int targetWidth = 0;
  int targetHeight = 0;
  std::string shader;  // "" for a plain copy
  int pass = -1;
  std::map<std::string, float> floats;  // the material's, at the blit
};

class BlitLog {
 public:
  BlitLog() = delete;
  static constexpr std::size_t kCapacity = 256;  // the oldest records go first
  static const std::deque<BlitRecord>& records();
  static void Clear();
};

// Copies `source` over the whole of `target`, bilinearly when the sizes differ. The source may
// be the target itself.
void Blit(const Texture& source, RenderTexture& target);
// Draws `source` over `target` through `material`: pass -1 runs every pass of the shader in
// order, each on the previous one's output; an out-of-range pass draws nothing (logged once per
// shader). Without a registered shader it copies.
void Blit(const Texture& source, RenderTexture& target, const Material& material, int pass = -1);

}  // namespace engine
