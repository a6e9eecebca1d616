#pragma once
// The simplifier's working graph: one Vertex per mesh vertex, one Triangle per index triple,
// one TriangleList per sub-mesh. Invariants: each corner's ListFaces holds a live triangle at
// that corner's face slot (a triangle with a repeated corner holds two slots there); each
// triangle edge appears once in both endpoints' ListNeighbors. Main thread only.

#include <array>
#include <vector>

#include "engine/Math.h"

namespace Tarnel {

class Triangle;

class Vertex {
 public:
  Vertex(engine::Vector3 position, engine::Vector3 positionWorld, int id, engine::Vector2 uv, engine::Vector3 normal)
      : Position(position), PositionWorld(positionWorld), ID(id), UV(uv), Normal(normal) {}

  // 1 when this cost is greater, −1 when smaller, 0 when equal or either is not a number.
  int CompareTo(const Vertex& other) const {
    if (ObjDist > other.ObjDist) return 1;
    if (ObjDist < other.ObjDist) return -1;
    return 0;
  }

  // Leaves every neighbour's list; its own lists stay as they are.
  void Destructor();
  // Drops n from the neighbours when no triangle of this vertex has it as a corner.
  void RemoveIfNonNeighbor(Vertex* n);
  // Some neighbour is a corner of exactly one of this vertex's triangles.
  bool IsBorder() const;

  int HeapIndex = 0;
  engine::Vector3 Position;
  engine::Vector3 PositionWorld;
  int ID = 0;
  std::vector<Vertex*> ListNeighbors;
  std::vector<Triangle*> ListFaces;
  float ObjDist = 0;
  Vertex* CollapseVertex = nullptr;
  engine::Vector2 UV;
  engine::Vector3 Normal;
};

class Triangle {
 public:
  // Joins each corner's face list (and, with `compute`, links the corners as neighbours and
  // computes the normal).
  Triangle(int index, Vertex* v0, Vertex* v1, Vertex* v2, int i0, int i1, int i2, bool compute);

  // (p1 − p0) × (p2 − p1), unit length unless it is zero.
  void ComputeNormal();
  int IndexOf(const Vertex* v) const {
    for (int k = 0; k < 3; ++k)
      if (Vertices[static_cast<std::size_t>(k)] == v) return k;
    return -1;
  }
  bool HasVertex(const Vertex* v) const { return IndexOf(v) >= 0; }
  // Makes the first corner that is vold vnew, relinking neighbours; stays in vold's faces.
  void ReplaceVertex(Vertex* vold, Vertex* vnew);
  // Leaves every corner's face list (constant time each) and unlinks corners that no longer
  // share a triangle.
  void Destructor();

  std::array<Vertex*, 3> Vertices{};
  std::array<int, 3> Indices{};
  engine::Vector3 Normal;
  int Index = 0;
  std::array<int, 3> FaceSlots{};
};

// Some neighbour is a corner of exactly one of the faces (`has(face, neighbour)`).
template <class Faces, class Has>
bool BorderAmong(const std::vector<Vertex*>& neighbors, const Faces& faces, Has has) {
  for (const Vertex* n : neighbors) {
    int shared = 0;
    for (const auto& f : faces)
      if (has(f, n)) ++shared;
    if (shared == 1) return true;
  }
  return false;
}

struct TriangleList {
  std::vector<Triangle> ListTriangles;  // reserved up front: triangles never move
};

}  // namespace Tarnel
