/*
 * Finds, for each vertex of the graph, the cheapest neighbour to collapse onto and what that
 * costs. Compute first copies the triangles and counts links per chunk, then turns the counts into
 * offsets and lets workers write the flat vertices with their link lists, and last runs one
 * ComputeCostJob index per vertex. The passes must run in that order, since each reads what the
 * one before it wrote. Workers share no locks: each chunk or index writes its own range of the
 * output.
 */
#include "effects/mesh_simplifier/CostCompution.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

#include "engine/Jobs.h"

namespace Tarnel {

namespace {

// Job memory the workers construct in place (the records need no destruction).
template <class T>
struct Unset {
  // The destructor releases the memory without destroying elements, which is right only for types
  // whose destructor does nothing.
  static_assert(std::is_trivially_destructible_v<T>);
  explicit Unset(std::size_t count) : p(std::allocator<T>().allocate(count)), n(count) {}
  ~Unset() { std::allocator<T>().deallocate(p, n); }
  Unset(const Unset&) = delete;
  Unset& operator=(const Unset&) = delete;
  T* p;
  std::size_t n;
};

}  // namespace

float ComputeCostJob::ComputeEdgeCollapseCost(float bias, const ComputeCostJob& job, const StructVertex& u,
                                              const StructVertex& v) {
  const float L = RelativeEdgeLength(job.Settings, u.Position, v.Position);
  // The flat copies carry no normals or texture coordinates: the border term alone.
  if (Coincident(job.Settings, L)) return job.Settings.BorderCurvature;
  // One buffer per worker thread, kept between calls so that its capacity is reused. It still
  // holds the previous edge's normals, hence the clear.
  thread_local std::vector<engine::Vector3> sides;
  sides.clear();
  for (int f = 0; f < u.FaceCount; ++f) {
    const StructTriangle& t = job.Triangles[static_cast<std::size_t>(u.Faces[f])];
    // Every face in this loop already has u as a corner, so having v too makes it a side of the
    // edge. The test compares v.ID with mesh indices, so both must use the same numbering.
    if (HasVertex(t, v.ID)) sides.push_back(t.Normal);
  }
  return CostFromSides(
      job.Settings, L, u.IsBorder != 0, u.FaceCount,
      [&](int f) { return job.Triangles[static_cast<std::size_t>(u.Faces[f])].Normal; }, sides, bias);
}

void ComputeCostJob::Execute(int i) const {
  const auto at = static_cast<std::size_t>(i);
  const StructVertex& u = Vertices[at];
  // Without neighbours there is nothing to collapse onto: the cost is a fixed negative value and
  // -1 stands for no target.
  if (u.NeighborCount == 0) {
    Result[at] = -0.01f;
    Collapse[at] = -1;
    return;
  }
  // The relevance depends on u's world position and not on the neighbour, so it is worked out once
  // per vertex.
  const float r = RelevanceAt(u.PositionWorld, Spheres, [](const StructRelevanceSphere& s) { return s.Transformation; });
  int best = -1;
  float bestCost = std::numeric_limits<float>::max();
  for (int n = 0; n < u.NeighborCount; ++n) {
    // A neighbour's ID is used as its position in Vertices, so IDs must equal list positions.
    const StructVertex& v = Vertices[static_cast<std::size_t>(u.Neighbors[n])];
    const float c = ComputeEdgeCollapseCost(r, *this, u, v);
    // The first neighbour is taken whatever its cost. After that only a strictly lower one wins,
    // so with costs 0.5, 0.2, 0.2 the second neighbour is chosen.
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
  // The copies are made by the workers too, in chunks of neighbouring vertices and
  // triangles: the border flags alone cost as much as the costing. The graph is only read,
  // and nothing else runs while the caller waits.
  constexpr std::size_t kChunk = 512;
  const std::size_t vertexCount = vertices.size();
  // Running starts of the lists: sizes 4, 0 and 3 give 0, 4, 4, 7, and the last entry is the
  // triangle count.
  std::vector<std::size_t> listStart(triangleLists.size() + 1, 0);
  for (std::size_t l = 0; l < triangleLists.size(); ++l)
    listStart[l + 1] = listStart[l] + triangleLists[l].ListTriangles.size();
  const std::size_t triangleCount = listStart.back();
  // Rounded up so that a partial chunk counts: 1000 vertices make 2 chunks, 0 make none.
  const std::size_t vertexChunks = (vertexCount + kChunk - 1) / kChunk;
  const std::size_t triangleChunks = (triangleCount + kChunk - 1) / kChunk;

  // Triangles in Index order (lists in order), so a face entry indexes the copy directly.
  // Left unset until the workers fill them: no serial clearing pass.
  const Unset<int> triangleIndices(triangleCount * 3);
  const Unset<StructTriangle> triangles(triangleCount);
  struct alignas(64) ChunkLinks {  // one cache line per chunk: written by one worker
    std::size_t neighbors = 0, faces = 0;
  };
  std::vector<ChunkLinks> chunkLinks(vertexChunks + 1);
  // Tasks below vertexChunks count links; the rest copy triangles.
  engine::Jobs::ParallelFor(static_cast<int>(vertexChunks + triangleChunks), 1, [&](int task) {
    const auto c = static_cast<std::size_t>(task);
    if (c < vertexChunks) {
      ChunkLinks sum;
      for (std::size_t i = c * kChunk, end = std::min(vertexCount, i + kChunk); i < end; ++i) {
        sum.neighbors += vertices[i].ListNeighbors.size();
        sum.faces += vertices[i].ListFaces.size();
      }
      chunkLinks[c] = sum;
      return;
    }
    const std::size_t first = (c - vertexChunks) * kChunk, end = std::min(triangleCount, first + kChunk);
    // The last list starting at or before `first`. With starts 0, 4, 4, 7 and first = 4 this is
    // list 2, past the empty list 1.
    std::size_t l = static_cast<std::size_t>(std::upper_bound(listStart.begin(), listStart.end(), first) - listStart.begin()) - 1;
    for (std::size_t t = first; t < end; ++t) {
      while (t >= listStart[l + 1]) ++l;
      const Triangle& tri = triangleLists[l].ListTriangles[t - listStart[l]];
      int* indices = triangleIndices.p + t * 3;
      std::copy(tri.Indices.begin(), tri.Indices.end(), indices);
      ::new (static_cast<void*>(triangles.p + t)) StructTriangle{indices, tri.Normal, tri.Index};
    }
  });
  // Chunk sums to chunk offsets.
  ChunkLinks total;
  // Each entry becomes the sum of those before it: counts 5, 3, 0 become 0, 5, 8. `total` ends as
  // the size of the whole array.
  for (ChunkLinks& c : chunkLinks) {
    const ChunkLinks here = c;
    c = total;
    total.neighbors += here.neighbors;
    total.faces += here.faces;
  }
  const Unset<int> neighborIds(total.neighbors), faceIds(total.faces);
  const Unset<StructVertex> flat(vertexCount);
  engine::Jobs::ParallelFor(static_cast<int>(vertexChunks), 1, [&](int task) {
    const auto c = static_cast<std::size_t>(task);
    int* n = neighborIds.p + chunkLinks[c].neighbors;
    int* f = faceIds.p + chunkLinks[c].faces;
    for (std::size_t i = c * kChunk, end = std::min(vertexCount, i + kChunk); i < end; ++i) {
      const Vertex& v = vertices[i];
      ::new (static_cast<void*>(flat.p + i))
          StructVertex{v.Position, v.PositionWorld,     v.ID, n, static_cast<int>(v.ListNeighbors.size()),
                       f,          static_cast<int>(v.ListFaces.size()), v.IsBorder() ? 1 : 0};
      // The record above has already taken n and f as the start of this vertex's lists, so they
      // may advance only now.
      for (const Vertex* w : v.ListNeighbors) *n++ = w->ID;
      for (const Triangle* t : v.ListFaces) *f++ = t->Index;
    }
  });
  std::vector<StructRelevanceSphere> flatSpheres;
  flatSpheres.reserve(spheres.size());
  for (const RelevanceSphere& s : spheres) flatSpheres.push_back({s.Transformation(), s.Relevance});

  // The job holds views of the local arrays, which stay alive because ParallelFor returns only
  // when the work is done.
  const ComputeCostJob job{{flat.p, vertexCount}, {triangles.p, triangleCount}, flatSpheres, costs, collapses, settings};
  // The index runs over costs but also reads the vertices, so costs must not be longer than the
  // vertex list.
  engine::Jobs::ParallelFor(static_cast<int>(costs.size()), 1, [&job](int i) { job.Execute(i); });
}

}  // namespace Tarnel
