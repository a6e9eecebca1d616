#include "effects/mesh_simplifier/CostCompution.h"

#include <limits>

#include "engine/Jobs.h"

namespace Tarnel {

float ComputeCostJob::ComputeEdgeCollapseCost(float bias, const ComputeCostJob& job, const StructVertex& u,
                                              const StructVertex& v) {
  const float L = RelativeEdgeLength(job.Settings, u.Position, v.Position);
  // The flat copies carry no normals or texture coordinates: the border term alone.
  if (Coincident(job.Settings, L)) return job.Settings.BorderCurvature;
  thread_local std::vector<engine::Vector3> sides;
  sides.clear();
  for (int f = 0; f < u.FaceCount; ++f) {
    const StructTriangle& t = job.Triangles[static_cast<std::size_t>(u.Faces[f])];
    if (HasVertex(t, v.ID)) sides.push_back(t.Normal);
  }
  return CostFromSides(
      job.Settings, L, u.IsBorder != 0, u.FaceCount,
      [&](int f) { return job.Triangles[static_cast<std::size_t>(u.Faces[f])].Normal; }, sides, bias);
}

void ComputeCostJob::Execute(int i) const {
  const auto at = static_cast<std::size_t>(i);
  const StructVertex& u = Vertices[at];
  if (u.NeighborCount == 0) {
    Result[at] = -0.01f;
    Collapse[at] = -1;
    return;
  }
  const float r = RelevanceAt(u.PositionWorld, Spheres, [](const StructRelevanceSphere& s) { return s.Transformation; });
  int best = -1;
  float bestCost = std::numeric_limits<float>::max();
  for (int n = 0; n < u.NeighborCount; ++n) {
    const StructVertex& v = Vertices[static_cast<std::size_t>(u.Neighbors[n])];
    const float c = ComputeEdgeCollapseCost(r, *this, u, v);
    if (best == -1 || c < bestCost) {
      best = v.ID;
      bestCost = c;
    }
  }
  Result[at] = bestCost;
  Collapse[at] = best;
}

void CostCompution::Compute(const std::vector<Vertex>& vertices, const std::vector<TriangleList>& triangleLists,
                            std::span<const RelevanceSphere> spheres, const CostSettings& settings,
                            std::span<float> costs, std::span<int> collapses) {
  // Triangles in Index order (lists in order), so a face entry indexes the copy directly.
  std::size_t triangleCount = 0;
  for (const TriangleList& l : triangleLists) triangleCount += l.ListTriangles.size();
  std::vector<int> triangleIndices;
  triangleIndices.reserve(triangleCount * 3);
  std::vector<StructTriangle> triangles;
  triangles.reserve(triangleCount);
  for (const TriangleList& l : triangleLists)
    for (const Triangle& t : l.ListTriangles) {
      triangleIndices.insert(triangleIndices.end(), t.Indices.begin(), t.Indices.end());
      triangles.push_back({nullptr, t.Normal, t.Index});
    }
  for (std::size_t t = 0; t < triangles.size(); ++t) triangles[t].Indices = &triangleIndices[t * 3];

  std::size_t links = 0, faces = 0;
  for (const Vertex& v : vertices) {
    links += v.ListNeighbors.size();
    faces += v.ListFaces.size();
  }
  std::vector<int> neighborIds, faceIds;
  neighborIds.reserve(links);
  faceIds.reserve(faces);
  std::vector<StructVertex> flat(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    StructVertex& s = flat[i];
    s.Position = v.Position;
    s.PositionWorld = v.PositionWorld;
    s.ID = v.ID;
    s.NeighborCount = static_cast<int>(v.ListNeighbors.size());
    s.FaceCount = static_cast<int>(v.ListFaces.size());
    s.IsBorder = v.IsBorder() ? 1 : 0;
    for (const Vertex* n : v.ListNeighbors) neighborIds.push_back(n->ID);
    for (const Triangle* f : v.ListFaces) faceIds.push_back(f->Index);
  }
  for (std::size_t i = 0, n = 0, f = 0; i < flat.size(); ++i) {
    flat[i].Neighbors = neighborIds.data() + n;
    flat[i].Faces = faceIds.data() + f;
    n += static_cast<std::size_t>(flat[i].NeighborCount);
    f += static_cast<std::size_t>(flat[i].FaceCount);
  }
  std::vector<StructRelevanceSphere> flatSpheres;
  flatSpheres.reserve(spheres.size());
  for (const RelevanceSphere& s : spheres) flatSpheres.push_back({s.Transformation(), s.Relevance});

  const ComputeCostJob job{flat, triangles, flatSpheres, costs, collapses, settings};
  engine::Jobs::ParallelFor(static_cast<int>(costs.size()), 1, [&job](int i) { job.Execute(i); });
}

}  // namespace Tarnel
