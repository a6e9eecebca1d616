#pragma once
// DrawList: a frame's (or a camera's) drawing, recorded in order and then run over the surface
// in horizontal bands. Each band runs every command, touching only its own rows, so the bands
// can run on any number of threads and the pixels do not depend on how many there are.
// Recording is main thread only; Execute spreads the bands over the engine's job workers.

#include <cstdint>
#include <vector>

#include "engine/render/Raster.h"

namespace engine::render {

class DrawList {
 public:
  void Reset();
  bool empty() const { return commands_.empty(); }
  std::size_t triangleCount() const { return vertices_.size() / 3; }
  // Whether a recorded draw writes depth or stencil (else those planes stay as they are).
  bool WritesDepthOrStencil() const;
  // Whether a recorded command may change colour.
  bool WritesColour() const;

  // Fills `rect` with `color` (when `colour`), depth to far and stencil to 0 (when
  // `depthAndStencil`).
  void Clear(PixelRect rect, Color32 color, bool colour, bool depthAndStencil);
  // Triangles, three vertices each (a trailing partial triangle is dropped).
  void Triangles(const DrawState& state, const RasterVertex* vertices, std::size_t count);
  // Lowers stencil `level` to level − 1 within `rect`.
  void PopStencil(PixelRect rect, std::uint8_t level);

  // Runs every command over the surface, split into `bands` row bands (at least one). The
  // triangles are set up once, before the bands run.
  void Execute(const Surface& surface, int bands) const;
  // Runs the commands on the rows [rowBegin, rowEnd) only.
  void ExecuteRows(const Surface& surface, int rowBegin, int rowEnd) const;

 private:
  enum class Kind : std::uint8_t { kClear, kTriangles, kPopStencil };
  struct Command {
    Kind kind = Kind::kClear;
    bool colour = false, depthAndStencil = false;
    std::uint8_t level = 0;
    Color32 color;
    PixelRect rect;
    std::uint32_t state = 0;  // index into states_
    std::size_t first = 0, count = 0;  // vertices
  };
  // What a band runs: a command, or one set-up triangle (or rectangle) of a command, with
  // the rows it may touch.
  struct Step {
    std::uint32_t command = 0;
    std::uint32_t triangle = 0;  // into prepared_, for triangles
    int rowLo = 0, rowHi = 0;    // inclusive
  };
  void Prepare(const Surface& surface) const;
  void RunSteps(const Surface& surface, int rowBegin, int rowEnd) const;

  std::vector<Command> commands_;
  std::vector<DrawState> states_;
  std::vector<RasterVertex> vertices_;
  mutable std::vector<Step> steps_;  // made by Prepare for one Execute
  mutable std::vector<PreparedTriangle> prepared_;
};

// The number of bands a frame of `height` rows is split into (a few per worker thread; the
// pixels are the same for any count).
int DefaultBands(int height);

}  // namespace engine::render
