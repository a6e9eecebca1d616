// The rasterizer against pixels worked out here without it: coverage by the fill rule,
// texture sampling, the 8-bit products and the blend formula, depth, perspective, bands and
// triangles that must draw nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Raster.h"

namespace {

using engine::Color32;
using namespace engine::render;

struct Canvas {
  Canvas(int w, int h, Color32 fill = {0, 0, 0, 255}) : w(w), h(h), px(std::size_t(w) * std::size_t(h), fill) {}
  Surface surface() { return {w, h, px.data(), depth.empty() ? nullptr : depth.data(), nullptr}; }
  Color32 at(int x, int y) const { return px[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
  int w, h;
  std::vector<Color32> px;
  std::vector<std::uint32_t> depth;
};

RasterVertex V(float x, float y, float u = 0, float v = 0, Color32 c = {255, 255, 255, 255}) {
  RasterVertex r;
  r.x = x;
  r.y = y;
  r.u = u;
  r.v = v;
  r.color = c;
  return r;
}

DrawState Solid(Color32 tint) {
  DrawState s;
  s.tint = tint;
  s.clip = {0, 0, 1 << 20, 1 << 20};
  return s;
}

// A quad as two triangles sharing the diagonal.
void Quad(Canvas& c, const DrawState& st, float x0, float y0, float x1, float y1) {
  const Surface s = c.surface();
  DrawTriangle(s, st, V(x0, y0, 0, 0), V(x1, y0, 1, 0), V(x1, y1, 1, 1), 0, c.h);
  DrawTriangle(s, st, V(x1, y1, 1, 1), V(x0, y1, 0, 1), V(x0, y0, 0, 0), 0, c.h);
}

// Whether a pixel's centre is in [x0, x1) × (y0, y1]: left and top edges belong to the quad.
bool Covers(int x, int y, double x0, double y0, double x1, double y1) {
  const double cx = x + 0.5, cy = y + 0.5;
  return cx >= x0 && cx < x1 && cy > y0 && cy <= y1;
}

TEST(RasterTest, QuadsCoverThePixelsWhoseCentresTheyHoldByTheTopLeftRule) {
  struct Case {
    float x0, y0, x1, y1;
  };
  // Edges between centres, on centres (x.5) and on pixel borders.
  const Case cases[] = {{1.3f, 1.7f, 6.2f, 5.1f},  {2.5f, 1.5f, 7.5f, 6.5f}, {2, 3, 9, 4},
                        {0.75f, 0.25f, 3.25f, 8.75f}, {4.5f, 4.5f, 5.0f, 5.0f}, {3.5f, 2.0f, 4.5f, 7.5f}};
  for (const Case& k : cases) {
    Canvas c(12, 10);
    Quad(c, Solid({255, 255, 255, 255}), k.x0, k.y0, k.x1, k.y1);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        EXPECT_EQ(c.at(x, y).r == 255, Covers(x, y, k.x0, k.y0, k.x1, k.y1))
            << "quad " << k.x0 << "," << k.y0 << " " << k.x1 << "," << k.y1 << " pixel " << x << "," << y;
  }
}

TEST(RasterTest, SharedEdgesLeaveNoGapAndBlendNoPixelTwice) {
  // Half-transparent white over black: blended once a pixel reads 128, twice 192.
  const DrawState half = Solid({255, 255, 255, 128});
  Canvas c(16, 16);
  Quad(c, half, 1.5f, 2.25f, 7.5f, 9.5f);   // shares x = 7.5 (on centres) with the next
  Quad(c, half, 7.5f, 2.25f, 13.3f, 9.5f);  // and y = 9.5 with the one above
  Quad(c, half, 1.5f, 9.5f, 13.3f, 14.0f);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const bool inside = Covers(x, y, 1.5, 2.25, 13.3, 14.0);
      EXPECT_EQ(c.at(x, y).r, inside ? 128 : 0) << x << "," << y;
    }
  // A fan of slanted triangles around a centre: every pixel is drawn at most once.
  Canvas fan(32, 32);
  const int n = 13;
  std::vector<RasterVertex> ring;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * 3.14159265358979 * i / n + 0.1;
    ring.push_back(V(float(16 + 13 * std::cos(a)), float(16.3 + 12 * std::sin(a))));
  }
  for (int i = 0; i < n; ++i)
    DrawTriangle(fan.surface(), half, V(16.2f, 15.9f), ring[std::size_t(i)], ring[std::size_t((i + 1) % n)], 0, 32);
  int drawn = 0;
  for (const Color32 p : fan.px) {
    EXPECT_TRUE(p.r == 0 || p.r == 128) << int(p.r);
    drawn += p.r == 128;
  }
  EXPECT_GT(drawn, 400);  // the polygon's area is about 480 pixels
}

TEST(RasterTest, ProductsAndBlendRoundExactly) {
  for (unsigned a = 0; a < 256; ++a)
    for (unsigned b = 0; b < 256; ++b) ASSERT_EQ(Mul255(a, b), std::lround(a * b / 255.0)) << a << "*" << b;
  struct Case {
    Color32 src, dst;
  };
  const Case cases[] = {
      {{200, 100, 50, 255}, {0, 0, 0, 255}},     {{200, 100, 50, 0}, {10, 20, 30, 255}},
      {{255, 0, 0, 128}, {0, 0, 255, 255}},      {{17, 99, 250, 1}, {250, 3, 128, 255}},
      {{90, 180, 45, 77}, {12, 240, 200, 200}},  {{255, 255, 255, 128}, {0, 0, 0, 0}},
      {{40, 80, 120, 254}, {200, 150, 100, 31}}, {{1, 2, 3, 3}, {254, 253, 252, 9}},
      {{128, 64, 32, 200}, {64, 128, 255, 128}}, {{0, 0, 0, 100}, {255, 255, 255, 100}},
  };
  for (const Case& k : cases) {
    const double sa = k.src.a / 255.0, da = k.dst.a / 255.0;
    const double oa = sa + da * (1 - sa);
    auto channel = [&](double s, double d) { return oa == 0 ? 0.0 : (s * sa + d * da * (1 - sa)) / oa; };
    const Color32 got = Blend(k.src, k.dst);
    if (k.src.a == 0) {
      EXPECT_EQ(got, k.dst);
      continue;
    }
    EXPECT_EQ(got.r, std::lround(channel(k.src.r, k.dst.r)));
    EXPECT_EQ(got.g, std::lround(channel(k.src.g, k.dst.g)));
    EXPECT_EQ(got.b, std::lround(channel(k.src.b, k.dst.b)));
    EXPECT_EQ(got.a, std::lround(oa * 255));
  }
}

// Texels of a 2 × 2 texture, red channel 0, 80, 160, 240 (x + 2y order), alpha 255.
const std::uint8_t kTex[] = {0, 1, 2, 255, 80, 1, 2, 255, 160, 1, 2, 255, 240, 1, 2, 255};

double TexRed(int x, int y) { return kTex[(y * 2 + x) * 4]; }

TEST(RasterTest, SamplesPointAndBilinearClampedOrRepeated) {
  struct Case {
    bool bilinear, repeat;
  };
  for (const Case k : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    // An 8 × 8 pixel quad over UVs -0.5 .. 1.5: pixel centre i has u = -0.5 + (i + 0.5) / 4.
    Canvas c(8, 8);
    DrawState st = Solid({255, 255, 255, 255});
    st.texture = {kTex, 2, 2, 4, k.bilinear, k.repeat};
    const Surface s = c.surface();
    DrawTriangle(s, st, V(0, 0, -0.5f, -0.5f), V(8, 0, 1.5f, -0.5f), V(8, 8, 1.5f, 1.5f), 0, 8);
    DrawTriangle(s, st, V(8, 8, 1.5f, 1.5f), V(0, 8, -0.5f, 1.5f), V(0, 0, -0.5f, -0.5f), 0, 8);
    auto wrap = [&](int i) { return k.repeat ? ((i % 2) + 2) % 2 : std::clamp(i, 0, 1); };
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const double u = (-0.5 + (x + 0.5) / 4) * 2, v = (-0.5 + (y + 0.5) / 4) * 2;  // texels
        double want;
        if (!k.bilinear) {
          want = TexRed(wrap(int(std::floor(u))), wrap(int(std::floor(v))));
        } else {
          const double tu = u - 0.5, tv = v - 0.5;
          const int ix = int(std::floor(tu)), iy = int(std::floor(tv));
          const double fx = tu - ix, fy = tv - iy;
          want = TexRed(wrap(ix), wrap(iy)) * (1 - fx) * (1 - fy) + TexRed(wrap(ix + 1), wrap(iy)) * fx * (1 - fy) +
                 TexRed(wrap(ix), wrap(iy + 1)) * (1 - fx) * fy + TexRed(wrap(ix + 1), wrap(iy + 1)) * fx * fy;
        }
        EXPECT_EQ(c.at(x, y).r, std::lround(want))
            << "bilinear " << k.bilinear << " repeat " << k.repeat << " pixel " << x << "," << y;
      }
  }
}

TEST(RasterTest, ColourIsTextureTimesVertexColourTimesTint) {
  Canvas c(4, 4);
  DrawState st = Solid({200, 255, 128, 255});
  const std::uint8_t texel[] = {250, 100, 60, 255};
  st.texture = {texel, 1, 1, 4, false, false};
  const Color32 vc{128, 64, 255, 255};
  const Surface s = c.surface();
  DrawTriangle(s, st, V(0, 0, 0, 0, vc), V(4, 0, 1, 0, vc), V(4, 4, 1, 1, vc), 0, 4);
  DrawTriangle(s, st, V(4, 4, 1, 1, vc), V(0, 4, 0, 1, vc), V(0, 0, 0, 0, vc), 0, 4);
  // Vertex colour × tint first, then the texel; each product rounded.
  auto m = [](double a, double b) { return double(std::lround(a * b / 255)); };
  EXPECT_EQ(c.at(2, 2).r, m(250, m(128, 200)));
  EXPECT_EQ(c.at(2, 2).g, m(100, m(64, 255)));
  EXPECT_EQ(c.at(2, 2).b, m(60, m(255, 128)));
}

TEST(RasterTest, TexelsDrawnOneToOneBlendLikeAnyOtherPixel) {
  // An 8 × 8 picture at its size, at a whole-pixel offset and half off the surface's right edge
  // (that row part is read texel by texel), tinted and not.
  std::vector<std::uint8_t> tex;
  for (int i = 0; i < 64; ++i)
    tex.insert(tex.end(), {std::uint8_t(i * 37), std::uint8_t(255 - i * 3), std::uint8_t(i * 11), std::uint8_t(i * 4)});
  for (const Color32 tint : {Color32{255, 255, 255, 255}, Color32{200, 100, 50, 180}})
    for (const int left : {3, 10}) {
      for (const bool opaque : {true, false}) {
        Canvas c(14, 16);
        for (std::size_t i = 0; i < c.px.size(); ++i) c.px[i] = Color32{std::uint8_t(i * 7), std::uint8_t(i), 90, 255};
        const std::vector<Color32> before = c.px;
        DrawState st = Solid(tint);
        st.texture = {tex.data(), 8, 8, 4, true, false};
        Surface s = c.surface();
        s.opaque = opaque;
        const float x0 = float(left), y0 = 5;
        DrawTriangle(s, st, V(x0, y0, 0, 0), V(x0 + 8, y0, 1, 0), V(x0 + 8, y0 + 8, 1, 1), 0, 16);
        DrawTriangle(s, st, V(x0 + 8, y0 + 8, 1, 1), V(x0, y0 + 8, 0, 1), V(x0, y0, 0, 0), 0, 16);
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 14; ++x) {
            const std::size_t i = std::size_t(y) * 14 + std::size_t(x);
            Color32 want = before[i];
            if (x >= left && x < left + 8 && y >= 5 && y < 13) {
              const std::uint8_t* t = &tex[std::size_t(((y - 5) * 8 + (x - left)) * 4)];
              want = Blend({Mul255(t[0], tint.r), Mul255(t[1], tint.g), Mul255(t[2], tint.b), Mul255(t[3], tint.a)},
                           want);
            }
            ASSERT_EQ(c.px[i], want) << "opaque " << opaque << " left " << left << " pixel " << x << "," << y;
          }
      }
    }
}

TEST(RasterTest, PerspectiveDrawsDivideUvsByDepth) {
  // A strip whose right end is three times as far: the texture's middle moves left of the
  // screen's middle (affine drawing would put it in the middle).
  std::vector<std::uint8_t> tex;
  for (int i = 0; i < 16; ++i) tex.insert(tex.end(), {std::uint8_t(i * 16), 0, 0, 255});
  for (bool persp : {false, true}) {
    Canvas c(32, 2);
    DrawState st = Solid({255, 255, 255, 255});
    st.texture = {tex.data(), 16, 1, 4, false, false};
    st.perspective = persp;
    RasterVertex a = V(0, 0, 0, 0), b = V(32, 0, 1, 0), cc = V(32, 2, 1, 1), d = V(0, 2, 0, 1);
    a.w = d.w = 1;
    b.w = cc.w = 3;
    DrawTriangle(c.surface(), st, a, b, cc, 0, 2);
    DrawTriangle(c.surface(), st, cc, d, a, 0, 2);
    for (int x = 0; x < 32; ++x) {
      const double s = (x + 0.5) / 32;
      const double u = persp ? (s / 3) / ((1 - s) / 1 + s / 3) : s;
      const int want = std::min(15, int(std::floor(u * 16)));
      EXPECT_NEAR(c.at(x, 0).r / 16, want, 1) << "perspective " << persp << " x " << x;
    }
  }
}

TEST(RasterTest, DepthTestKeepsTheNearerWhicheverDrawsFirst) {
  for (bool nearFirst : {true, false}) {
    Canvas c(8, 8);
    c.depth.assign(64, 0xFFFFFFu);
    auto draw = [&](float z, Color32 col) {
      DrawState st = Solid(col);
      st.depthTest = st.depthWrite = true;
      RasterVertex a = V(0, 0), b = V(8, 0), cc = V(8, 8), d = V(0, 8);
      a.z = b.z = cc.z = d.z = z;
      DrawTriangle(c.surface(), st, a, b, cc, 0, 8);
      DrawTriangle(c.surface(), st, cc, d, a, 0, 8);
    };
    if (nearFirst) {
      draw(0.25f, {255, 0, 0, 255});
      draw(0.75f, {0, 255, 0, 255});
    } else {
      draw(0.75f, {0, 255, 0, 255});
      draw(0.25f, {255, 0, 0, 255});
    }
    EXPECT_EQ(c.at(4, 4), (Color32{255, 0, 0, 255}));
  }
}

TEST(RasterTest, DegenerateNonFiniteAndOffSurfaceTrianglesDrawNothing) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    RasterVertex a, b, c;
  };
  const Case cases[] = {
      {V(1, 1), V(5, 5), V(9, 9)},            // a line
      {V(3, 3), V(3, 3), V(3, 3)},            // a point
      {V(nan, 1), V(5, 1), V(5, 5)},          // not a number
      {V(0, 0), V(inf, 0), V(0, 5)},          // infinite
      {V(0, 0), V(3e30f, 0), V(0, 5)},        // beyond any screen
      {V(-50, -50), V(-20, -50), V(-20, -1)},  // wholly off the surface
      {V(20, 20), V(90, 20), V(90, 90)},
      {V(1, 1), V(1.001f, 1), V(1, 1.001f)},  // smaller than the vertex grid
  };
  for (const Case& k : cases) {
    Canvas c(10, 10);
    DrawTriangle(c.surface(), Solid({255, 255, 255, 255}), k.a, k.b, k.c, 0, 10);
    for (const Color32 p : c.px) ASSERT_EQ(p, (Color32{0, 0, 0, 255}));
  }
  // A texture of zero size is no texture to read.
  Canvas c(4, 4);
  DrawState st = Solid({255, 255, 255, 255});
  st.texture = {kTex, 0, 0, 4, false, false};
  DrawTriangle(c.surface(), st, V(0, 0), V(4, 0), V(4, 4), 0, 4);
  for (const Color32 p : c.px) ASSERT_EQ(p, (Color32{0, 0, 0, 255}));
}

TEST(RasterTest, TheBandCountDoesNotChangeAPixel) {
  DrawList list;
  list.Clear({0, 0, 97, 61}, {10, 20, 30, 255}, true, false);
  std::uint32_t seed = 7;
  auto rnd = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(seed >> 8) / float(1 << 24);
  };
  for (int i = 0; i < 200; ++i) {
    DrawState st = Solid({std::uint8_t(rnd(0, 255)), std::uint8_t(rnd(0, 255)), 200, std::uint8_t(rnd(1, 255))});
    st.texture = {kTex, 2, 2, 4, i % 2 == 0, i % 3 == 0};
    const RasterVertex v[3] = {V(rnd(-10, 107), rnd(-10, 71), rnd(-1, 2), rnd(-1, 2)),
                               V(rnd(-10, 107), rnd(-10, 71), rnd(-1, 2), rnd(-1, 2)),
                               V(rnd(-10, 107), rnd(-10, 71), rnd(-1, 2), rnd(-1, 2))};
    list.Triangles(st, v, 3);
  }
  std::vector<std::vector<Color32>> results;
  for (int bands : {1, 2, 7, 61}) {
    Canvas c(97, 61);
    list.Execute(c.surface(), bands);
    results.push_back(c.px);
  }
  for (std::size_t i = 1; i < results.size(); ++i) EXPECT_TRUE(results[i] == results[0]) << "split " << i;
}

}  // namespace

namespace {

// A draw list's pixels and the same triangles drawn one by one.
std::vector<Color32> ByTriangles(const std::vector<std::pair<DrawState, std::vector<RasterVertex>>>& draws, bool opaque,
                                 int w, int h) {
  Canvas c(w, h);
  for (std::size_t i = 0; i < c.px.size(); ++i) c.px[i] = Color32{std::uint8_t(i * 5), std::uint8_t(i * 3), 77, 255};
  Surface s = c.surface();
  s.opaque = opaque;
  for (const auto& [st, v] : draws)
    for (std::size_t k = 0; k + 2 < v.size(); k += 3) DrawTriangle(s, st, v[k], v[k + 1], v[k + 2], 0, h);
  return c.px;
}

}  // namespace

TEST(RasterTest, QuadsDrawnAsRectanglesGiveTheirTrianglesPixels) {
  // Random axis-aligned quads (fractional corners, every diagonal and winding, whole and
  // scaled texels, point and bilinear, clipped, off the edges) through a draw list, which
  // draws each pair as one rectangle, against the same triangles drawn alone.
  constexpr int kW = 53, kH = 41;
  std::vector<std::uint8_t> tex;
  for (int i = 0; i < 16 * 16; ++i)
    tex.insert(tex.end(), {std::uint8_t(i * 37), std::uint8_t(255 - i), std::uint8_t(i * 11), std::uint8_t(i * 29)});
  std::uint32_t seed = 11;
  auto rnd = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return int((seed >> 8) % std::uint32_t(n));
  };
  for (const bool opaque : {true, false}) {
    std::vector<std::pair<DrawState, std::vector<RasterVertex>>> draws;
    DrawList list;
    int merged = 0;
    for (int i = 0; i < 300; ++i) {
      DrawState st = Solid(i % 4 == 0 ? Color32{255, 255, 255, 255}
                                      : Color32{std::uint8_t(rnd(256)), 200, std::uint8_t(rnd(256)), std::uint8_t(rnd(256))});
      st.texture = {tex.data(), 16, 16, 4, rnd(2) == 0, rnd(3) == 0};
      if (i % 7 == 0) st.clip = {rnd(20), rnd(20), 20 + rnd(40), 20 + rnd(30)};
      // Corners on the vertex grid, whole pixels half the time (texels one to one when 16 wide).
      auto coord = [&](int range) { return rnd(2) ? float(rnd(range) - 8) : float(rnd(range * 256) - 8 * 256) / 256.0f; };
      const float x0 = coord(kW), y0 = coord(kH);
      const float x1 = x0 + (rnd(2) ? 16.0f : float(1 + rnd(30 * 256)) / 256.0f);
      const float y1 = y0 + (rnd(2) ? 16.0f : float(1 + rnd(30 * 256)) / 256.0f);
      const float u0 = rnd(2) ? 0.0f : float(rnd(64)) / 64.0f, u1 = u0 + (rnd(2) ? 1.0f : float(rnd(100)) / 50.0f);
      const RasterVertex a = V(x0, y0, u0, u0), b = V(x1, y0, u1, u0), c = V(x1, y1, u1, u1), d = V(x0, y1, u0, u1);
      std::vector<RasterVertex> v;
      switch (rnd(4)) {
        case 0: v = {a, b, c, c, d, a}; break;  // one diagonal
        case 1: v = {a, b, d, d, b, c}; break;  // the other
        case 2: v = {a, c, b, a, d, c}; break;  // the other winding
        default: v = {b, c, d, d, a, b}; break;
      }
      list.Triangles(st, v.data(), v.size());
      draws.emplace_back(st, v);
      Canvas probe(kW, kH);
      PreparedTriangle first, second;
      if (first.Prepare(probe.surface(), st, v[0], v[1], v[2]) && second.Prepare(probe.surface(), st, v[3], v[4], v[5]) &&
          first.MergeRectangle(second))
        ++merged;
    }
    EXPECT_GT(merged, 150);  // most quads take the rectangle path
    const std::vector<Color32> want = ByTriangles(draws, opaque, kW, kH);
    for (int bands : {1, 5}) {
      Canvas c(kW, kH);
      for (std::size_t i = 0; i < c.px.size(); ++i) c.px[i] = Color32{std::uint8_t(i * 5), std::uint8_t(i * 3), 77, 255};
      Surface s = c.surface();
      s.opaque = opaque;
      list.Execute(s, bands);
      ASSERT_TRUE(c.px == want) << "opaque " << opaque << " bands " << bands;
    }
  }
}
