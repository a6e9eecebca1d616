// The baseline JPEG encoder beside libjpeg-turbo's TurboJPEG API (4:4:4, the same quality),
// with each one's bytes and PSNR (decoded by TurboJPEG) as counters.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "effects/jpeg/JPGEncoder.h"

namespace {

// A photograph-like picture: gradients, rings and a little noise; rows from the bottom.
std::vector<engine::Color> Picture(int w, int h) {
  std::vector<engine::Color> p(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  // The fixed seed gives the same noise on every call, so both encoders are handed identical
  // pictures at a given size.
  std::uint32_t seed = 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      // The top eight bits are used because the low bits of a generator modulo 2^32 repeat after
      // short periods; the noise lies between 0 and 0.06.
      const float noise = float(seed >> 24) / 255.0f * 0.06f;
      const float fx = float(x) / float(w), fy = float(y) / float(h);
      const float ring = 0.5f + 0.5f * std::sin(std::hypot(fx - 0.4f, fy - 0.6f) * 40.0f);
      p[std::size_t(y) * std::size_t(w) + std::size_t(x)] = {fx * 0.8f + noise, ring * 0.7f + noise, fy * 0.9f, 1};
    }
  return p;
}

// Packs the colours into 8-bit RGB in the same row order, dropping alpha. Each channel is clamped
// to 0..1 and rounded, so 0.5 becomes 127.5 and then 128.
std::vector<std::uint8_t> Rgb(const std::vector<engine::Color>& p) {
  std::vector<std::uint8_t> out;
  out.reserve(p.size() * 3);
  for (const engine::Color& c : p)
    for (float v : {c.r, c.g, c.b}) out.push_back(std::uint8_t(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255)));
  return out;
}

// PSNR of a JPEG against the bottom-up RGB source.
double Psnr(const std::vector<std::uint8_t>& src, const unsigned char* jpeg, unsigned long size, int w, int h) {
  tjhandle d = tjInitDecompress();
  std::vector<std::uint8_t> out(src.size());
  // A pitch of 0 means rows of w * 3 bytes without padding, and the bottom-up flag stores the
  // bottom row first, so out matches src index by index.
  tjDecompress2(d, jpeg, size, out.data(), w, 0, h, TJPF_RGB, TJFLAG_BOTTOMUP | TJFLAG_ACCURATEDCT);
  tjDestroy(d);
  double se = 0;
  for (std::size_t i = 0; i < src.size(); ++i) se += (double(src[i]) - out[i]) * (double(src[i]) - out[i]);
  // A mean squared error of 1 gives 10 * log10(65025), about 48.1 dB; identical buffers give
  // infinity.
  return 10 * std::log10(255.0 * 255.0 / (se / double(src.size())));
}

void Ours(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1)), q = int(state.range(2));
  const auto pixels = Picture(w, h);
  std::vector<std::uint8_t> bytes;
  for (auto _ : state) {
    state.PauseTiming();
    // The encoder takes its pixels by move, so each iteration needs a new copy, made while the
    // clock is paused; the original is still needed for the PSNR.
    std::vector<engine::Color> copy = pixels;
    state.ResumeTiming();
    hostcore::JPGEncoder enc(std::move(copy), w, h, float(q));
    enc.doEncoding();
    bytes = enc.GetBytes();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = double(bytes.size());
  state.counters["psnr"] = Psnr(Rgb(pixels), bytes.data(), bytes.size(), w, h);
}

void TurboJpeg(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1)), q = int(state.range(2));
  const auto rgb = Rgb(Picture(w, h));
  tjhandle c = tjInitCompress();
  // With a null buffer TurboJPEG allocates the output itself; later iterations hand the same
  // buffer back, and tjFree releases it once the PSNR has read it.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  for (auto _ : state) {
    tjCompress2(c, rgb.data(), w, 0, h, TJPF_RGB, &out, &size, TJSAMP_444, q, TJFLAG_BOTTOMUP);
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = double(size);
  state.counters["psnr"] = Psnr(rgb, out, size, w, h);
  tjFree(out);
  tjDestroy(c);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int q : {75, 90}) {
    b->Args({1280, 720, q});
    b->Args({1920, 1080, q});
  }
  b->ArgNames({"w", "h", "q"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(Ours)->Apply(Sizes);
BENCHMARK(TurboJpeg)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
