// The software renderer: a 1280 × 720 frame of 500 textured, alpha-blended UI quads (64 × 64
// sprites at their native size) and a paragraph of text, beside pixman compositing the same
// 500 quads from the same picture (premultiplied, as pixman keeps it) with OVER.
// Goals: the rasterizer's quads within 1.5× pixman on one thread; the whole frame below 4 ms
// with every core.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Jobs.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720, kQuads = 500, kSide = 64;

// A round sprite: opaque in the middle, fading out to the corners, coloured by position.
std::shared_ptr<engine::Texture2D> Picture() {
  auto t = std::make_shared<engine::Texture2D>(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const int dx = x - kSide / 2, dy = y - kSide / 2;
      const int d2 = dx * dx + dy * dy;
      const int a = d2 >= 1024 ? 0 : (d2 < 400 ? 255 : 255 - (d2 - 400) * 255 / 624);
      t->SetPixel(x, y, engine::Color32{std::uint8_t(x * 4), std::uint8_t(y * 4), 160, std::uint8_t(a)});
    }
  return t;
}

// Where quad i goes: a spread that overlaps, the same for both sides.
void Place(int i, int& x, int& y) {
  x = (i * 193) % (kWidth - kSide);
  y = (i * 97 + (i / 13) * 31) % (kHeight - kSide);
}

void BM_RasterQuads(benchmark::State& state) {
  const auto tex = Picture();
  std::vector<engine::Color32> pixels(std::size_t(kWidth) * kHeight, engine::Color32{30, 40, 50, 255});
  engine::render::Surface surface{kWidth, kHeight, pixels.data(), nullptr, nullptr, true};
  engine::render::DrawList list;
  engine::render::DrawState st;
  st.texture = {tex->rawData().data(), kSide, kSide, 4, true, false};
  st.clip = surface.bounds();
  for (int i = 0; i < kQuads; ++i) {
    int x = 0, y = 0;
    Place(i, x, y);
    const float x0 = float(x), y0 = float(y), x1 = x0 + kSide, y1 = y0 + kSide;
    auto v = [](float px, float py, float u, float vv) {
      engine::render::RasterVertex r;
      r.x = px;
      r.y = py;
      r.u = u;
      r.v = vv;
      return r;
    };
    const engine::render::RasterVertex q[6] = {v(x0, y0, 0, 0), v(x0, y1, 0, 1), v(x1, y1, 1, 1),
                                               v(x1, y1, 1, 1), v(x1, y0, 1, 0), v(x0, y0, 0, 0)};
    list.Triangles(st, q, 6);
  }
  for (auto _ : state) {
    list.Execute(surface, 1);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.counters["quads"] = kQuads;
}
BENCHMARK(BM_RasterQuads)->Unit(benchmark::kMillisecond);

void BM_PixmanQuads(benchmark::State& state) {
  const auto tex = Picture();
  std::vector<std::uint32_t> src(kSide * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const engine::Color32 c = tex->GetPixel32(x, kSide - 1 - y);  // pixman rows go top down
      auto pm = [&c](std::uint8_t v) { return std::uint32_t((v * c.a + 127) / 255); };
      src[std::size_t(y * kSide + x)] = std::uint32_t(c.a) << 24 | pm(c.r) << 16 | pm(c.g) << 8 | pm(c.b);
    }
  std::vector<std::uint32_t> dst(std::size_t(kWidth) * kHeight, 0xFF1E2832u);
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, src.data(), kSide * 4);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, dst.data(), kWidth * 4);
  pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  for (auto _ : state) {
    for (int i = 0; i < kQuads; ++i) {
      int x = 0, y = 0;
      Place(i, x, y);
      pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, x, kHeight - kSide - y, kSide, kSide);
    }
    benchmark::DoNotOptimize(dst.data());
  }
  pixman_image_unref(s);
  pixman_image_unref(d);
  state.counters["quads"] = kQuads;
}
BENCHMARK(BM_PixmanQuads)->Unit(benchmark::kMillisecond);

// The engine's frame: the same quads as images on an overlay canvas, a paragraph of text on
// top, drawn by the frame renderer (one band: one thread; else bands on every core).
void BM_Frame(benchmark::State& state) {
  engine::Engine eng;
  engine::Screen::SetResolution(kWidth, kHeight, true);
  const auto tex = Picture();
  const auto sprite = std::make_shared<engine::Sprite>("ball", "", tex, engine::Rect{0, 0, kSide, kSide});
  engine::Node* canvas = engine::Node::New("Canvas");
  canvas->AddComponent<engine::Canvas>();
  for (int i = 0; i < kQuads; ++i) {
    int x = 0, y = 0;
    Place(i, x, y);
    auto* im = engine::Node::New("Ball", canvas)->AddComponent<engine::Image>();
    im->SetSprite(sprite);
    im->rectTransform()->Set({0, 0}, {0, 0}, {0, 0}, {float(x), float(y)}, {kSide, kSide});
  }
  auto* text = engine::Node::New("Paragraph", canvas)->AddComponent<engine::Text>();
  text->rectTransform()->Set({0, 0}, {0, 0}, {0, 0}, {100, 200}, {900, 300});
  text->SetFontSize(22);
  text->SetText(
      "The hall opens at nine. Every table keeps its own bets, every room its own chat, and the "
      "lobby shows who is playing where. Tap a game to join it; hold a table to see its rules. "
      "Coins won in one room can be spent in any other, and the daily gift waits at the top of "
      "the screen until it is taken. Good luck, and play fair.");
  eng.Step(1.0f / 60);
  engine::render::FrameRenderer::SetBands(int(state.range(0)));
  for (auto _ : state) {
    engine::render::FrameRenderer::DrawFrame();
    benchmark::DoNotOptimize(engine::Screen::pixels().data());
  }
  engine::render::FrameRenderer::SetBands(0);
  state.counters["threads"] = state.range(0) == 1 ? 1 : engine::Jobs::WorkerCount();
}
BENCHMARK(BM_Frame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
