#pragma once
// Simplifier: the collapse record of one node's source mesh and its replay. The build
// (`ProgressiveMesh`) removes vertices one at a time, the cheapest first, each onto its
// collapse target, and records the order (`_vertexPermutation`: rank per vertex, n − 1 for the
// first removed) and the targets (`_vertexMapping`); the output (`ComputeMeshWithVertexCount`)
// replays the record for any vertex count without searching. The record and its settings are
// reflected fields, so they travel with node templates. Main thread only; the build's first
// costing and world positions run on engine::Jobs.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "effects/mesh_simplifier/CollapseCost.h"
#include "effects/mesh_simplifier/Heap.h"
#include "effects/mesh_simplifier/MeshGraph.h"
#include "effects/mesh_simplifier/RelevanceSphere.h"
#include "engine/Behaviour.h"
#include "engine/Enumerator.h"
#include "engine/Mesh.h"

namespace engine {
class Node;
}

namespace Tarnel {

class Simplifier : public engine::Behaviour {
 public:
  // The progress callback scripts may pass: (title, message, fraction). Never called: the
  // build reports no progress.
  using ProgressDelegate = std::function<void(std::string, std::string, float)>;

  static constexpr float MAX_VERTEX_COLLAPSE_COST = 10000000.0f;

  // Settings (persisted).
  bool UseEdgeLength = true;
  bool UseCurvature = true;
  float BorderCurvature = 2;

  // The build as a two-step routine: the first MoveNext does the whole build and answers
  // true, the second answers false. A source mesh with attribute arrays of another length
  // than its vertices, or indices out of range, fails the first step (std::invalid_argument)
  // before the record changes.
  std::shared_ptr<engine::Enumerator> ProgressiveMesh(engine::Node* node, std::shared_ptr<engine::Mesh> sourceMesh,
                                                      std::vector<RelevanceSphere> spheres, std::string displayName,
                                                      ProgressDelegate progress = {});
  // Fills `mesh` with the source reduced to at most `vertexCount` vertices (the whole source,
  // named after the node, from the source's count on). Nothing happens below 3, before a
  // build, or with a record that fails its check (logged once per record). A full copy
  // without a node throws std::invalid_argument.
  void ComputeMeshWithVertexCount(engine::Node* node, engine::Mesh& mesh, int vertexCount);

  int GetOriginalMeshUniqueVertexCount() const { return _originalMeshVertexCount; }
  int GetOriginalMeshTriangleCount() const;

  // The record (persisted). Setting any part of it makes the next output check it again.
  int originalMeshVertexCount() const { return _originalMeshVertexCount; }
  void SetOriginalMeshVertexCount(int n);
  float originalMeshSize() const { return _originalMeshSize; }
  void SetOriginalMeshSize(float s) { _originalMeshSize = s; }
  const std::vector<int>& vertexPermutation() const { return _vertexPermutation; }
  void SetVertexPermutation(std::vector<int> v);
  const std::vector<int>& vertexMapping() const { return _vertexMapping; }
  void SetVertexMapping(std::vector<int> v);
  const std::shared_ptr<engine::Mesh>& meshOriginal() const { return _meshOriginal; }
  void SetMeshOriginal(std::shared_ptr<engine::Mesh> m);

  // Empty when the record is fit to replay, else why not.
  std::string CheckRecord() const;

  static void DeclareFields();

  // ---- build internals (public for tests) ----
  std::vector<Vertex> _listVertices;
  std::vector<TriangleList> _listTriangles;
  Heap<Vertex> _heap = Heap<Vertex>::CreateMinHeap();
  std::vector<RelevanceSphere> _buildSpheres;

  CostSettings Settings() const;
  float ComputeEdgeCollapseCost(Vertex& u, Vertex& v, float relevanceBias);
  void ComputeEdgeCostAtVertex(Vertex& v, std::span<const RelevanceSphere> spheres);
  void AddVertices(std::span<const engine::Vector3> vertices, std::span<const engine::Vector3> worldVertices,
                   const engine::Mesh& mesh);
  int AddFaceListSubMesh(int subMesh, std::span<const int> indices, int trianglesSoFar);
  void Collapse(Vertex* u, Vertex* v);
  void ConsolidateMesh(engine::Mesh& mesh, int k);
  // Runs the whole build (the routine's first step).
  void Build(engine::Node* node, const std::shared_ptr<engine::Mesh>& source, std::vector<RelevanceSphere> spheres);

 private:
  // u's faces as corner triples and normals (FlattenFaces), for the cost of u onto each
  // neighbour v with u's border test already made.
  struct FlatFace {
    std::array<Vertex*, 3> Corners;
    engine::Vector3 Normal;
    bool Has(const Vertex* v) const { return Corners[0] == v || Corners[1] == v || Corners[2] == v; }
  };
  void FlattenFaces(const Vertex& u);
  float EdgeCollapseCost(const Vertex& u, const Vertex& v, float relevanceBias, bool border);
  std::vector<FlatFace> faces_;
  void FillCaches();

  int _originalMeshVertexCount = -1;
  float _originalMeshSize = 1;
  std::vector<int> _vertexPermutation;
  std::vector<int> _vertexMapping;
  std::shared_ptr<engine::Mesh> _meshOriginal;

  enum class RecordState { Unchecked, Good, Bad };
  RecordState recordState_ = RecordState::Unchecked;

  std::vector<Vertex*> tmpVertices;
  std::vector<Triangle*> tmpTriangles;
  std::vector<engine::Vector3> sides_;

  // Output caches: the source's arrays, read once; working arrays; the renumbering.
  bool cachesFilled_ = false;
  std::vector<engine::Vector3> srcVertices_, srcNormals_;
  std::vector<engine::Vector4> srcTangents_;
  std::vector<engine::Vector2> srcUV_, srcUV2_;
  std::vector<engine::Color32> srcColors_;
  std::vector<engine::BoneWeight> srcBoneWeights_;
  std::vector<engine::Matrix4x4> srcBindposes_;
  std::vector<std::vector<int>> srcIndices_;
  std::vector<int> srcAllIndices_;
  std::vector<engine::Vector3> workVertices_, workNormals_;
  std::vector<engine::Vector4> workTangents_;
  std::vector<engine::Vector2> workUV_, workUV2_;
  std::vector<engine::Color32> workColors_;
  std::vector<engine::BoneWeight> workBoneWeights_;
  std::vector<std::vector<int>> workIndices_;
  std::vector<int> workIndexCounts_;
  // The replay's tables, made once per record (PrepareReplay): per rank its vertex and that
  // vertex's target; per triangle of each sub-mesh the largest vertex count at which it is
  // degenerate.
  void PrepareReplay();
  bool replayPrepared_ = false;
  struct RankStep {
    int vertex, target;
  };
  std::vector<RankStep> _rankSteps;
  std::vector<std::vector<int>> _triangleDeath;
  // The triangles still standing below n / 2, n / 4 and n / 8 vertices, per sub-mesh, in
  // source order with their thresholds and their corners where they end at that count (20 B
  // each, about 17 B per source triangle in all): a smaller output walks only the deepest
  // list that holds all it keeps, densely, instead of the whole source with most of it long
  // gone, and walks the ranks only down from that list's count.
  static constexpr int kLevels = 3;
  struct LevelTriangle {
    int corners[3];
    int triangle;
  };
  struct Level {
    int below = 0;  // a triangle degenerate at this vertex count is left out
    std::vector<LevelTriangle> triangles;
    std::vector<int> death;
  };
  std::vector<std::array<Level, kLevels>> _levels;
  std::vector<std::uint64_t> _levelMask;
  // Per output: where the walk from each vertex ends (slot x + 1; slot 0 for −1), the vertex
  // itself for the vertices ranked below `endsKeptUpTo_`, stale above the count the walk
  // stopped at; the output number of each vertex (−1 between outputs); the vertex of each
  // output number; the kept triangles' bits and the holes they fill.
  std::vector<int> _ends;
  int endsKeptUpTo_ = 0;
  std::vector<int> _vertexMap;
  std::vector<int> _outputOrder;
  std::vector<std::uint64_t> _keptMask;
  std::vector<int> _holes;
  // The normal recomputation's sums, four aligned lanes per output vertex, starting from a
  // tenth of each source normal (made once per record).
  struct alignas(16) Lanes {
    float v[4];
  };
  std::vector<Lanes> _tenthNormals, laneNormals_;
};

}  // namespace Tarnel
