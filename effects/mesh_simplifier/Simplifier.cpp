#include "effects/mesh_simplifier/Simplifier.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "effects/mesh_simplifier/CostCompution.h"
#include "effects/mesh_simplifier/LocalToWorldTransformation.h"
#include "engine/CpuFeatures.h"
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
  replayPrepared_ = false;
  recordState_ = RecordState::Unchecked;
}
void Simplifier::SetVertexPermutation(std::vector<int> v) {
  _vertexPermutation = std::move(v);
  replayPrepared_ = false;
  recordState_ = RecordState::Unchecked;
}
void Simplifier::SetVertexMapping(std::vector<int> v) {
  _vertexMapping = std::move(v);
  replayPrepared_ = false;
  recordState_ = RecordState::Unchecked;
}
void Simplifier::SetMeshOriginal(std::shared_ptr<engine::Mesh> m) {
  _meshOriginal = std::move(m);
  cachesFilled_ = false;
  replayPrepared_ = false;
  recordState_ = RecordState::Unchecked;
}

// ---- costs on the graph ----

float Simplifier::ComputeEdgeCollapseCost(Vertex& u, Vertex& v, float relevanceBias) {
  FlattenFaces(u);
  return EdgeCollapseCost(u, v, relevanceBias, u.IsBorder());
}

void Simplifier::FlattenFaces(const Vertex& u) {
  faces_.clear();
  for (const Triangle* f : u.ListFaces) faces_.push_back({f->Vertices, f->Normal});
}

float Simplifier::EdgeCollapseCost(const Vertex& u, const Vertex& v, float relevanceBias, bool border) {
  const CostSettings s = Settings();
  const float L = RelativeEdgeLength(s, u.Position, v.Position);
  if (Coincident(s, L))
    return BorderCurvature * ((1 - Vector3::Dot(u.Normal, v.Normal)) + 2 * engine::Vector2::Distance(u.UV, v.UV));
  sides_.clear();
  for (const FlatFace& f : faces_)
    if (f.Has(&v)) sides_.push_back(f.Normal);
  return CostFromSides(
      s, L, border, static_cast<int>(faces_.size()), [&](int f) { return faces_[static_cast<std::size_t>(f)].Normal; },
      sides_, relevanceBias);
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
  // Every neighbour's cost scans v's faces, and so does the border test (the same for every
  // neighbour): read through the triangles once.
  FlattenFaces(v);
  const bool border = BorderAmong(v.ListNeighbors, faces_, [](const FlatFace& f, const Vertex* n) { return f.Has(n); });
  for (Vertex* n : v.ListNeighbors) {
    const float c = EdgeCollapseCost(v, *n, r, border);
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
  replayPrepared_ = false;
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

// A triangle's corners end (at vertex count k) where their walks end: a corner ranked k or
// more is replaced by its target until one ranks below k. Targets rank below their vertex,
// so the targets form a forest whose chains fall in rank, and everything that decides
// degeneracy is a threshold in k, found once per record:
// - a chain's last vertex (target −1) is removed, so the corner ends at −1, for
//   k <= that vertex's rank;
// - two different corners end at one vertex once both chains have reached the vertex where
//   they meet, for k <= the smaller rank of the two vertices just before it (no meeting, no
//   threshold); a repeated corner is degenerate once it is removed.
// Degeneracy only grows as k falls, so a triangle is kept exactly when k exceeds the largest
// of its thresholds.
void Simplifier::PrepareReplay() {
  const int n = _originalMeshVertexCount;
  const auto count = static_cast<std::size_t>(n);
  const int* perm = _vertexPermutation.data();
  const int* map = _vertexMapping.data();
  std::vector<int> rankOrder(count, -1);
  for (std::size_t x = 0; x < count; ++x) rankOrder[static_cast<std::size_t>(perm[x])] = static_cast<int>(x);
  _rankSteps.resize(count);
  std::vector<int> lastRank(count);  // rank of the last vertex of each vertex's chain
  for (int r = 0; r < n; ++r) {
    const int x = rankOrder[static_cast<std::size_t>(r)];
    const int t = map[x];
    _rankSteps[static_cast<std::size_t>(r)] = {x, t};
    lastRank[static_cast<std::size_t>(x)] = t == -1 ? r : lastRank[static_cast<std::size_t>(t)];
  }
  auto meet = [&](int a, int b) {
    if (a == b) return perm[a];
    int before = n;  // the smallest rank stepped from
    while (a != b) {
      if (a == -1 || b == -1) return -1;
      int& from = perm[a] > perm[b] ? a : b;
      before = std::min(before, perm[from]);
      from = map[from];
    }
    return before;
  };
  _triangleDeath.resize(srcIndices_.size());
  std::size_t most = 0;
  for (std::size_t s = 0; s < srcIndices_.size(); ++s) {
    const std::vector<int>& src = srcIndices_[s];
    std::vector<int>& death = _triangleDeath[s];
    death.resize(src.size() / 3);
    most = std::max(most, death.size());
    for (std::size_t t = 0; t < death.size(); ++t) {
      const int a = src[3 * t], b = src[3 * t + 1], d = src[3 * t + 2];
      death[t] = std::max({lastRank[static_cast<std::size_t>(a)], lastRank[static_cast<std::size_t>(b)],
                           lastRank[static_cast<std::size_t>(d)], meet(a, b), meet(b, d), meet(a, d)});
    }
  }
  _levels.resize(srcIndices_.size());
  std::size_t mostInLevel = 0;
  // A level's corners are stored where they end at its vertex count: every replay reading
  // the level asks for fewer vertices, and a walk there passes through that end, so it
  // only has to walk the ranks between its own count and the level's.
  std::vector<int> levelEnds(count + 1);
  levelEnds[0] = -1;
  int* ends = levelEnds.data() + 1;
  for (int j = 0; j < kLevels; ++j) {
    const int below = n >> (j + 1);
    for (int r = 0; r < n; ++r) {
      const RankStep step = _rankSteps[static_cast<std::size_t>(r)];
      ends[step.vertex] = r < below ? step.vertex : ends[step.target];
    }
    for (std::size_t s = 0; s < srcIndices_.size(); ++s) {
      const std::vector<int>& src = srcIndices_[s];
      const std::vector<int>& death = _triangleDeath[s];
      Level& level = _levels[s][static_cast<std::size_t>(j)];
      level.below = below;
      level.triangles.clear();
      level.death.clear();
      level.triangles.reserve(
          static_cast<std::size_t>(std::count_if(death.begin(), death.end(), [&](int d) { return d < below; })));
      level.death.reserve(level.triangles.capacity());
      for (std::size_t t = 0; t < death.size(); ++t)
        if (death[t] < below) {
          level.triangles.push_back({{ends[src[3 * t]], ends[src[3 * t + 1]], ends[src[3 * t + 2]]}, static_cast<int>(t)});
          level.death.push_back(death[t]);
        }
      mostInLevel = std::max(mostInLevel, level.death.size());
    }
  }
  _levelMask.resize((mostInLevel + 63) / 64);
  // Slot 0 answers −1 for a chain that leaves the mesh; slot x + 1 holds where vertex x
  // ends, itself while it is kept.
  _ends.resize(count + 1);
  _ends[0] = -1;
  for (int x = 0; x < n; ++x) _ends[static_cast<std::size_t>(x) + 1] = x;
  endsKeptUpTo_ = n;
  _vertexMap.assign(count, -1);
  _outputOrder.resize(count + 1);
  _keptMask.resize((most + 63) / 64);
  _holes.resize(most + 8);
  _tenthNormals.resize(srcNormals_.size());
  for (std::size_t x = 0; x < srcNormals_.size(); ++x) {
    const Vector3 q = srcNormals_[x] * 0.1f;
    _tenthNormals[x] = {{q.x, q.y, q.z, 0}};
  }
  laneNormals_.resize(_tenthNormals.empty() ? 0 : count);
  workVertices_.resize(count + 1);
  replayPrepared_ = true;
}

namespace {

#if defined(__SSE2__)
// Eight thresholds to a compare; answers how many whole words were done, `kept` counting
// their bits.
__attribute__((target("avx2,popcnt"))) int MarkKeptWords(const int* death, int triangles, int k, std::uint64_t* mask,
                                                          int& kept) {
  const __m256i limit = _mm256_set1_epi32(k);
  int t = 0;
  for (; t + 64 <= triangles; t += 64) {
    std::uint64_t word = 0;
    for (int g = 0; g < 64; g += 8) {
      const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(death + t + g));
      word |= std::uint64_t(unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(limit, d))))) << g;
    }
    mask[t / 64] = word;
    kept += __builtin_popcountll(word);
  }
  return t;
}
#endif

// Bit t of word t / 64 set for each triangle kept at vertex count k (its threshold below k);
// answers how many are kept.
int MarkKept(const int* death, int triangles, int k, std::uint64_t* mask) {
  int kept = 0;
  int t = 0;
#if defined(__SSE2__)
  static const bool avx2 = engine::cpu::HasAvx2Bmi();
  if (avx2) t = MarkKeptWords(death, triangles, k, mask, kept);
  const __m128i limit = _mm_set1_epi32(k);
  for (; t + 64 <= triangles; t += 64) {
    std::uint64_t word = 0;
    for (int g = 0; g < 64; g += 4) {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(death + t + g));
      word |= std::uint64_t(unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(d, limit))))) << g;
    }
    mask[t / 64] = word;
    kept += __builtin_popcountll(word);
  }
#endif
  for (; t < triangles; t += 64) {
    std::uint64_t word = 0;
    for (int i = 0, e = std::min(64, triangles - t); i < e; ++i) word |= std::uint64_t(death[t + i] < k) << i;
    mask[t / 64] = word;
    kept += __builtin_popcountll(word);
  }
  return kept;
}

// The positions of the clear bits below `count`, ascending; answers how many.
int ListHolesBitByBit(const std::uint64_t* mask, int count, int* holes) {
  int found = 0;
  for (int w = 0; w * 64 < count; ++w) {
    std::uint64_t free = ~mask[w];
    if (count - w * 64 < 64) free &= (std::uint64_t(1) << (count - w * 64)) - 1;
    for (; free; free &= free - 1) holes[found++] = w * 64 + __builtin_ctzll(free);
  }
  return found;
}

#if defined(__SSE2__)
// Per byte, the positions of its set bits packed low (a byte each).
constexpr std::array<std::uint64_t, 256> kBitPositions = [] {
  std::array<std::uint64_t, 256> table{};
  for (int b = 0; b < 256; ++b)
    for (int i = 0, at = 0; i < 8; ++i)
      if (b >> i & 1) table[static_cast<std::size_t>(b)] |= std::uint64_t(i) << (8 * at++);
  return table;
}();

// Eight bits at a time: the byte's row of positions widened, offset and stored whole (so
// `holes` has eight spare slots), the count moved on by the bits set; no branch on the bits.
__attribute__((target("avx2,popcnt"))) int ListHolesByBytes(const std::uint64_t* mask, int count, int* holes) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(mask);
  int found = 0;
  for (int b = 0; 8 * b < count; ++b) {
    unsigned free = ~unsigned(bytes[b]) & 0xFFu;
    if (count - 8 * b < 8) free &= (1u << (count - 8 * b)) - 1;
    const __m256i at = _mm256_add_epi32(
        _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(kBitPositions[free]))), _mm256_set1_epi32(8 * b));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(holes + found), at);
    found += __builtin_popcount(free);
  }
  return found;
}
#endif

int ListHoles(const std::uint64_t* mask, int count, int* holes) {
#if defined(__SSE2__)
  static const bool avx2 = engine::cpu::HasAvx2Bmi();
  if (avx2) return ListHolesByBytes(mask, count, holes);
#endif
  return ListHolesBitByBit(mask, count, holes);
}

#if defined(__SSE2__)
// Eight summed normals at a time (four-float lanes in, three floats out), for as many whole
// eights as there are: the same lane operations as four at a time below, with half the
// divisions and roots, which bound that loop. Answers how many were done.
__attribute__((target("avx2"))) int NormaliseEights(const float* N, float* out, int count, float epsilon) {
  const __m256 floor = _mm256_set1_ps(epsilon);
  int m = 0;
  for (; m + 8 <= count; m += 8) {
    __m128 x0 = _mm_load_ps(N + 4 * m), y0 = _mm_load_ps(N + 4 * m + 4), z0 = _mm_load_ps(N + 4 * m + 8),
           w0 = _mm_load_ps(N + 4 * m + 12);
    __m128 x1 = _mm_load_ps(N + 4 * m + 16), y1 = _mm_load_ps(N + 4 * m + 20), z1 = _mm_load_ps(N + 4 * m + 24),
           w1 = _mm_load_ps(N + 4 * m + 28);
    _MM_TRANSPOSE4_PS(x0, y0, z0, w0);
    _MM_TRANSPOSE4_PS(x1, y1, z1, w1);
    const __m256 x = _mm256_set_m128(x1, x0), y = _mm256_set_m128(y1, y0), z = _mm256_set_m128(z1, z0);
    const __m256 len =
        _mm256_sqrt_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(x, x), _mm256_mul_ps(y, y)), _mm256_mul_ps(z, z)));
    const __m256 keep = _mm256_cmp_ps(len, floor, _CMP_GT_OQ);
    const __m256 nx = _mm256_and_ps(keep, _mm256_div_ps(x, len));
    const __m256 ny = _mm256_and_ps(keep, _mm256_div_ps(y, len));
    const __m256 nz = _mm256_and_ps(keep, _mm256_div_ps(z, len));
    x0 = _mm256_castps256_ps128(nx), y0 = _mm256_castps256_ps128(ny), z0 = _mm256_castps256_ps128(nz);
    x1 = _mm256_extractf128_ps(nx, 1), y1 = _mm256_extractf128_ps(ny, 1), z1 = _mm256_extractf128_ps(nz, 1);
    w0 = w1 = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(x0, y0, z0, w0);
    _MM_TRANSPOSE4_PS(x1, y1, z1, w1);
    float* o = out + 3 * m;
    _mm_storeu_ps(o, x0);
    _mm_storeu_ps(o + 3, y0);
    _mm_storeu_ps(o + 6, z0);
    _mm_storeu_ps(o + 9, w0);
    _mm_storeu_ps(o + 12, x1);
    _mm_storeu_ps(o + 15, y1);
    _mm_storeu_ps(o + 18, z1);
    _mm_storeu_ps(o + 21, w1);
  }
  return m;
}
#endif

}  // namespace

void Simplifier::ConsolidateMesh(engine::Mesh& mesh, int k) {
  if (!replayPrepared_) PrepareReplay();
  const int n = _originalMeshVertexCount;
  const int kk = std::clamp(k, 0, n);
  // Where the walk from each vertex ends: a kept vertex at itself, a removed one where its
  // target does, visited in rank order (a target ranks below its vertex, so its end is
  // already known). Only the vertices a smaller k removed before need their own end back.
  int* ends = _ends.data() + 1;
  const RankStep* steps = _rankSteps.data();
  // A level's corners already end at its count, so the walk stops there; the ends of higher
  // ranks are left as they were and never read.
  // Every sub-mesh has its lists at the same counts: the deepest holding all kept at k.
  int depth = -1;
  for (int j = 0; j < kLevels; ++j)
    if (kk <= n >> (j + 1)) depth = j;
  const int walked = depth < 0 ? n : n >> (depth + 1);
  for (int r = endsKeptUpTo_; r < kk; ++r) ends[steps[r].vertex] = steps[r].vertex;
  for (int r = kk; r < walked; ++r) ends[steps[r].vertex] = ends[steps[r].target];
  endsKeptUpTo_ = kk;

  int* vertexMap = _vertexMap.data();
  int* order = _outputOrder.data();
  int c = 0;
  // A vertex's position, and its normal's start, are gathered when it is first used.
  Vector3* positions = workVertices_.data();
  const Vector3* sourcePositions = srcVertices_.data();
  Lanes* normalSums = laneNormals_.data();
  const Lanes* tenths = _tenthNormals.data();
  // `triangleAt(i)` answers the source triangle of list entry i and its corners, `endOf` where
  // a corner ends.
  auto numberCorners = [&](const std::uint64_t* mask, int words, int kept, const int* holes, int holeCount, int* out,
                           auto triangleAt, auto endOf, auto withNormals) {
    for (int w = 0; w < words; ++w)
      for (std::uint64_t bits = mask[w]; bits; bits &= bits - 1) {
        const auto [t, corners] = triangleAt(w * 64 + __builtin_ctzll(bits));
        int* to = out + 3 * (t < kept ? t : holes[--holeCount]);
        // Most triangles bring no new vertex: their three lookups go together and one test
        // passes them, so only a triangle with a new vertex takes the branch that mispredicts.
        const int e0 = endOf(corners[0]), e1 = endOf(corners[1]), e2 = endOf(corners[2]);
        const int n0 = vertexMap[e0], n1 = vertexMap[e1], n2 = vertexMap[e2];
        if ((n0 | n1 | n2) >= 0) {
          to[0] = n0;
          to[1] = n1;
          to[2] = n2;
          continue;
        }
        for (int j = 0; j < 3; ++j) {
          const int end = endOf(corners[j]);
          int number = vertexMap[end];
          if (number < 0) {
            number = vertexMap[end] = c;
            order[c] = end;
            positions[c] = sourcePositions[end];
            if constexpr (decltype(withNormals)::value) normalSums[c] = tenths[end];
            ++c;
          }
          to[j] = number;
        }
      }
  };
  workIndices_.resize(srcIndices_.size());
  workIndexCounts_.resize(srcIndices_.size());
  std::uint64_t* mask = _keptMask.data();
  for (std::size_t s = 0; s < srcIndices_.size(); ++s) {
    const int* corners = srcIndices_[s].data();
    const int triangles = static_cast<int>(_triangleDeath[s].size());
    // The deepest list holding every triangle kept at k; the kept triangles' bits over it,
    // and over the source triangles below the kept count (for the holes).
    const Level* level = depth < 0 ? nullptr : &_levels[s][static_cast<std::size_t>(depth)];
    const int listed = level ? static_cast<int>(level->death.size()) : triangles;
    std::uint64_t* listMask = level ? _levelMask.data() : mask;
    const int kept = MarkKept(level ? level->death.data() : _triangleDeath[s].data(), listed, k, listMask);
    if (level) MarkKept(_triangleDeath[s].data(), kept, k, mask);
    // Kept triangles in source order; the holes they leave below the kept count are filled
    // from the back, the last kept triangle taking the first hole, so kept triangles stay in
    // their sub-mesh in the same order as filling them one by one would leave them.
    int* holes = _holes.data();
    const int holeCount = ListHoles(mask, kept, holes);
    std::vector<int>& idx = workIndices_[s];
    idx.resize(static_cast<std::size_t>(3 * triangles));
    int* out = idx.data();
    const int words = (listed + 63) / 64;
    // Numbered by first use, in source order. At a list's own count its corners are where
    // they end (nothing was walked), so they are read as they stand.
    auto number = [&](auto withNormals) {
      const auto walkedEnd = [ends](int x) { return ends[x]; };
      if (level) {
        const LevelTriangle* list = level->triangles.data();
        const auto listed = [list](int i) { return std::pair<int, const int*>(list[i].triangle, list[i].corners); };
        if (walked == kk)
          numberCorners(listMask, words, kept, holes, holeCount, out, listed, [](int x) { return x; }, withNormals);
        else
          numberCorners(listMask, words, kept, holes, holeCount, out, listed, walkedEnd, withNormals);
      } else {
        numberCorners(listMask, words, kept, holes, holeCount, out,
                      [corners](int i) { return std::pair<int, const int*>(i, corners + 3 * i); }, walkedEnd,
                      withNormals);
      }
    };
    if (tenths)
      number(std::true_type{});
    else
      number(std::false_type{});
    workIndexCounts_[s] = 3 * kept;
  }
  for (int m = 0; m < c; ++m) vertexMap[order[m]] = -1;

  // Vertex data gathered to output numbers, one attribute at a time; the normals start at a
  // tenth of the source's and gain the kept triangles' (unnormalised) normals.
  auto gather = [&](const auto& from, auto& to) {
    if (from.empty()) return;
    to.resize(from.size());
    auto* dst = to.data();
    const auto* src = from.data();
    for (int m = 0; m < c; ++m) dst[m] = src[order[m]];
  };
  gather(srcTangents_, workTangents_);
  gather(srcUV_, workUV_);
  gather(srcUV2_, workUV2_);
  gather(srcColors_, workColors_);
  gather(srcBoneWeights_, workBoneWeights_);

  if (!srcNormals_.empty()) {
#if defined(__SSE2__)
    // Four lanes per vector, each lane doing the scalar operations in the scalar order
    // (the cross product's products and differences, the sums in triangle order, the squared
    // length summed x, y, z): the same floats in fewer instructions. Positions and normals
    // are read and written four floats at a time straight in their three-float arrays (one
    // spare vector at the end of each); the fourth lane carries a neighbour's float and is
    // never kept.
    static_assert(sizeof(Vector3) == 3 * sizeof(float));
    workNormals_.resize(srcNormals_.size() + 1);
    const float* P = &workVertices_.data()->x;
    float* N = laneNormals_.data()->v;
    auto add = [N](int at, __m128 x) { _mm_store_ps(N + 4 * at, _mm_add_ps(_mm_load_ps(N + 4 * at), x)); };
    for (std::size_t s = 0; s < workIndices_.size(); ++s) {
      const int* idx = workIndices_[s].data();
      for (int t = 0, e = workIndexCounts_[s]; t < e; t += 3) {
        const int a = idx[t], b = idx[t + 1], d = idx[t + 2];
        const __m128 pa = _mm_loadu_ps(P + 3 * a), pb = _mm_loadu_ps(P + 3 * b), pd = _mm_loadu_ps(P + 3 * d);
        const __m128 u = _mm_sub_ps(pb, pa), v = _mm_sub_ps(pd, pb);
        // u · v rotated, less u rotated · v, is the cross product rotated by one lane: the
        // same products and differences as lane by lane, with three shuffles instead of four.
        const __m128 uYZX = _mm_shuffle_ps(u, u, _MM_SHUFFLE(3, 0, 2, 1));
        const __m128 vYZX = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 2, 1));
        const __m128 zxy = _mm_sub_ps(_mm_mul_ps(u, vYZX), _mm_mul_ps(uYZX, v));
        const __m128 cross = _mm_shuffle_ps(zxy, zxy, _MM_SHUFFLE(3, 0, 2, 1));
        add(a, cross);
        add(b, cross);
        add(d, cross);
      }
    }
    // Four vertices at a time as x, y and z vectors; the stores go in order, each one's
    // fourth float overwritten by the next.
    const __m128 epsilon = _mm_set1_ps(engine::kEpsilon);
    float* out = &workNormals_.data()->x;
    static const bool avx2 = engine::cpu::HasAvx2();
    int m = avx2 ? NormaliseEights(N, out, c, engine::kEpsilon) : 0;
    for (; m + 4 <= c; m += 4) {
      __m128 x = _mm_load_ps(N + 4 * m), y = _mm_load_ps(N + 4 * m + 4), z = _mm_load_ps(N + 4 * m + 8),
             w = _mm_load_ps(N + 4 * m + 12);
      _MM_TRANSPOSE4_PS(x, y, z, w);
      const __m128 len = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_mul_ps(z, z)));
      const __m128 keep = _mm_cmpgt_ps(len, epsilon);
      x = _mm_and_ps(keep, _mm_div_ps(x, len));
      y = _mm_and_ps(keep, _mm_div_ps(y, len));
      z = _mm_and_ps(keep, _mm_div_ps(z, len));
      w = _mm_setzero_ps();
      _MM_TRANSPOSE4_PS(x, y, z, w);
      _mm_storeu_ps(out + 3 * m, x);
      _mm_storeu_ps(out + 3 * m + 3, y);
      _mm_storeu_ps(out + 3 * m + 6, z);
      _mm_storeu_ps(out + 3 * m + 9, w);
    }
    for (; m < c; ++m) {
      const __m128 n = _mm_load_ps(N + 4 * m);
      const __m128 sq = _mm_mul_ps(n, n);
      const __m128 sum = _mm_add_ss(_mm_add_ss(sq, _mm_shuffle_ps(sq, sq, 1)), _mm_shuffle_ps(sq, sq, 2));
      const __m128 len = _mm_sqrt_ss(sum);
      alignas(16) float r[4];
      _mm_store_ps(r, _mm_comigt_ss(len, epsilon) ? _mm_div_ps(n, _mm_shuffle_ps(len, len, 0)) : _mm_setzero_ps());
      workNormals_[static_cast<std::size_t>(m)] = {r[0], r[1], r[2]};
    }
#else
    workNormals_.resize(srcNormals_.size());
    Vector3* normals = workNormals_.data();
    for (int m = 0; m < c; ++m) normals[m] = srcNormals_[static_cast<std::size_t>(order[m])] * 0.1f;
    for (std::size_t s = 0; s < workIndices_.size(); ++s) {
      const int* idx = workIndices_[s].data();
      for (int t = 0, e = workIndexCounts_[s]; t < e; t += 3) {
        const int a = idx[t], b = idx[t + 1], d = idx[t + 2];
        const Vector3 n = Vector3::Cross(positions[b] - positions[a], positions[d] - positions[b]);
        normals[a] += n;
        normals[b] += n;
        normals[d] += n;
      }
    }
    for (int v = 0; v < c; ++v) {
      // Vector3::normalized(), inline: it runs per output vertex.
      Vector3& nv = normals[v];
      const float len = std::sqrt(nv.sqrMagnitude());
      nv = len > engine::kEpsilon ? nv / len : Vector3::zero();
    }
#endif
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
