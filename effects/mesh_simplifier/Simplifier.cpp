#include "effects/mesh_simplifier/Simplifier.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>

#include "effects/mesh_simplifier/CostCompution.h"
#include "effects/mesh_simplifier/LocalToWorldTransformation.h"
#include "engine/Log.h"
#include "engine/MeshFilter.h"
#include "engine/Node.h"
#include "engine/Reflection.h"

namespace Tarnel {

namespace {

using engine::Vector3;

// The build routine: one step for the whole build, then done.
class BuildSteps final : public engine::Enumerator {
 public:
  explicit BuildSteps(std::function<void()> build) : build_(std::move(build)) {}
  bool MoveNext() override {
    if (step_++ > 0) return false;
    auto build = std::move(build_);
    build();
    return true;
  }

 private:
  std::function<void()> build_;
  int step_ = 0;
};

// Cells of the coincident-vertex search: a cell is far larger than any distance the test
// accepts (below the smallest float relative to the mesh size, and what underflows to 0 in
// the squared distance), so coincident vertices share a cell or neighbouring ones.
struct CellKey {
  std::int64_t x, y, z;
  bool operator==(const CellKey&) const = default;
};
struct CellHash {
  std::size_t operator()(const CellKey& k) const {
    std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
  }
};
std::int64_t CellOf(float v, double cell) {
  constexpr double kLimit = 4.0e18;
  double q = std::floor(double(v) / cell);
  if (!(q > -kLimit)) q = -kLimit;  // NaN too: such a vertex never passes the test anyway
  if (q > kLimit) q = kLimit;
  return static_cast<std::int64_t>(q);
}

template <class V>
void Take(std::vector<V>& to, std::span<const V> from) {
  to.assign(from.begin(), from.end());
}

template <class V>
std::span<const V> First(const std::vector<V>& v, int n) {
  return std::span<const V>(v).first(static_cast<std::size_t>(n));
}

}  // namespace

CostSettings Simplifier::Settings() const { return {UseEdgeLength, UseCurvature, BorderCurvature, _originalMeshSize}; }

int Simplifier::GetOriginalMeshTriangleCount() const {
  return _meshOriginal ? static_cast<int>(_meshOriginal->indexCount() / 3) : 0;
}

void Simplifier::SetOriginalMeshVertexCount(int n) {
  _originalMeshVertexCount = n;
  rankOrderValid_ = false;
  recordState_ = RecordState::Unchecked;
}
void Simplifier::SetVertexPermutation(std::vector<int> v) {
  _vertexPermutation = std::move(v);
  rankOrderValid_ = false;
  recordState_ = RecordState::Unchecked;
}
void Simplifier::SetVertexMapping(std::vector<int> v) {
  _vertexMapping = std::move(v);
  recordState_ = RecordState::Unchecked;
}
void Simplifier::SetMeshOriginal(std::shared_ptr<engine::Mesh> m) {
  _meshOriginal = std::move(m);
  cachesFilled_ = false;
  recordState_ = RecordState::Unchecked;
}

// ---- costs on the graph ----

float Simplifier::ComputeEdgeCollapseCost(Vertex& u, Vertex& v, float relevanceBias) {
  const CostSettings s = Settings();
  const float L = RelativeEdgeLength(s, u.Position, v.Position);
  if (Coincident(s, L))
    return BorderCurvature * ((1 - Vector3::Dot(u.Normal, v.Normal)) + 2 * engine::Vector2::Distance(u.UV, v.UV));
  sides_.clear();
  for (const Triangle* f : u.ListFaces)
    if (f->HasVertex(&v)) sides_.push_back(f->Normal);
  return CostFromSides(
      s, L, u.IsBorder(), static_cast<int>(u.ListFaces.size()),
      [&](int f) { return u.ListFaces[static_cast<std::size_t>(f)]->Normal; }, sides_, relevanceBias);
}

void Simplifier::ComputeEdgeCostAtVertex(Vertex& v, std::span<const RelevanceSphere> spheres) {
  if (v.ListNeighbors.empty()) {
    v.CollapseVertex = nullptr;
    v.ObjDist = -0.01f;
    return;
  }
  v.CollapseVertex = nullptr;
  v.ObjDist = MAX_VERTEX_COLLAPSE_COST;
  const float r = RelevanceAt(v.PositionWorld, spheres, [](const RelevanceSphere& s) { return s.Transformation(); });
  for (Vertex* n : v.ListNeighbors) {
    const float c = ComputeEdgeCollapseCost(v, *n, r);
    if (!v.CollapseVertex || c < v.ObjDist) {
      v.CollapseVertex = n;
      v.ObjDist = c;
    }
  }
}

// ---- build ----

void Simplifier::AddVertices(std::span<const Vector3> vertices, std::span<const Vector3> worldVertices,
                             const engine::Mesh& mesh) {
  const auto uv = mesh.uv();
  const auto normals = mesh.normals();
  const std::size_t n = vertices.size();
  _listVertices.clear();
  _listVertices.reserve(n);  // never grows past n: neighbour pointers stay valid
  const float size = _originalMeshSize == 0 ? 1.0f : _originalMeshSize;
  const double cell = std::max(1e-6, double(std::fabs(size)) * 1e-6);
  std::unordered_map<CellKey, std::vector<int>, CellHash> cells;
  cells.reserve(n);
  std::vector<int> candidates;
  for (std::size_t i = 0; i < n; ++i) {
    _listVertices.emplace_back(vertices[i], i < worldVertices.size() ? worldVertices[i] : Vector3{}, static_cast<int>(i),
                               uv.empty() ? engine::Vector2{} : uv[i], normals.empty() ? Vector3{} : normals[i]);
    Vertex& v = _listVertices.back();
    const CellKey key{CellOf(v.Position.x, cell), CellOf(v.Position.y, cell), CellOf(v.Position.z, cell)};
    candidates.clear();
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
          auto it = cells.find({key.x + dx, key.y + dy, key.z + dz});
          if (it != cells.end()) candidates.insert(candidates.end(), it->second.begin(), it->second.end());
        }
    std::sort(candidates.begin(), candidates.end());
    for (int j : candidates) {
      Vertex& w = _listVertices[static_cast<std::size_t>(j)];
      if ((v.Position - w.Position).magnitude() / size < kSmallestFloat) {
        w.ListNeighbors.push_back(&v);
        v.ListNeighbors.push_back(&w);
      }
    }
    cells[key].push_back(static_cast<int>(i));
  }
}

int Simplifier::AddFaceListSubMesh(int subMesh, std::span<const int> indices, int trianglesSoFar) {
  TriangleList& list = _listTriangles[static_cast<std::size_t>(subMesh)];
  list.ListTriangles.reserve(indices.size() / 3);
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    list.ListTriangles.emplace_back(trianglesSoFar + static_cast<int>(i / 3), &_listVertices[static_cast<std::size_t>(a)],
                                    &_listVertices[static_cast<std::size_t>(b)], &_listVertices[static_cast<std::size_t>(c)],
                                    a, b, c, true);
  }
  return trianglesSoFar + static_cast<int>(indices.size() / 3);
}

void Simplifier::Collapse(Vertex* u, Vertex* v) {
  if (!v) {
    u->Destructor();
    return;
  }
  tmpVertices.clear();
  for (Vertex* n : u->ListNeighbors)
    if (n != u) tmpVertices.push_back(n);
  tmpTriangles.clear();
  for (std::size_t p = 0; p < u->ListFaces.size(); ++p) {
    Triangle* f = u->ListFaces[p];
    if (!f->HasVertex(v)) continue;
    // A triangle with u twice holds two slots here: take it once, at its first slot.
    bool first = true;
    for (std::size_t k = 0; k < 3; ++k)
      if (f->Vertices[k] == u && static_cast<std::size_t>(f->FaceSlots[k]) < p) first = false;
    if (first) tmpTriangles.push_back(f);
  }
  for (auto it = tmpTriangles.rbegin(); it != tmpTriangles.rend(); ++it) (*it)->Destructor();
  for (std::size_t p = u->ListFaces.size(); p-- > 0;) u->ListFaces[p]->ReplaceVertex(u, v);
  u->Destructor();
  for (Vertex* w : tmpVertices) {
    ComputeEdgeCostAtVertex(*w, _buildSpheres);
    _heap.ModifyValue(w->HeapIndex, w);
  }
}

std::shared_ptr<engine::Enumerator> Simplifier::ProgressiveMesh(engine::Node* node, std::shared_ptr<engine::Mesh> sourceMesh,
                                                                std::vector<RelevanceSphere> spheres, std::string,
                                                                ProgressDelegate) {
  engine::Handle<engine::Node> at(node);
  engine::Handle<Simplifier> self(this);
  return std::make_shared<BuildSteps>([self, at, sourceMesh = std::move(sourceMesh), spheres = std::move(spheres)]() mutable {
    if (Simplifier* s = self.get()) s->Build(at.get(), sourceMesh, std::move(spheres));
  });
}

void Simplifier::Build(engine::Node* node, const std::shared_ptr<engine::Mesh>& source, std::vector<RelevanceSphere> spheres) {
  if (!source) throw std::invalid_argument("Simplifier: no source mesh to build from");
  // The mesh's own setters keep these; a record must never be built from what breaks them.
  const int n = source->vertexCount();
  auto fits = [n](std::size_t len) { return len == 0 || len == static_cast<std::size_t>(n); };
  if (!fits(source->uv().size()) || !fits(source->normals().size()))
    throw std::invalid_argument("Simplifier: the texture coordinates or normals of " + source->name() +
                                " do not match its vertices");
  for (int s = 0; s < source->subMeshCount(); ++s)
    for (int i : source->GetIndices(s))
      if (i < 0 || i >= n) throw std::invalid_argument("Simplifier: an index of " + source->name() + " is out of range");

  SetMeshOriginal(source);
  _vertexMapping.assign(static_cast<std::size_t>(n), -1);
  rankOrderValid_ = false;
  _vertexPermutation.assign(static_cast<std::size_t>(n), -1);
  _listVertices.clear();
  _listTriangles.assign(static_cast<std::size_t>(source->subMeshCount()), {});
  _buildSpheres = std::move(spheres);

  std::vector<Vector3> world(static_cast<std::size_t>(n));
  if (node) {
    if (auto* r = node->GetComponent<engine::SkinnedRenderer>()) LocalToWorldTransformation::Transform(*r, *source, world);
    if (auto* f = node->GetComponent<engine::MeshFilter>()) LocalToWorldTransformation::Transform(*f, *source, world);
  }
  _originalMeshVertexCount = n;
  const Vector3 size = source->bounds().size;
  _originalMeshSize = std::max({size.x, size.y, size.z});
  _heap = Heap<Vertex>::CreateMinHeap();
  _heap.Reserve(static_cast<std::size_t>(n));

  AddVertices(source->vertices(), world, *source);
  int triangles = 0;
  for (int s = 0; s < source->subMeshCount(); ++s) triangles = AddFaceListSubMesh(s, source->GetIndices(s), triangles);

  std::vector<float> costs(_listVertices.size());
  std::vector<int> targets(_listVertices.size());
  CostCompution::Compute(_listVertices, _listTriangles, _buildSpheres, Settings(), costs, targets);
  for (std::size_t i = 0; i < _listVertices.size(); ++i) {
    Vertex& v = _listVertices[i];
    v.ObjDist = costs[i];
    v.CollapseVertex = targets[i] == -1 ? nullptr : &_listVertices[static_cast<std::size_t>(targets[i])];
    _heap.Insert(&v);
  }
  for (int k = static_cast<int>(_listVertices.size()) - 1; k >= 0; --k) {
    Vertex* m = _heap.ExtractTop();
    _vertexPermutation[static_cast<std::size_t>(m->ID)] = k;
    _vertexMapping[static_cast<std::size_t>(m->ID)] = m->CollapseVertex ? m->CollapseVertex->ID : -1;
    Collapse(m, m->CollapseVertex);
  }
  recordState_ = RecordState::Good;
  // The graph is spent: only the record is meaningful now.
  _listTriangles.clear();
  _listVertices.clear();
  _buildSpheres.clear();
}

// ---- output ----

std::string Simplifier::CheckRecord() const {
  const int n = _originalMeshVertexCount;
  if (n < 0) return "no record";
  const auto count = static_cast<std::size_t>(n);
  if (_vertexPermutation.size() != count || _vertexMapping.size() != count)
    return "the record's arrays do not hold " + std::to_string(n) + " entries";
  if (!_meshOriginal) return "the record has no source mesh";
  if (_meshOriginal->vertexCount() != n) return "the source mesh does not have " + std::to_string(n) + " vertices";
  std::vector<char> seen(count, 0);
  for (int r : _vertexPermutation) {
    if (r < 0 || r >= n || seen[static_cast<std::size_t>(r)]) return "the ranks are no permutation";
    seen[static_cast<std::size_t>(r)] = 1;
  }
  for (std::size_t x = 0; x < count; ++x) {
    const int t = _vertexMapping[x];
    if (t == -1) continue;
    if (t < 0 || t >= n || _vertexPermutation[static_cast<std::size_t>(t)] >= _vertexPermutation[x])
      return "a collapse target is out of range or was removed first";
  }
  return {};
}

void Simplifier::FillCaches() {
  if (cachesFilled_) return;
  const engine::Mesh& m = *_meshOriginal;
  Take(srcVertices_, m.vertices());
  Take(srcNormals_, m.normals());
  Take(srcTangents_, m.tangents());
  Take(srcUV_, m.uv());
  Take(srcUV2_, m.uv2());
  Take(srcColors_, m.colors32());
  Take(srcBoneWeights_, m.boneWeights());
  Take(srcBindposes_, m.bindposes());
  srcIndices_.resize(static_cast<std::size_t>(m.subMeshCount()));
  for (int s = 0; s < m.subMeshCount(); ++s) Take(srcIndices_[static_cast<std::size_t>(s)], m.GetIndices(s));
  srcAllIndices_ = m.triangles();
  cachesFilled_ = true;
}

void Simplifier::ComputeMeshWithVertexCount(engine::Node* node, engine::Mesh& mesh, int vertexCount) {
  if (vertexCount < 3 || _originalMeshVertexCount == -1) return;
  if (recordState_ == RecordState::Unchecked) {
    const std::string why = CheckRecord();
    recordState_ = why.empty() ? RecordState::Good : RecordState::Bad;
    if (!why.empty()) engine::Log::Error("Simplifier on " + (node ? node->name() : std::string("?")) + ": " + why);
  }
  if (recordState_ == RecordState::Bad) return;
  FillCaches();
  if (vertexCount >= _originalMeshVertexCount) {
    if (!node) throw std::invalid_argument("Simplifier: a full copy of the source mesh needs a node for its name");
    mesh.ClearTriangles();
    mesh.SetSubMeshCount(static_cast<int>(srcIndices_.size()));
    mesh.SetVertices(srcVertices_);
    mesh.SetNormals(srcNormals_);
    mesh.SetTangents(srcTangents_);
    mesh.SetUV(srcUV_);
    mesh.SetUV2(srcUV2_);
    mesh.SetColors32(srcColors_);
    mesh.SetBoneWeights(srcBoneWeights_);
    mesh.SetBindposes(srcBindposes_);
    mesh.SetTriangles(srcAllIndices_);
    mesh.SetSubMeshCount(static_cast<int>(srcIndices_.size()));
    for (std::size_t s = 0; s < srcIndices_.size(); ++s) mesh.SetIndices(srcIndices_[s], static_cast<int>(s));
    mesh.SetName(node->name() + " simplified mesh");
    return;
  }
  ConsolidateMesh(mesh, vertexCount);
}

void Simplifier::ConsolidateMesh(engine::Mesh& mesh, int k) {
  const int n = _originalMeshVertexCount;
  const auto count = static_cast<std::size_t>(n);
  const int* perm = _vertexPermutation.data();
  const int* map = _vertexMapping.data();
  _vertexMap.assign(count, -1);
  int c = 0;
  // Where each corner's walk ends (replaced by its target while its rank is k or more),
  // for every vertex at once: in rank order, a removed vertex's target is resolved before it
  // (targets have lower ranks). A triangle's walks find it degenerate exactly when a corner
  // ends at −1, or two corners end at one vertex and a walk was taken from either (two
  // kept corners are compared by no walk, so a kept repeated corner stays).
  if (!rankOrderValid_) {
    _rankOrder.assign(count, -1);
    for (std::size_t x = 0; x < count; ++x)
      if (perm[x] >= 0 && perm[x] < n) _rankOrder[static_cast<std::size_t>(perm[x])] = static_cast<int>(x);
    rankOrderValid_ = true;
  }
  _resolved.resize(count);
  int* resolved = _resolved.data();
  for (int r = std::max(k, 0); r < n; ++r) {
    const int x = _rankOrder[static_cast<std::size_t>(r)];
    if (x < 0) continue;
    const int t = map[x];
    resolved[x] = t == -1 ? -1 : perm[t] < k ? t : resolved[t];
  }
  workIndices_.resize(srcIndices_.size());
  workIndexCounts_.resize(srcIndices_.size());
  for (std::size_t s = 0; s < srcIndices_.size(); ++s) {
    std::vector<int>& idx = workIndices_[s];
    const std::vector<int>& src = srcIndices_[s];
    const std::size_t e = src.size();
    idx.resize(e);  // every whole triangle's entries are written below
    for (std::size_t i = e - e % 3; i < e; ++i) idx[i] = src[i];
    for (std::size_t i = 0; i + 2 < e; i += 3) {
      const int a0 = src[i], b0 = src[i + 1], d0 = src[i + 2];
      const bool keptA = perm[a0] < k, keptB = perm[b0] < k, keptD = perm[d0] < k;
      const int a = keptA ? a0 : resolved[a0], b = keptB ? b0 : resolved[b0], d = keptD ? d0 : resolved[d0];
      const bool degenerate = a == -1 || b == -1 || d == -1 || (a == b && !(keptA && keptB)) ||
                              (b == d && !(keptB && keptD)) || (a == d && !(keptA && keptD));
      if (degenerate) {
        idx[i] = idx[i + 1] = idx[i + 2] = -1;
        continue;
      }
      for (std::size_t j = 0; j < 3; ++j) {
        const int x = j == 0 ? a : j == 1 ? b : d;
        int& out = _vertexMap[static_cast<std::size_t>(x)];
        if (out == -1) out = c++;
        idx[i + j] = out;
      }
    }
    // Holes filled from the back: kept triangles stay in their sub-mesh, in another order.
    const int entries = static_cast<int>(e);
    int j = entries - 1, i = 0;
    if (j >= 1) {
      while (i < j) {
        if (idx[static_cast<std::size_t>(j)] == -1) {
          j -= 3;
          continue;
        }
        while (i < j && idx[static_cast<std::size_t>(i)] != -1) i += 3;
        if (i >= j) break;
        for (int t = 0; t < 3; ++t) {
          idx[static_cast<std::size_t>(i + t)] = idx[static_cast<std::size_t>(j - 2 + t)];
          idx[static_cast<std::size_t>(j - 2 + t)] = -1;
        }
        i += 3;
        j -= 3;
      }
    }
    workIndexCounts_[s] = j < entries - 1 ? j + 1 : entries;
  }

  // Vertex data to its output number: one pass over the renumbering for every attribute
  // present (positions always are).
  auto fit = [](const auto& src, auto& work) {
    if (!src.empty()) work.resize(src.size());
  };
  fit(srcVertices_, workVertices_);
  fit(srcNormals_, workNormals_);
  fit(srcTangents_, workTangents_);
  fit(srcUV_, workUV_);
  fit(srcUV2_, workUV2_);
  fit(srcColors_, workColors_);
  fit(srcBoneWeights_, workBoneWeights_);
  const bool normals = !srcNormals_.empty(), tangents = !srcTangents_.empty(), uv = !srcUV_.empty(),
             uv2 = !srcUV2_.empty(), colors = !srcColors_.empty(), weights = !srcBoneWeights_.empty();
  const bool positions = !srcVertices_.empty();
  for (std::size_t x = 0; x < count; ++x) {
    const int to = _vertexMap[x];
    if (to < 0) continue;
    const auto m = static_cast<std::size_t>(to);
    if (positions) workVertices_[m] = srcVertices_[x];
    if (normals) workNormals_[m] = srcNormals_[x];
    if (tangents) workTangents_[m] = srcTangents_[x];
    if (uv) workUV_[m] = srcUV_[x];
    if (uv2) workUV2_[m] = srcUV2_[x];
    if (colors) workColors_[m] = srcColors_[x];
    if (weights) workBoneWeights_[m] = srcBoneWeights_[x];
  }

  if (!srcNormals_.empty()) {
    for (int v = 0; v < c; ++v) workNormals_[static_cast<std::size_t>(v)] *= 0.1f;
    for (std::size_t s = 0; s < workIndices_.size(); ++s) {
      const std::vector<int>& idx = workIndices_[s];
      for (int t = 0; t + 2 < workIndexCounts_[s]; t += 3) {
        const auto a = static_cast<std::size_t>(idx[static_cast<std::size_t>(t)]);
        const auto b = static_cast<std::size_t>(idx[static_cast<std::size_t>(t + 1)]);
        const auto d = static_cast<std::size_t>(idx[static_cast<std::size_t>(t + 2)]);
        const Vector3 N = Vector3::Cross(workVertices_[b] - workVertices_[a], workVertices_[d] - workVertices_[b]);
        workNormals_[a] += N;
        workNormals_[b] += N;
        workNormals_[d] += N;
      }
    }
    for (int v = 0; v < c; ++v) {
      // Vector3::normalized(), inline: it runs per output vertex.
      Vector3& nv = workNormals_[static_cast<std::size_t>(v)];
      const float len = std::sqrt(nv.sqrMagnitude());
      nv = len > engine::kEpsilon ? nv / len : Vector3::zero();
    }
  }

  mesh.ClearTriangles();
  mesh.SetVertices(First(workVertices_, c));
  if (!srcNormals_.empty()) mesh.SetNormals(First(workNormals_, c));
  if (!srcTangents_.empty()) mesh.SetTangents(First(workTangents_, c));
  if (!srcUV_.empty()) mesh.SetUV(First(workUV_, c));
  if (!srcUV2_.empty()) mesh.SetUV2(First(workUV2_, c));
  if (!srcColors_.empty()) mesh.SetColors32(First(workColors_, c));
  if (!srcBoneWeights_.empty()) {
    mesh.SetBoneWeights(First(workBoneWeights_, c));
    mesh.SetBindposes(srcBindposes_);
  }
  mesh.SetSubMeshCount(static_cast<int>(workIndices_.size()));
  for (std::size_t s = 0; s < workIndices_.size(); ++s)
    mesh.SetIndices(First(workIndices_[s], workIndexCounts_[s]), static_cast<int>(s));
  mesh.UploadMeshData(false);
}

void Simplifier::DeclareFields() {
  engine::Reflection::Declare<Simplifier>("Simplifier")
      .Property("_originalMeshVertexCount", &Simplifier::originalMeshVertexCount, &Simplifier::SetOriginalMeshVertexCount)
      .Property("_originalMeshSize", &Simplifier::originalMeshSize, &Simplifier::SetOriginalMeshSize)
      .Property("_vertexPermutation", &Simplifier::vertexPermutation, &Simplifier::SetVertexPermutation)
      .Property("_vertexMapping", &Simplifier::vertexMapping, &Simplifier::SetVertexMapping)
      .Property("_meshOriginal", &Simplifier::meshOriginal, &Simplifier::SetMeshOriginal)
      .Field("UseEdgeLength", &Simplifier::UseEdgeLength)
      .Field("UseCurvature", &Simplifier::UseCurvature)
      .Field("BorderCurvature", &Simplifier::BorderCurvature);
}

}  // namespace Tarnel
