/*
 * Blurs a camera image by shrinking it, running a material over it repeatedly and stretching it
 * back. OnPostEffect handles the buffers, while BoxBlurShader supplies the pixel work for
 * materials that use it. The two are linked only by the "_BlurRadius" float, which is written
 * before the draws and read inside the shader.
 */
#include "effects/GaussBlur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Reflection.h"
#include "engine/ui/RenderTexture.h"

namespace hostcore {

void GaussBlur::OnPostEffect(engine::RenderTexture& input, engine::RenderTexture& output) {
  engine::Material* mat = _Material.get();
  if (!mat) {
    // An unwritten output would be a blank image.
    engine::Blit(input, output);
    return;
  }
  // Clamped before use because shifting by a negative count, or by the full width of an int, is
  // undefined.
  const int shift = std::clamp(downSample, 0, 10);
  // With a shift of 2, 1920 x 1080 becomes 480 x 270. A side of 5 shifted by 4 would be 0, so it
  // is raised to 1.
  const int w = std::max(input.width() >> shift, 1);
  const int h = std::max(input.height() >> shift, 1);
  auto a = engine::RenderTexture::GetTemporary(w, h, 0, input.format());
  auto b = engine::RenderTexture::GetTemporary(w, h, 0, input.format());
  engine::Blit(input, *a);
  // Each round goes from a to b and back, so the result is in a after any number of rounds,
  // including none.
  for (int i = 0; i < iteration; ++i) {
    mat->SetFloat("_BlurRadius", BlurRadius);
    engine::Blit(*a, *b, *mat);
    engine::Blit(*b, *a, *mat);
  }
  engine::Blit(*a, output);
  engine::RenderTexture::ReleaseTemporary(a);
  engine::RenderTexture::ReleaseTemporary(b);
}

void GaussBlur::DeclareFields() {
  engine::Reflection::Declare<GaussBlur>("GaussBlur")
      .Field("BlurRadius", &GaussBlur::BlurRadius)
      .Field("downSample", &GaussBlur::downSample)
      .Field("iteration", &GaussBlur::iteration)
      .Field("_Material", &GaussBlur::_Material);
}

// step and next let one loop serve both directions. For a 4 x 3 image, rows give 3 lines of 4
// pixels with step 1 and next 4; columns give 4 lines of 3 with step 4 and next 1. radius must not
// be negative.
void BoxBlurShader::Pass(const engine::ImageView& in, engine::ImageSpan out, int radius, bool horizontal) {
  const int w = in.width, h = in.height;
  const int lines = horizontal ? h : w;
  const int len = horizontal ? w : h;
  const std::ptrdiff_t step = horizontal ? 1 : w;  // between neighbours along the line
  const std::ptrdiff_t next = horizontal ? w : 1;  // between lines
  const auto n = static_cast<std::uint32_t>(2 * radius + 1);
  for (int line = 0; line < lines; ++line) {
    const engine::Color32* src = in.pixels + line * next;
    engine::Color32* dst = out.pixels + line * next;
    const auto at = [&](int i) -> const engine::Color32& { return src[std::clamp(i, 0, len - 1) * step]; };
    // A running sum over the window, edges repeated.
    std::uint32_t r = 0, g = 0, b = 0, a = 0;
    for (int i = -radius; i <= radius; ++i) {
      const engine::Color32& c = at(i);
      r += c.r, g += c.g, b += c.b, a += c.a;
    }
    for (int i = 0; i < len; ++i) {
      // Adding n / 2 rounds to the nearest value: a sum of 11 over 3 pixels gives 12 / 3 = 4, not
      // 3.
      dst[i * step] = {static_cast<std::uint8_t>((r + n / 2) / n), static_cast<std::uint8_t>((g + n / 2) / n),
                       static_cast<std::uint8_t>((b + n / 2) / n), static_cast<std::uint8_t>((a + n / 2) / n)};
      const engine::Color32& out1 = at(i - radius);
      const engine::Color32& in1 = at(i + radius + 1);
      // A negative difference wraps in unsigned arithmetic, but the sum still comes out right. For
      // 10, 20, 60 with radius 1, the sum 10 + 10 + 20 = 40 becomes 40 + 60 - 10 = 90.
      r += in1.r - out1.r, g += in1.g - out1.g, b += in1.b - out1.b, a += in1.a - out1.a;
    }
  }
}

engine::CpuShader BoxBlurShader::Make() {
  return {2, [](const engine::ImageView& in, engine::ImageSpan out, const engine::Material& m, int pass) {
            const float r = m.GetFloat("_BlurRadius");
            // NaN and infinity have no usable lround result, so they count as 0. The cap of 64
            // limits the window to 129 pixels.
            const int radius = std::isfinite(r) ? std::clamp(static_cast<int>(std::lround(r)), 0, 64) : 0;
            if (in.width != out.width || in.height != out.height) {
              // A pass draws over its own size: bring the input to it first.
              std::vector<engine::Color32> sized(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
              engine::Resample(in, {sized.data(), out.width, out.height});
              Pass({sized.data(), out.width, out.height}, out, radius, pass == 0);
              return;
            }
            Pass(in, out, radius, pass == 0);
          }};
}

}  // namespace hostcore
