#pragma once
// GaussBlur: a camera post-effect that blurs the whole image: the image is down-sampled by
// `downSample` bits per side, blurred `iteration` times (each two passes through `_Material`,
// whose float "_BlurRadius" is set to `BlurRadius` first) and drawn back up at full size.
// Without a material the image goes through unchanged; `downSample` is held to 0..10 with
// each side at least one pixel; a negative `iteration` counts as 0. Main thread only.
//
// BoxBlurShader is a CPU shader for such a material: two passes (rows, then columns), each
// the mean of the 2r + 1 pixels around, r = the rounded "_BlurRadius", edges clamped.

#include <memory>

#include "engine/Material.h"
#include "engine/ui/Blit.h"
#include "engine/ui/PostEffect.h"

namespace hostcore {

class GaussBlur : public engine::PostEffect {
 public:
  float BlurRadius = 1;
  int downSample = 2;
  int iteration = 3;
  std::shared_ptr<engine::Material> _Material;

  void OnPostEffect(engine::RenderTexture& input, engine::RenderTexture& output) override;
  static void DeclareFields();
};

struct BoxBlurShader {
  static constexpr const char* kName = "Hall/BoxBlur";
  static engine::CpuShader Make();
  // One pass: `horizontal` averages along rows, else along columns. `in` and `out` have the
  // same size and must not overlap.
  static void Pass(const engine::ImageView& in, engine::ImageSpan out, int radius, bool horizontal);
};

}  // namespace hostcore
