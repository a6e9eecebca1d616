#include "engine/ui/MeshBuilder.h"

#include <stdexcept>

namespace engine {

void MeshBuilder::Clear() {
  vertices_.clear();
  indices_.clear();
}

void MeshBuilder::Reserve(int vertices, int indices) {
  if (vertices > 0) vertices_.reserve(static_cast<std::size_t>(vertices));
  if (indices > 0) indices_.reserve(static_cast<std::size_t>(indices));
}

void MeshBuilder::AddTriangle(int a, int b, int c) {
  const int n = vertexCount();
  if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n)
    throw std::out_of_range("MeshBuilder: triangle index outside the vertices");
  indices_.insert(indices_.end(), {a, b, c});
}

void MeshBuilder::AddQuad(const UiVertex (&quad)[4]) {
  const int base = vertexCount();
  vertices_.insert(vertices_.end(), quad, quad + 4);
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

const UiVertex& MeshBuilder::GetVertex(int index) const {
  if (index < 0 || index >= vertexCount()) throw std::out_of_range("MeshBuilder: vertex index out of range");
  return vertices_[static_cast<std::size_t>(index)];
}

void MeshBuilder::SetVertex(int index, const UiVertex& v) {
  if (index < 0 || index >= vertexCount()) throw std::out_of_range("MeshBuilder: vertex index out of range");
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
  const std::size_t whole = stream.size() - stream.size() % 3;
  int base = vertexCount();
  vertices_.insert(vertices_.end(), stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(whole));
  indices_.reserve(indices_.size() + whole);
  for (std::size_t i = 0; i < whole; ++i) indices_.push_back(base++);
}

void MeshBuilder::SetTriangleStream(const std::vector<UiVertex>& stream) {
  Clear();
  AddTriangleStream(stream);
}

void MeshBuilder::AddQuadStream(const std::vector<UiVertex>& quads) {
  const std::size_t whole = quads.size() - quads.size() % 4;
  vertices_.reserve(vertices_.size() + whole);
  indices_.reserve(indices_.size() + whole / 4 * 6);
  for (std::size_t i = 0; i < whole; i += 4) {
    const int base = vertexCount();
    vertices_.insert(vertices_.end(), quads.begin() + static_cast<std::ptrdiff_t>(i),
                     quads.begin() + static_cast<std::ptrdiff_t>(i + 4));
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
  }
}

}  // namespace engine
