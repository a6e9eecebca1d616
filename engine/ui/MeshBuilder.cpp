/*
 * Keeps a vertex list and an index list in step, plus a key recording what a lone rect quad was
 * built from. SetRectQuad relies on that key to decide which vertex fields it can leave alone, so
 * code that changes the contents any other way must clear its valid flag. Mesh effects take the
 * mesh out as a triangle stream and put it back through SetTriangleStream, after which no two
 * triangles share a vertex.
 */
#include "engine/ui/MeshBuilder.h"

#include <cstring>
#include <stdexcept>

namespace engine {

void MeshBuilder::Clear() {
  quad_.valid = false;
  vertices_.clear();
  indices_.clear();
}

void MeshBuilder::Reserve(int vertices, int indices) {
  if (vertices > 0) vertices_.reserve(static_cast<std::size_t>(vertices));
  if (indices > 0) indices_.reserve(static_cast<std::size_t>(indices));
}

void MeshBuilder::AddTriangle(int a, int b, int c) {
  const int n = vertexCount();
  // The check is against the vertices present now, so add vertices before the triangles that use
  // them. A refused triangle leaves the mesh and the quad key unchanged.
  if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n)
    throw std::out_of_range("MeshBuilder: triangle index outside the vertices");
  quad_.valid = false;
  indices_.insert(indices_.end(), {a, b, c});
}

namespace {
void AddQuadIndices(std::vector<int>& indices, int base) {
  const std::size_t at = indices.size();
  indices.resize(at + 6);
  int* i = indices.data() + at;
  // With base 4 the six indices are 4, 5, 6, 6, 7, 4.
  i[0] = base;
  i[1] = base + 1;
  i[2] = base + 2;
  i[3] = base + 2;
  i[4] = base + 3;
  i[5] = base;
}
}  // namespace

void MeshBuilder::AddQuad(const UiVertex (&quad)[4]) {
  const int base = vertexCount();
  quad_.valid = false;
  vertices_.insert(vertices_.end(), quad, quad + 4);
  AddQuadIndices(indices_, base);
}

void MeshBuilder::WriteRectQuad(UiVertex* q, const Rect& r, Color32 color, const Rect& uv) {
  const float x[4] = {r.xMin(), r.xMin(), r.xMax(), r.xMax()}, y[4] = {r.yMin(), r.yMax(), r.yMax(), r.yMin()};
  const float u[4] = {uv.xMin(), uv.xMin(), uv.xMax(), uv.xMax()}, v[4] = {uv.yMin(), uv.yMax(), uv.yMax(), uv.yMin()};
  for (int k = 0; k < 4; ++k) {
    q[k].position = {x[k], y[k], 0};
    q[k].color = color;
    q[k].uv0 = {u[k], v[k], 0, 0};
  }
}

void MeshBuilder::AddRectQuad(const Rect& r, Color32 color, const Rect& uv) {
  const int base = vertexCount();
  // Written in place: the graphics' usual mesh, rebuilt whenever one changes.
  vertices_.resize(vertices_.size() + 4);
  // The pointer is taken after the resize, because growth can move the storage; `base` is an
  // offset and stays good.
  WriteRectQuad(vertices_.data() + base, r, color, uv);
  AddQuadIndices(indices_, base);
  quad_.rect = r;
  quad_.uv = uv;
  quad_.color = color;
  // The key holds only while this quad is the whole mesh. A second quad has base 4, so the key
  // becomes invalid and the next SetRectQuad rebuilds from empty.
  quad_.valid = base == 0 && indices_.size() == 6;
}

namespace {
// Bit for bit: -0 and 0 are different positions to write.
bool Same(const Rect& a, const Rect& b) { return std::memcmp(&a, &b, sizeof(Rect)) == 0; }
}  // namespace

void MeshBuilder::SetRectQuad(const Rect& r, Color32 color, const Rect& uv) {
  if (!quad_.valid) {
    Clear();
    AddRectQuad(r, color, uv);
    return;
  }
  UiVertex* q = vertices_.data();
  // A changed rect or uv rewrites all four vertices, colour included; a changed colour alone takes
  // the branch below, and equal arguments leave the vertices untouched.
  if (!Same(r, quad_.rect) || !Same(uv, quad_.uv)) {
    WriteRectQuad(q, r, color, uv);
    quad_.rect = r;
    quad_.uv = uv;
  } else if (color != quad_.color) {
    for (int k = 0; k < 4; ++k) q[k].color = color;
  }
  quad_.color = color;
}

const UiVertex& MeshBuilder::GetVertex(int index) const {
  if (index < 0 || index >= vertexCount()) throw std::out_of_range("MeshBuilder: vertex index out of range");
  return vertices_[static_cast<std::size_t>(index)];
}

void MeshBuilder::SetVertex(int index, const UiVertex& v) {
  if (index < 0 || index >= vertexCount()) throw std::out_of_range("MeshBuilder: vertex index out of range");
  quad_.valid = false;
  vertices_[static_cast<std::size_t>(index)] = v;
}

void MeshBuilder::GetTriangleStream(std::vector<UiVertex>& out) const {
  out.clear();
  out.reserve(indices_.size());
  for (int i : indices_) out.push_back(vertices_[static_cast<std::size_t>(i)]);
}

std::vector<UiVertex> MeshBuilder::triangleStream() const {
  std::vector<UiVertex> out;
  GetTriangleStream(out);
  return out;
}

void MeshBuilder::AddTriangleStream(const std::vector<UiVertex>& stream) {
  // Rounds down to whole triangles: 8 vertices give 8 - 8 % 3 = 6.
  const std::size_t whole = stream.size() - stream.size() % 3;
  int base = vertexCount();
  quad_.valid = false;
  vertices_.insert(vertices_.end(), stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(whole));
  indices_.reserve(indices_.size() + whole);
  // Each stream vertex gets its own index, so a quad that went out through GetTriangleStream comes
  // back with six vertices, not four.
  for (std::size_t i = 0; i < whole; ++i) indices_.push_back(base++);
}

void MeshBuilder::SetTriangleStream(const std::vector<UiVertex>& stream) {
  Clear();
  AddTriangleStream(stream);
}

void MeshBuilder::AddQuadStream(const std::vector<UiVertex>& quads) {
  const std::size_t whole = quads.size() - quads.size() % 4;
  quad_.valid = false;
  vertices_.reserve(vertices_.size() + whole);
  // Eight vertices are two quads, hence 8 / 4 * 6 = 12 indices.
  indices_.reserve(indices_.size() + whole / 4 * 6);
  for (std::size_t i = 0; i < whole; i += 4) {
    const int base = vertexCount();
    vertices_.insert(vertices_.end(), quads.begin() + static_cast<std::ptrdiff_t>(i),
                     quads.begin() + static_cast<std::ptrdiff_t>(i + 4));
    AddQuadIndices(indices_, base);
  }
}

}  // namespace engine
