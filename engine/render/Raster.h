#pragma once
// The rasterizer: triangles into an RGBA surface, exactly the same bytes on every machine.
//
// - Coordinates are surface pixels with y up (row 0 at the bottom, as the screen buffer), a
//   pixel's centre at (x + 0.5, y + 0.5). Vertices snap to 1/256 pixel; a pixel belongs to a
//   triangle when its centre is inside, or on a left edge or a top edge (as seen on screen:
//   the edge above the triangle), so triangles sharing an edge never both draw a pixel and
//   never leave a gap.
// - UVs (0..1 across the texture, v up) are affine unless the draw asks for perspective
//   (camera geometry with its w). Sampling is point or bilinear, clamped or repeated by the
//   texture's settings.
// - Colour = texture × vertex colour × tint in 8 bits: mul(a, b) = round(a·b / 255), the
//   vertex colour and tint multiplied first, then the texel. Blending is straight-alpha
//   source-over (see Blend).
// - The float stages (vertex transforms, attribute set-up) are plain IEEE operations compiled
//   without contraction; everything per pixel is integer arithmetic.
// Safe to call from any thread for distinct rows of one surface.

#include <cstdint>

#include "engine/Math.h"

namespace engine::render {

// Integer pixel rectangle, [x0, x1) × [y0, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  static PixelRect Intersect(const PixelRect& a, const PixelRect& b);
};

// Where the pixels go: colour, and optional depth and stencil planes of the same size.
struct Surface {
  int width = 0;
  int height = 0;
  Color32* pixels = nullptr;
  std::uint32_t* depth = nullptr;   // camera meshes only; larger is farther
  std::uint8_t* stencil = nullptr;  // mask levels
  bool opaque = false;              // every pixel's alpha is 255 (the screen) and stays so
  PixelRect bounds() const { return {0, 0, width, height}; }
};

// A texture's pixels as the rasterizer reads them (rows bottom to top). No data: white.
struct TextureView {
  const std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int bytesPerPixel = 4;  // 4 RGBA, 3 RGB (alpha 255)
  bool bilinear = false;
  bool repeat = false;
};

struct RasterVertex {
  float x = 0, y = 0;  // surface pixels
  float z = 0;         // depth 0 (near) .. 1 (far), for depth-tested draws
  float w = 1;         // the camera-space distance, for perspective-correct draws
  float u = 0, v = 0;
  Color32 color{255, 255, 255, 255};
};

struct DrawState {
  TextureView texture;
  Color32 tint{255, 255, 255, 255};
  PixelRect clip;                 // intersected with the surface
  bool perspective = false;       // UVs divided by w per pixel
  bool depthTest = false;         // draw where z <= the stored depth
  bool depthWrite = false;
  std::uint8_t stencilRef = 0;    // 0: no test; else draw where stencil >= stencilRef
  int stencilWrite = -1;          // >= 0: where the drawn alpha is above 0, stencil = this
  bool colorWrite = true;
};

// 8-bit product with exact rounding: round(a·b / 255).
inline std::uint8_t Mul255(unsigned a, unsigned b) {
  const unsigned x = a * b + 128u;
  return static_cast<std::uint8_t>((x + (x >> 8)) >> 8);
}

// Straight-alpha source-over of `src` onto `dst`:
//   A = sa·255 + da·(255 − sa);  out.a = round(A / 255);
//   out.c = round((sc·sa·255 + dc·da·(255 − sa)) / A); a source of alpha 0 leaves dst as it is.
// On an opaque destination this is out.c = round((sc·sa + dc·(255 − sa)) / 255), out.a = 255.
Color32 Blend(Color32 src, Color32 dst);

// Draws one triangle, touching only rows [rowBegin, rowEnd) (a band). A degenerate,
// non-finite or off-surface triangle draws nothing.
void DrawTriangle(const Surface& surface, const DrawState& state, const RasterVertex& a, const RasterVertex& b,
                  const RasterVertex& c, int rowBegin, int rowEnd);

// A value linear over a triangle in pixel space, as fixed point: at pixel (x, y) it is
// base + (x − bx)·dx + (y − by)·dy.
struct Plane {
  std::int64_t base = 0, dx = 0, dy = 0;
  bool operator==(const Plane&) const = default;
};

// A triangle set up for one surface and state, independently of bands: DrawTriangle is
// Prepare then Draw. Draws split into bands set each triangle up once and draw every band
// from it, so every band steps the same planes.
struct PreparedTriangle {
  std::int64_t X[3], Y[3];  // snapped vertices, counter-clockwise
  struct Edge {
    std::int64_t dx, dy, ax, ay, bias;
  } e[3];
  bool rowEdge[3];          // false: a vertical edge, applied once to the span
  int rowLo, rowHi;         // rows that may hold pixels (inclusive), within the clip
  int spanLo, spanHi;       // columns, likewise
  int bx, by;               // the planes' base pixel
  Plane pu, pv, pq, pz, pc[4];
  Color32 flat;
  bool textured, persp, gouraud, needDepth, stencilTest, stencilWrite, simple, copyRows;
  // Two triangles that tile an axis-aligned rectangle with the same planes: every row of
  // [rowLo, rowHi] is the whole span [spanLo, spanHi], no edge to evaluate.
  bool rect = false;

  // False when the triangle draws nothing on this surface (degenerate, non-finite, outside
  // the clip).
  bool Prepare(const Surface& surface, const DrawState& state, const RasterVertex& a, const RasterVertex& b,
               const RasterVertex& c);
  // Makes this triangle and `other` one rectangle when they tile it and step the same
  // planes, so the rectangle's pixels are exactly the pair's; false (both unchanged) if not.
  bool MergeRectangle(const PreparedTriangle& other);
  void Draw(const Surface& surface, const DrawState& state, int rowBegin, int rowEnd) const;
};

// Lowers every stencil value of `level` inside `rect` to level − 1 (a mask's subtree is done).
void PopStencil(const Surface& surface, PixelRect rect, std::uint8_t level, int rowBegin, int rowEnd);

// Fills `rect` with a colour (and depth to far, stencil to 0 when present), rows of the band.
void Clear(const Surface& surface, PixelRect rect, Color32 color, bool colour, bool depthAndStencil, int rowBegin,
           int rowEnd);

}  // namespace engine::render
