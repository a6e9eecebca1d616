/*
 * Records clears, triangles and stencil pops, then replays them on a surface in recorded order,
 * optionally split into bands of rows. Prepare turns the commands into steps with row ranges, and
 * RunSteps draws those that touch its rows. The bands only read the prepared lists, so Prepare has
 * to finish before they start. Though const, the execute methods rewrite these lists, so two of
 * them must not run on one DrawList at once.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/Jobs.h"

namespace engine::render {

namespace {

// Textures are compared by pixel address and layout, not by content. A new DrawState field that
// affects drawing must be added here, or a draw that differs only in it takes over the previous
// draw's state.
bool SameState(const DrawState& a, const DrawState& b) {
  const TextureView &ta = a.texture, &tb = b.texture;
  return ta.data == tb.data && ta.width == tb.width && ta.height == tb.height && ta.bytesPerPixel == tb.bytesPerPixel &&
         ta.bilinear == tb.bilinear && ta.repeat == tb.repeat && a.tint == b.tint && a.clip.x0 == b.clip.x0 &&
         a.clip.y0 == b.clip.y0 && a.clip.x1 == b.clip.x1 && a.clip.y1 == b.clip.y1 && a.perspective == b.perspective &&
         a.depthTest == b.depthTest && a.depthWrite == b.depthWrite && a.stencilRef == b.stencilRef &&
         a.stencilWrite == b.stencilWrite && a.colorWrite == b.colorWrite;
}

}  // namespace

// The prepared steps stay behind, but Prepare clears them before they are used again.
void DrawList::Reset() {
  commands_.clear();
  states_.clear();
  vertices_.clear();
}

// Looks at the triangle states alone; recorded clears and stencil pops do not count.
bool DrawList::WritesDepthOrStencil() const {
  for (const DrawState& s : states_)
    if (s.depthWrite || s.stencilWrite >= 0) return true;
  return false;
}

bool DrawList::WritesColour() const {
  for (const Command& c : commands_) {
    if (c.kind == Kind::kClear && c.colour) return true;
    if (c.kind == Kind::kTriangles && states_[c.state].colorWrite) return true;
  }
  return false;
}

void DrawList::Clear(PixelRect rect, Color32 color, bool colour, bool depthAndStencil) {
  Command c;
  c.kind = Kind::kClear;
  c.rect = rect;
  c.color = color;
  c.colour = colour;
  c.depthAndStencil = depthAndStencil;
  commands_.push_back(c);
}

void DrawList::Triangles(const DrawState& state, const RasterVertex* vertices, std::size_t count) {
  // Drops an incomplete last triangle: 7 vertices become 6, and 2 become none, which records
  // nothing.
  count -= count % 3;
  if (count == 0) return;
  // Consecutive draws in one state share it (text runs, the quads of one atlas).
  const bool same = !commands_.empty() && commands_.back().kind == Kind::kTriangles && !states_.empty() &&
                    SameState(states_.back(), state);
  // A command covers one unbroken run of vertices, so it can grow only while its run ends where
  // the new vertices will go. A clear or pop in between starts a new command, which keeps the
  // drawing order.
  if (same && commands_.back().first + commands_.back().count == vertices_.size()) {
    commands_.back().count += count;
  } else {
    if (!same) states_.push_back(state);
    Command c;
    c.kind = Kind::kTriangles;
    c.state = std::uint32_t(states_.size() - 1);
    c.first = vertices_.size();
    c.count = count;
    commands_.push_back(c);
  }
  vertices_.insert(vertices_.end(), vertices, vertices + count);
}

void DrawList::PopStencil(PixelRect rect, std::uint8_t level) {
  Command c;
  c.kind = Kind::kPopStencil;
  c.rect = rect;
  c.level = level;
  commands_.push_back(c);
}

void DrawList::Prepare(const Surface& surface) const {
  steps_.clear();
  prepared_.clear();
  for (std::size_t ci = 0; ci < commands_.size(); ++ci) {
    const Command& c = commands_[ci];
    if (c.kind != Kind::kTriangles) {
      const PixelRect r = PixelRect::Intersect(surface.bounds(), c.rect);
      // `rowHi` is the last row touched, hence the - 1 from the exclusive y1.
      if (!r.empty()) steps_.push_back({std::uint32_t(ci), 0, r.y0, r.y1 - 1});
      continue;
    }
    const DrawState& st = states_[c.state];
    for (std::size_t i = c.first; i < c.first + c.count; i += 3) {
      PreparedTriangle t;
      if (!t.Prepare(surface, st, vertices_[i], vertices_[i + 1], vertices_[i + 2])) continue;
      // Two triangles in a row that tile a rectangle (a quad) draw as one.
      if (!steps_.empty() && steps_.back().command == ci && prepared_[steps_.back().triangle].MergeRectangle(t)) {
        // The merged rectangle may span more rows than its first triangle, and a stale range would
        // make some bands skip it.
        const PreparedTriangle& r = prepared_[steps_.back().triangle];
        steps_.back().rowLo = r.rowLo;
        steps_.back().rowHi = r.rowHi;
        continue;
      }
      steps_.push_back({std::uint32_t(ci), std::uint32_t(prepared_.size()), t.rowLo, t.rowHi});
      prepared_.push_back(t);
    }
  }
}

void DrawList::RunSteps(const Surface& surface, int rowBegin, int rowEnd) const {
  for (const Step& s : steps_) {
    // `rowHi` is inclusive and `rowEnd` exclusive. For rows 10 to 20, a step ending at row 9 or
    // starting at row 20 is skipped.
    if (s.rowHi < rowBegin || s.rowLo >= rowEnd) continue;
    const Command& c = commands_[s.command];
    switch (c.kind) {
      case Kind::kClear: render::Clear(surface, c.rect, c.color, c.colour, c.depthAndStencil, rowBegin, rowEnd); break;
      case Kind::kPopStencil: render::PopStencil(surface, c.rect, c.level, rowBegin, rowEnd); break;
      case Kind::kTriangles: prepared_[s.triangle].Draw(surface, states_[c.state], rowBegin, rowEnd); break;
    }
  }
}

void DrawList::ExecuteRows(const Surface& surface, int rowBegin, int rowEnd) const {
  Prepare(surface);
  RunSteps(surface, rowBegin, rowEnd);
}

void DrawList::Execute(const Surface& surface, int bands) const {
  if (surface.height <= 0 || commands_.empty()) return;
  bands = std::clamp(bands, 1, surface.height);
  Prepare(surface);
  const auto band = [&](int b) {
    // Each band ends where the next begins, so every row is drawn in exactly one band: height 10
    // in 3 bands splits at 0, 3, 6 and 10. The 64-bit product cannot overflow.
    const int y0 = int(std::int64_t(surface.height) * b / bands);
    const int y1 = int(std::int64_t(surface.height) * (b + 1) / bands);
    RunSteps(surface, y0, y1);
  };
  if (bands == 1) {
    band(0);
    return;
  }
  Jobs::ParallelFor(bands, 1, band);
}

int DefaultBands(int height) {
  // A few bands per thread, so a band full of text does not hold the others up.
  const int threads = Jobs::WorkerCount();
  // Aims at 8 rows or more per band. Eight workers and height 1080 give min(24, 135) = 24 bands;
  // height 6 gives 0, raised to 1.
  return std::clamp(std::min(threads * 3, height / 8), 1, 96);
}

}  // namespace engine::render
