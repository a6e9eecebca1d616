#pragma once
// MeshBuilder: the vertices and triangles a graphic fills and each mesh effect then rewrites.
// A quad is four vertices with the triangles 0-1-2 and 2-3-0; the triangle stream is every
// triangle's three vertices in order (0, 1, 2, 2, 3, 0 for each quad).

#include <vector>

#include "engine/ui/UiVertex.h"

namespace engine {

class MeshBuilder {
 public:
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  int indexCount() const { return static_cast<int>(indices_.size()); }
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

  void Clear();
  void Reserve(int vertices, int indices);
  void AddVertex(const UiVertex& v) {
    quad_.valid = false;
    vertices_.push_back(v);
  }
  void AddVertex(Vector3 position, Color32 color, Vector2 uv) {
    quad_.valid = false;
    vertices_.push_back(UiVertex::At(position, color, uv));
  }
  // Indices outside the vertices added so far are refused (std::out_of_range).
  void AddTriangle(int a, int b, int c);
  // Four vertices in order and their two triangles 0-1-2, 2-3-0.
  void AddQuad(const UiVertex (&quad)[4]);
  // The rect as one such quad in one colour, corners BL, TL, TR, BR, each with the matching
  // corner of `uv` (other vertex fields as a new UiVertex has them).
  void AddRectQuad(const Rect& r, Color32 color, const Rect& uv);
  // Makes the contents that one quad alone, as Clear then AddRectQuad would. When they already
  // are such a quad, only the fields that differ are written: a graphic's recolour touches
  // four colours rather than its whole vertex set.
  void SetRectQuad(const Rect& r, Color32 color, const Rect& uv);
  // Out-of-range indices throw std::out_of_range.
  const UiVertex& GetVertex(int index) const;
  void SetVertex(int index, const UiVertex& v);

  // Every triangle's vertices, three per triangle.
  void GetTriangleStream(std::vector<UiVertex>& out) const;
  std::vector<UiVertex> triangleStream() const;
  // Appends a triangle stream: each three vertices one triangle (a trailing partial triangle
  // is dropped).
  void AddTriangleStream(const std::vector<UiVertex>& stream);
  // Replaces the contents with a triangle stream.
  void SetTriangleStream(const std::vector<UiVertex>& stream);
  // Appends a stream of quads, four vertices each (a trailing partial quad is dropped).
  void AddQuadStream(const std::vector<UiVertex>& quads);

 private:
  // What a lone rect quad was made from; any other change of the contents drops it.
  struct QuadKey {
    Rect rect, uv;
    Color32 color;
    bool valid = false;
  };
  void WriteRectQuad(UiVertex* q, const Rect& r, Color32 color, const Rect& uv);

  std::vector<UiVertex> vertices_;
  std::vector<int> indices_;
  QuadKey quad_;
};

}  // namespace engine
