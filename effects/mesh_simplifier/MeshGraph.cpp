/*
 * Keeps the links between vertices and triangles consistent while the mesh is being reduced.
 * Constructing a Triangle enters it in its corners' face lists, ReplaceVertex moves one corner to
 * another vertex, and the Destructor methods take an element out of the lists that others hold.
 * These are ordinary methods that free no memory and must be called explicitly.
 */
#include "effects/mesh_simplifier/MeshGraph.h"

#include <algorithm>
#include <cmath>

namespace Tarnel {

namespace {

// Keeps the order of the remaining entries; an absent item changes nothing.
template <class T>
void RemoveFirst(std::vector<T*>& list, const T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

template <class T>
void AddUnique(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

void Vertex::Destructor() {
  // No vertex is its own neighbour, so the list walked here is not the one being shortened.
  const std::size_t count = ListNeighbors.size();
  for (std::size_t i = 0; i < count; ++i) RemoveFirst(ListNeighbors[i]->ListNeighbors, this);
}

void Vertex::RemoveIfNonNeighbor(Vertex* n) {
  if (std::find(ListNeighbors.begin(), ListNeighbors.end(), n) == ListNeighbors.end()) return;
  // One remaining triangle with both vertices is enough to keep the link.
  for (const Triangle* f : ListFaces)
    if (f->HasVertex(n)) return;
  RemoveFirst(ListNeighbors, n);
}

bool Vertex::IsBorder() const {
  return BorderAmong(ListNeighbors, ListFaces, [](const Triangle* f, const Vertex* n) { return f->HasVertex(n); });
}

Triangle::Triangle(int index, Vertex* v0, Vertex* v1, Vertex* v2, int i0, int i1, int i2, bool compute)
    : Vertices{v0, v1, v2}, Indices{i0, i1, i2}, Index(index) {
  if (compute) ComputeNormal();
  for (std::size_t k = 0; k < 3; ++k) {
    Vertex* v = Vertices[k];
    // Taken before the push, so it is the index the new entry will get. A repeated corner records
    // two different slots.
    FaceSlots[k] = static_cast<int>(v->ListFaces.size());
    v->ListFaces.push_back(this);
    if (!compute) continue;
    // A repeated corner is no neighbour of itself.
    for (std::size_t j = 0; j < 3; ++j)
      if (j != k && Vertices[j] != v) AddUnique(v->ListNeighbors, Vertices[j]);
  }
}

void Triangle::ComputeNormal() {
  const engine::Vector3 p0 = Vertices[0]->Position, p1 = Vertices[1]->Position, p2 = Vertices[2]->Position;
  Normal = engine::Vector3::Cross(p1 - p0, p2 - p1);
  const float len = Normal.magnitude();
  // A triangle without area keeps a zero normal instead of dividing by zero. For (0,0,0), (1,0,0),
  // (0,1,0) the result is (0,0,1).
  if (len != 0) Normal = Normal / len;
}

void Triangle::ReplaceVertex(Vertex* vold, Vertex* vnew) {
  const int found = IndexOf(vold);
  if (found < 0) return;
  const auto k = static_cast<std::size_t>(found);
  Vertices[k] = vnew;
  for (std::size_t j = 0; j < 3; ++j) {
    if (j == k) continue;
    Vertex* w = Vertices[j];
    RemoveFirst(w->ListNeighbors, vold);
    if (w == vnew) continue;  // no vertex becomes its own neighbour
    AddUnique(w->ListNeighbors, vnew);
    AddUnique(vnew->ListNeighbors, w);
  }
  // The slot now refers to vnew's list. vold still lists the triangle, but its place there is no
  // longer recorded.
  FaceSlots[k] = static_cast<int>(vnew->ListFaces.size());
  vnew->ListFaces.push_back(this);
  ComputeNormal();
}

void Triangle::Destructor() {
  for (std::size_t k = 0; k < 3; ++k) {
    Vertex* v = Vertices[k];
    if (!v || v->ListFaces.empty()) continue;
    // The last entry fills the gap, so nothing else shifts: removing slot 1 of 4 moves the face at
    // slot 3 to slot 1. The order of the list therefore changes.
    auto& faces = v->ListFaces;
    const int slot = FaceSlots[k];
    const int last = static_cast<int>(faces.size()) - 1;
    Triangle* moved = faces[static_cast<std::size_t>(last)];
    faces[static_cast<std::size_t>(slot)] = moved;
    // The corner of the moved triangle whose slot held the last position: with a repeated
    // corner, the moved triangle holds two slots in this list and only that one moves.
    for (std::size_t j = 0; j < 3; ++j)
      if (moved->Vertices[j] == v && moved->FaceSlots[j] == last) {
        moved->FaceSlots[j] = slot;
        break;
      }
    faces.pop_back();
  }
  // Runs only after all three corners have dropped this triangle; earlier, RemoveIfNonNeighbor
  // would still find it and keep the link.
  for (std::size_t k = 0; k < 3; ++k) {
    Vertex* a = Vertices[k];
    Vertex* b = Vertices[(k + 1) % 3];
    if (!a || !b) continue;
    a->RemoveIfNonNeighbor(b);
    b->RemoveIfNonNeighbor(a);
  }
}

}  // namespace Tarnel
