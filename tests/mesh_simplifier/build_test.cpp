// Costs in both paths, the build's record and its replay.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <numeric>
#include <random>
#include <set>

#include "Shapes.h"
#include "effects/mesh_simplifier/CostCompution.h"
#include "effects/mesh_simplifier/LocalToWorldTransformation.h"
#include "effects/mesh_simplifier/Simplifier.h"
#include "engine/Engine.h"
#include "engine/Jobs.h"
#include "engine/MeshFilter.h"
#include "engine/Node.h"
#include "engine/Transform.h"
#include "tests/support/LogCapture.h"

// Counts allocations, for the replay's no-allocation promise. At -O2 GCC inlines these into
// callers and then mistakes the malloc/free pair for a new/free mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> g_allocations{0};
}
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace simptest {
namespace {

using Tarnel::Simplifier;
using Tarnel::Vertex;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

class Build : public ::testing::Test {
 protected:
  Simplifier* Make(const std::shared_ptr<Mesh>& mesh, const char* name = "Body") {
    engine::Node* node = engine::Node::New(name);
    node->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    auto* s = node->AddComponent<Simplifier>();
    auto steps = s->ProgressiveMesh(node, mesh, {}, name);
    EXPECT_TRUE(steps->MoveNext());
    EXPECT_FALSE(steps->MoveNext());
    return s;
  }
  void TearDown() override {
    engine::Jobs::SetWorkerCount(0);
  }
  engine::Engine engine_;
};

void ExpectRecordSound(const Simplifier& s) {
  const int n = s.originalMeshVertexCount();
  ASSERT_EQ(int(s.vertexPermutation().size()), n);
  std::vector<int> ranks = s.vertexPermutation();
  std::sort(ranks.begin(), ranks.end());
  for (int i = 0; i < n; ++i) ASSERT_EQ(ranks[std::size_t(i)], i);
  for (int x = 0; x < n; ++x) {
    const int t = s.vertexMapping()[std::size_t(x)];
    if (t >= 0) {
      EXPECT_LT(s.vertexPermutation()[std::size_t(t)], s.vertexPermutation()[std::size_t(x)]);
    }
  }
  EXPECT_EQ(s.CheckRecord(), "");
}

// The cost table: two vertices of a graph built by hand, both paths.
struct Pair {
  std::vector<Vertex> v;
  std::vector<Tarnel::TriangleList> lists;
};

TEST_F(Build, CostTableInBothPaths) {
  struct Row {
    const char* what;
    bool edge, curvature;
    float border;
    Vector3 nu, nv;
    Vector2 uvu, uvv;
    float main, parallel;
  } rows[] = {
      {"coincident, same normal and uv", true, true, 2, {0, 0, 1}, {0, 0, 1}, {0, 0}, {0, 0}, 0, 2},
      {"coincident, opposite normal, uv 1 apart", true, true, 2, {0, 0, 1}, {0, 0, -1}, {0, 0}, {1, 0}, 8, 2},
      {"coincident without edge lengths: no sides", false, true, 2, {0, 0, 1}, {0, 0, 1}, {0, 0}, {0, 0}, 2, 2},
      {"coincident, no edge lengths, no curvature, border 1", false, false, 1, {}, {}, {}, {}, 0.001f, 0.001f},
  };
  for (const Row& r : rows) {
    // Vertex 0 in an isolated triangle (0, 1, 2) and vertex 3 at 0's position sharing none.
    auto mesh = std::make_shared<Mesh>("m");
    std::vector<Vector3> pos = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}};
    mesh->SetVertices(pos);
    std::vector<Vector3> nrm = {r.nu, {0, 0, 1}, {0, 0, 1}, r.nv};
    mesh->SetNormals(nrm);
    std::vector<Vector2> uv = {r.uvu, {}, {}, r.uvv};
    mesh->SetUV(uv);
    std::vector<int> idx = {0, 1, 2};
    mesh->SetTriangles(idx);
    engine::Node* node = engine::Node::New("n");
    auto* s = node->AddComponent<Simplifier>();
    s->UseEdgeLength = r.edge;
    s->UseCurvature = r.curvature;
    s->BorderCurvature = r.border;
    s->SetOriginalMeshSize(1);
    s->_listTriangles.assign(1, {});
    s->AddVertices(mesh->vertices(), mesh->vertices(), *mesh);
    s->AddFaceListSubMesh(0, mesh->GetIndices(0), 0);
    Vertex& u = s->_listVertices[0];
    Vertex& v = s->_listVertices[3];
    ASSERT_NE(std::find(u.ListNeighbors.begin(), u.ListNeighbors.end(), &v), u.ListNeighbors.end()) << r.what;
    EXPECT_FLOAT_EQ(s->ComputeEdgeCollapseCost(u, v, 0), r.main) << r.what;
    // The parallel form, on the flat copies.
    std::vector<float> costs(4);
    std::vector<int> targets(4);
    Tarnel::CostCompution::Compute(s->_listVertices, s->_listTriangles, {}, s->Settings(), costs, targets);
    Tarnel::StructVertex su{u.Position, u.PositionWorld, 0, nullptr, 0, nullptr, 0, u.IsBorder()};
    Tarnel::StructVertex sv{v.Position, v.PositionWorld, 3, nullptr, 0, nullptr, 0, 0};
    Tarnel::ComputeCostJob job{{}, {}, {}, {}, {}, s->Settings()};
    EXPECT_FLOAT_EQ(Tarnel::ComputeCostJob::ComputeEdgeCollapseCost(0, job, su, sv), r.parallel) << r.what;
  }
}

TEST_F(Build, BordersCurvatureAndRelevance) {
  // A grid's corner vertex is a border vertex: the term is BorderCurvature (2) times L.
  auto grid = Grid(2, 2);
  Simplifier* s = Make(grid);
  s->_listTriangles.assign(1, {});
  s->AddVertices(grid->vertices(), grid->vertices(), *grid);
  s->AddFaceListSubMesh(0, grid->GetIndices(0), 0);
  Vertex& corner = s->_listVertices[0];
  Vertex& next = s->_listVertices[1];
  const float L = (corner.Position - next.Position).magnitude() / s->originalMeshSize();
  EXPECT_FLOAT_EQ(s->ComputeEdgeCollapseCost(corner, next, 0), L * 2);
  EXPECT_FLOAT_EQ(s->ComputeEdgeCollapseCost(corner, next, 0.5f), L * 2.5f);
  s->BorderCurvature = 1;  // the curvature then: the edge has one side
  const float c = s->ComputeEdgeCollapseCost(corner, next, 0);
  EXPECT_GT(c, 0.0f);
  EXPECT_LE(c, L);
  // The last containing sphere wins; one that cannot be inverted is skipped.
  Tarnel::RelevanceSphere a, b, flat;
  a.Position = b.Position = flat.Position = corner.PositionWorld;
  a.Relevance = 3;
  b.Relevance = -1;
  flat.Scale = {0, 0, 0};
  flat.Relevance = 50;
  std::vector<Tarnel::RelevanceSphere> spheres = {a, b, flat};
  s->BorderCurvature = 2;
  s->ComputeEdgeCostAtVertex(corner, spheres);
  EXPECT_LT(corner.ObjDist, 2 * L);  // negative bias
  EXPECT_FLOAT_EQ(corner.ObjDist, std::min(L, (corner.Position - s->_listVertices[3].Position).magnitude() /
                                                  s->originalMeshSize()) * (2 - 1));
  // Without neighbours: −0.01 and no target.
  Vertex lone({}, {}, 99, {}, {});
  s->ComputeEdgeCostAtVertex(lone, {});
  EXPECT_FLOAT_EQ(lone.ObjDist, -0.01f);
  EXPECT_EQ(lone.CollapseVertex, nullptr);
}

TEST_F(Build, BothPathsAgreeOnRandomMeshes) {
  std::mt19937 rng(99);
  for (int round = 0; round < 6; ++round) {
    auto mesh = Grid(3 + int(rng() % 5), 2 + int(rng() % 5));
    std::vector<Vector3> pos(mesh->vertices().begin(), mesh->vertices().end());
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    for (Vector3& p : pos) p = p + Vector3{jitter(rng), jitter(rng), jitter(rng)};
    mesh->SetVertices(pos);
    engine::Node* node = engine::Node::New("n");
    auto* s = node->AddComponent<Simplifier>();
    s->SetOriginalMeshSize(3);
    s->_listTriangles.assign(1, {});
    s->AddVertices(mesh->vertices(), mesh->vertices(), *mesh);
    s->AddFaceListSubMesh(0, mesh->GetIndices(0), 0);
    Tarnel::RelevanceSphere sphere;
    sphere.Position = pos[0];
    sphere.Scale = {2, 2, 2};
    sphere.Relevance = 0.7f;
    std::vector<Tarnel::RelevanceSphere> spheres = {sphere};
    std::vector<float> costs(s->_listVertices.size());
    std::vector<int> targets(costs.size());
    Tarnel::CostCompution::Compute(s->_listVertices, s->_listTriangles, spheres, s->Settings(), costs, targets);
    for (std::size_t i = 0; i < costs.size(); ++i) {
      Vertex& v = s->_listVertices[i];
      s->ComputeEdgeCostAtVertex(v, spheres);
      EXPECT_EQ(costs[i], v.ObjDist) << i;
      EXPECT_EQ(targets[i], v.CollapseVertex ? v.CollapseVertex->ID : -1) << i;
    }
  }
}

TEST_F(Build, TheRecordIsTheSameOnOneTwoAndEightWorkers) {
  std::vector<std::vector<int>> records;
  for (int workers : {1, 2, 8}) {
    engine::Jobs::SetWorkerCount(workers);
    Simplifier* s = Make(Sphere(8, 12));
    records.push_back(s->vertexPermutation());
    records.back().insert(records.back().end(), s->vertexMapping().begin(), s->vertexMapping().end());
  }
  EXPECT_EQ(records[0], records[1]);
  EXPECT_EQ(records[0], records[2]);
}

TEST_F(Build, SkinnedWorldPositionsWithTwoBones) {
  auto mesh = std::make_shared<Mesh>("skin");
  std::vector<Vector3> v = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 2, 2}};
  mesh->SetVertices(v);
  std::vector<engine::BoneWeight> w = {{0, 1, 0, 0, 1, 0, 0, 0},
                                       {0, 1, 0, 0, 0.5f, 0.5f, 0, 0},
                                       {1, 0, 0, 0, 0.25f, 0, 0, 0},  // weights as stored
                                       {0, 7, 0, 0, 0.5f, 0.5f, 0, 0}};  // bone 7 is missing
  mesh->SetBoneWeights(w);
  std::vector<engine::Matrix4x4> bind = {engine::Matrix4x4::identity(),
                                         engine::Matrix4x4::TRS({-1, 0, 0}, engine::Quaternion::identity(), {1, 1, 1})};
  mesh->SetBindposes(bind);
  engine::Node* root = engine::Node::New("root");
  engine::Node* b0 = engine::Node::New("b0");
  engine::Node* b1 = engine::Node::New("b1");
  b0->transform()->SetParent(root->transform());
  b1->transform()->SetParent(root->transform());
  b0->transform()->SetLocalPosition({10, 0, 0});
  b1->transform()->SetLocalScale({2, 2, 2});
  auto* r = root->AddComponent<engine::SkinnedRenderer>();
  r->SetSharedMesh(mesh);
  r->SetBones({b0->transform(), b1->transform()});
  std::vector<Vector3> out(4);
  Tarnel::LocalToWorldTransformation::Transform(*r, *mesh, out);
  EXPECT_EQ(out[0], Vector3(11, 0, 0));
  // Half of (10, 1, 0) and half of 2 × ((0, 1, 0) − (1, 0, 0)) = (−2, 2, 0).
  EXPECT_EQ(out[1], Vector3(4, 1.5f, 0));
  EXPECT_EQ(out[2], Vector3(-0.5f, 0, 0.5f));
  EXPECT_EQ(out[3], Vector3(0, 0, 0));
  auto main = Tarnel::MeshUtil::GetWorldVertices(root);
  ASSERT_TRUE(main);
  EXPECT_EQ(*main, out);
}

TEST_F(Build, TheCoincidentSearchEqualsThePairwiseScan) {
  std::mt19937 rng(5);
  for (int round = 0; round < 5; ++round) {
    auto mesh = std::make_shared<Mesh>("c");
    std::vector<Vector3> pos(40);
    for (Vector3& p : pos) p = {float(rng() % 3) * 0.5f, float(rng() % 3), rng() % 2 ? 1e-30f : 0.0f};
    mesh->SetVertices(pos);
    engine::Node* node = engine::Node::New("n");
    auto* s = node->AddComponent<Simplifier>();
    s->SetOriginalMeshSize(2);
    s->AddVertices(mesh->vertices(), mesh->vertices(), *mesh);
    for (std::size_t i = 0; i < pos.size(); ++i) {
      std::vector<int> expected;
      for (std::size_t j = 0; j < pos.size(); ++j)
        if (j != i && (pos[i] - pos[j]).magnitude() / 2 < Tarnel::kSmallestFloat) expected.push_back(int(j));
      std::vector<int> got;
      for (const Vertex* n : s->_listVertices[i].ListNeighbors) got.push_back(n->ID);
      EXPECT_EQ(got, expected) << i;
    }
  }
}

TEST_F(Build, OutputEdgeCasesOnACubeAGridAndASphere) {
  halltest::LogCapture log;
  for (auto mesh : {Cube(), Grid(6, 5), Sphere(6, 10)}) {
    Simplifier* s = Make(mesh, "Body");
    const int n = mesh->vertexCount();
    SCOPED_TRACE(mesh->name());
    ExpectRecordSound(*s);
    // The full source, named after the node.
    Mesh full;
    s->ComputeMeshWithVertexCount(s->node(), full, n + 5);
    EXPECT_EQ(full.name(), "Body simplified mesh");
    EXPECT_EQ(full.Encode(), [&] {
      auto copy = mesh->Duplicate();
      return copy->Encode();
    }());
    EXPECT_THROW(s->ComputeMeshWithVertexCount(nullptr, full, n), std::invalid_argument);
    // Below three: nothing written.
    Mesh untouched("keep");
    s->ComputeMeshWithVertexCount(s->node(), untouched, 2);
    EXPECT_EQ(untouched.vertexCount(), 0);
    for (int k : {3, n / 4, n / 2, n - 1}) {
      Mesh out("out");
      s->ComputeMeshWithVertexCount(s->node(), out, k);
      EXPECT_EQ(out.name(), "out");
      EXPECT_LE(out.vertexCount(), k);
      // Every output vertex is used by a kept triangle (numbers follow first use before the
      // compaction reorders triangles, so the set is 0..c − 1).
      const std::vector<int> tris = out.triangles();
      EXPECT_EQ(std::set<int>(tris.begin(), tris.end()).size(), std::size_t(out.vertexCount()));
      // Recomputed normals are unit length.
      ASSERT_EQ(out.normals().size(), std::size_t(out.vertexCount()));
      for (Vector3 nrm : out.normals()) EXPECT_NEAR(nrm.magnitude(), 1.0f, 1e-4f);
      // The same k twice gives the same mesh.
      Mesh again("out");
      s->ComputeMeshWithVertexCount(s->node(), again, k);
      EXPECT_EQ(again.Encode(), out.Encode());
      EXPECT_EQ(out.uploads(), 1);
    }
  }
  EXPECT_EQ(log.size(), 0u);
}

// The vector paths of the normal recomputation give the scalar floats: a tenth of the source
// normal plus each kept triangle's cross product in output order, then divided by the length.
// Output counts that are and are not multiples of four and eight take every path.
TEST_F(Build, ReplayedNormalsAreTheScalarSumsBitForBit) {
  auto mesh = Grid(17, 11);
  std::vector<Vector3> normals(mesh->normals().begin(), mesh->normals().end());
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> unit(-1, 1);
  for (Vector3& nrm : normals) nrm = {unit(rng), unit(rng), unit(rng)};
  normals[5] = {0, 0, 0};
  mesh->SetNormals(normals);
  Simplifier* s = Make(mesh);
  const auto source = mesh->vertices();
  std::map<std::pair<float, float>, int> at;  // grid positions are unique in x and y
  for (std::size_t x = 0; x < source.size(); ++x) at[{source[x].x, source[x].y}] = int(x);
  Mesh out;
  for (int k = 3; k < mesh->vertexCount(); k += 7) {
    s->ComputeMeshWithVertexCount(s->node(), out, k);
    const auto p = out.vertices();
    std::vector<Vector3> want(p.size());
    for (std::size_t m = 0; m < p.size(); ++m) want[m] = normals[std::size_t(at.at({p[m].x, p[m].y}))] * 0.1f;
    const auto idx = out.GetIndices(0);
    for (std::size_t t = 0; t < idx.size(); t += 3) {
      const auto a = std::size_t(idx[t]), b = std::size_t(idx[t + 1]), d = std::size_t(idx[t + 2]);
      const Vector3 cross = Vector3::Cross(p[b] - p[a], p[d] - p[b]);
      want[a] += cross;
      want[b] += cross;
      want[d] += cross;
    }
    for (Vector3& nrm : want) {
      const float len = std::sqrt(nrm.sqrMagnitude());
      nrm = len > engine::kEpsilon ? nrm / len : Vector3::zero();
    }
    ASSERT_EQ(out.normals().size(), want.size()) << k;
    EXPECT_EQ(std::memcmp(out.normals().data(), want.data(), want.size() * sizeof(Vector3)), 0) << k;
  }
}

TEST_F(Build, TheReplayAllocatesNothingAfterItsFirstCall) {
  Simplifier* s = Make(Sphere(10, 16));
  Mesh out("out");
  const int n = s->originalMeshVertexCount();
  s->ComputeMeshWithVertexCount(s->node(), out, n - 1);  // the largest: every cache at full size
  for (int k : {n / 2, n / 3, n - 1, 10}) {
    const long before = g_allocations.load();
    s->ComputeMeshWithVertexCount(s->node(), out, k);
    EXPECT_EQ(g_allocations.load() - before, 0) << k;
  }
}

TEST_F(Build, WithoutNormalsNoneAreOutput) {
  auto mesh = Grid(4, 4);
  mesh->SetNormals({});
  mesh->SetUV({});
  Simplifier* s = Make(mesh);
  Mesh out;
  s->ComputeMeshWithVertexCount(s->node(), out, 10);
  EXPECT_GT(out.vertexCount(), 0);
  EXPECT_TRUE(out.normals().empty());
  EXPECT_TRUE(out.uv().empty());
}

TEST_F(Build, AllDegenerateSubMeshesRepeatedCornersAndIsolatedVertices) {
  // Sub-mesh 0: a grid; sub-mesh 1: one triangle whose corners all go early; sub-mesh 2: a
  // triangle with a repeated corner on three vertices that are kept.
  auto grid = Grid(3, 3);
  auto mesh = grid->Duplicate();
  mesh->SetSubMeshCount(3);
  std::vector<int> sub1 = {1, 2, 5}, sub2 = {0, 0, 3};
  mesh->SetIndices(sub1, 1);
  mesh->SetIndices(sub2, 2);
  Simplifier* s = Make(mesh);
  Mesh out;
  s->ComputeMeshWithVertexCount(s->node(), out, 3);
  EXPECT_EQ(out.subMeshCount(), 3);
  EXPECT_LE(out.vertexCount(), 3);

  // Every vertex isolated: −0.01 each, no targets, ranks in heap order, an empty output.
  auto dots = std::make_shared<Mesh>("dots");
  std::vector<Vector3> pos = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  dots->SetVertices(pos);
  Simplifier* d = Make(dots);
  EXPECT_EQ(d->vertexMapping(), std::vector<int>(5, -1));
  EXPECT_EQ(d->vertexPermutation(), (std::vector<int>{4, 0, 1, 2, 3}));  // the last moves to the top
  Mesh none;
  d->ComputeMeshWithVertexCount(d->node(), none, 4);
  EXPECT_EQ(none.vertexCount(), 0);
  EXPECT_EQ(none.indexCount(), 0u);
}

// A hand-made record on a hand-made mesh: which triangles survive and in what order.
TEST_F(Build, CompactionFillsHolesFromTheBack) {
  struct Row {
    std::vector<int> indices;
    std::vector<int> perm, map;
    int k;
    std::vector<int> out;
  } rows[] = {
      // Six vertices; ranks equal ids; 5 and 4 collapse onto 0.
      // The middle triangle's first corner walks onto its stored third: degenerate, and the
      // last triangle moves into its place.
      {{0, 1, 2, 4, 5, 0, 1, 2, 3}, {0, 1, 2, 3, 4, 5}, {-1, -1, -1, -1, 0, 0}, 4, {0, 1, 2, 1, 2, 3}},
      // The same through the second corner (5 → 0, the resolved first).
      {{0, 1, 2, 0, 5, 4, 1, 2, 3}, {0, 1, 2, 3, 4, 5}, {-1, -1, -1, -1, 0, 0}, 4, {0, 1, 2, 1, 2, 3}},
      // All degenerate.
      {{0, 4, 5, 4, 5, 0}, {0, 1, 2, 3, 4, 5}, {-1, -1, -1, -1, 0, 0}, 4, {}},
      // The first degenerate, two kept: the last fills the hole.
      {{4, 5, 0, 0, 1, 2, 1, 2, 3}, {0, 1, 2, 3, 4, 5}, {-1, -1, -1, -1, 0, 0}, 4, {1, 2, 3, 0, 1, 2}},
      // A kept triangle with a repeated corner stays as it is.
      {{0, 0, 1}, {0, 1, 2, 3, 4, 5}, {-1, -1, -1, -1, 0, 0}, 4, {0, 0, 1}},
      // A walk onto a kept vertex: 5 → 3 (rank 3 < k).
      {{5, 1, 2}, {0, 1, 2, 3, 4, 5}, {-1, -1, -1, -1, 0, 3}, 4, {0, 1, 2}},
  };
  for (const Row& r : rows) {
    auto mesh = std::make_shared<Mesh>("hand");
    std::vector<Vector3> pos = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {0, 2, 0}};
    mesh->SetVertices(pos);
    mesh->SetTriangles(r.indices);
    engine::Node* node = engine::Node::New("n");
    auto* s = node->AddComponent<Simplifier>();
    s->SetMeshOriginal(mesh);
    s->SetOriginalMeshVertexCount(6);
    s->SetVertexPermutation(r.perm);
    s->SetVertexMapping(r.map);
    Mesh out;
    s->ComputeMeshWithVertexCount(node, out, r.k);
    std::vector<int> got(out.GetIndices(0).begin(), out.GetIndices(0).end());
    EXPECT_EQ(got, r.out) << ::testing::PrintToString(r.indices);
  }
}

// The corners' walks one step at a time, as the record defines them, with the numbering by
// first use and the compaction from the back: the replay must give the same indices on
// random records over random triangles (repeated corners included) for every k.
std::vector<int> WalkedIndices(const std::vector<int>& src, const std::vector<int>& perm, const std::vector<int>& map,
                               int k, int& vertices) {
  std::vector<int> idx = src, number(perm.size(), -1);
  auto walk = [&](int& x, int notA, int notB) {
    while (perm[std::size_t(x)] >= k) {
      x = map[std::size_t(x)];
      if (x == -1 || x == notA || x == notB) return false;
    }
    return true;
  };
  int c = 0;
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    int a = idx[i], b = idx[i + 1], d = idx[i + 2];
    const int sb = b, sd = d;
    if (!(walk(a, sb, sd) && walk(b, sd, a) && walk(d, a, b))) {
      idx[i] = idx[i + 1] = idx[i + 2] = -1;
      continue;
    }
    for (std::size_t j = 0; j < 3; ++j) {
      int& out = number[std::size_t(j == 0 ? a : j == 1 ? b : d)];
      if (out == -1) out = c++;
      idx[i + j] = out;
    }
  }
  const int e = int(idx.size());
  int j = e - 1, i = 0;
  while (j >= 1 && i < j) {
    if (idx[std::size_t(j)] == -1) {
      j -= 3;
      continue;
    }
    while (i < j && idx[std::size_t(i)] != -1) i += 3;
    if (i >= j) break;
    for (int t = 0; t < 3; ++t) std::swap(idx[std::size_t(i + t)], idx[std::size_t(j - 2 + t)]);
    i += 3;
    j -= 3;
  }
  idx.resize(std::size_t(j < e - 1 ? j + 1 : e));
  vertices = c;
  return idx;
}

TEST_F(Build, TheReplayEqualsTheCornerWalksOnRandomRecords) {
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    const int n = 4 + int(rng() % 24);
    auto mesh = std::make_shared<Mesh>("random");
    std::vector<Vector3> pos(static_cast<std::size_t>(n));
    for (int x = 0; x < n; ++x) pos[std::size_t(x)] = {float(x), float(x % 3), 0};
    mesh->SetVertices(pos);
    std::vector<int> src(3 * (1 + rng() % 30));
    for (int& v : src) v = int(rng() % std::uint32_t(n));
    mesh->SetTriangles(src);
    // Ranks: a random order; targets: −1 or a vertex of lower rank.
    const auto un = static_cast<std::size_t>(n);
    std::vector<int> byRank(un), perm(un), map(un, -1);
    std::iota(byRank.begin(), byRank.end(), 0);
    std::shuffle(byRank.begin(), byRank.end(), rng);
    for (int r = 0; r < n; ++r) perm[std::size_t(byRank[std::size_t(r)])] = r;
    for (int r = 1; r < n; ++r)
      if (rng() % 5 != 0) map[std::size_t(byRank[std::size_t(r)])] = byRank[rng() % std::uint32_t(r)];
    engine::Node* node = engine::Node::New("n");
    auto* s = node->AddComponent<Simplifier>();
    s->SetMeshOriginal(mesh);
    s->SetOriginalMeshVertexCount(n);
    s->SetVertexPermutation(perm);
    s->SetVertexMapping(map);
    Mesh out;
    for (int k = n - 1; k >= 3; --k) {
      s->ComputeMeshWithVertexCount(node, out, k);
      int vertices = 0;
      const std::vector<int> want = WalkedIndices(src, perm, map, k, vertices);
      EXPECT_EQ(std::vector<int>(out.GetIndices(0).begin(), out.GetIndices(0).end()), want) << round << " k " << k;
      EXPECT_EQ(out.vertexCount(), vertices) << round << " k " << k;
    }
  }
}

// Built records chain their targets far deeper than random ones: the same comparison on them.
TEST_F(Build, TheReplayEqualsTheCornerWalksOnBuiltRecords) {
  for (const auto& mesh : {Sphere(12, 16), Grid(20, 13)}) {
    Simplifier* s = Make(mesh);
    const std::vector<int> src(mesh->GetIndices(0).begin(), mesh->GetIndices(0).end());
    Mesh out;
    for (int k = mesh->vertexCount() - 1; k >= 3; --k) {
      s->ComputeMeshWithVertexCount(s->node(), out, k);
      int vertices = 0;
      const std::vector<int> want = WalkedIndices(src, s->vertexPermutation(), s->vertexMapping(), k, vertices);
      ASSERT_EQ(std::vector<int>(out.GetIndices(0).begin(), out.GetIndices(0).end()), want) << mesh->name() << " k " << k;
      ASSERT_EQ(out.vertexCount(), vertices) << mesh->name() << " k " << k;
    }
  }
}

// One simplifier keeps state between outputs (the walks' ends, the deep triangle lists'
// counts): counts jumping up and down across those lists, at their edges and between them,
// must give what a simplifier replaying only that count gives, byte for byte.
TEST_F(Build, CountsInAnyOrderReplayAsAFreshSimplifierWould) {
  auto mesh = Sphere(14, 18);
  Simplifier* s = Make(mesh);
  const int n = s->originalMeshVertexCount();
  std::vector<int> counts = {n / 8, n - 1, n / 4 + 1, n / 8 - 1, n / 2, n / 4, n / 2 + 1, 3, n / 4 - 1, n / 8,
                             n / 2 - 1, n / 8 + 1, n / 2, 3, n - 1, n / 4};
  std::mt19937 rng(11);
  for (int i = 0; i < 40; ++i) counts.push_back(3 + int(rng() % std::uint32_t(n - 3)));
  auto bytes = [](auto span) {
    const auto* p = reinterpret_cast<const unsigned char*>(span.data());
    return std::vector<unsigned char>(p, p + span.size_bytes());
  };
  Mesh out;
  for (int k : counts) {
    ASSERT_GE(k, 3);
    s->ComputeMeshWithVertexCount(s->node(), out, k);
    engine::Node* node = engine::Node::New("fresh");
    auto* fresh = node->AddComponent<Simplifier>();
    fresh->SetMeshOriginal(mesh);
    fresh->SetOriginalMeshVertexCount(n);
    fresh->SetOriginalMeshSize(s->originalMeshSize());
    fresh->SetVertexPermutation(s->vertexPermutation());
    fresh->SetVertexMapping(s->vertexMapping());
    Mesh want;
    fresh->ComputeMeshWithVertexCount(node, want, k);
    EXPECT_EQ(bytes(out.vertices()), bytes(want.vertices())) << k;
    EXPECT_EQ(bytes(out.normals()), bytes(want.normals())) << k;
    EXPECT_EQ(bytes(out.uv()), bytes(want.uv())) << k;
    EXPECT_EQ(bytes(out.GetIndices(0)), bytes(want.GetIndices(0))) << k;
  }
}

TEST_F(Build, ACorruptRecordLeavesTheOutputAsItWas) {
  struct Row {
    int n;
    std::vector<int> perm, map;
  } rows[] = {
      {4, {0, 1, 2}, {-1, -1, -1, -1}},         // short
      {4, {0, 1, 1, 3}, {-1, -1, -1, -1}},      // no permutation
      {4, {0, 1, 2, 3}, {-1, -1, -1, 9}},       // target beyond
      {4, {0, 1, 2, 3}, {-1, 3, -1, -1}},       // target of a higher rank (a loop)
      {4, {0, 1, 2, 3}, {-1, -1, -1, -7}},
      {5, {0, 1, 2, 3, 4}, {-1, -1, -1, -1, -1}},  // the mesh has 4
  };
  auto mesh = Grid(1, 1);
  for (const Row& r : rows) {
    halltest::LogCapture log;
    engine::Node* node = engine::Node::New("n");
    auto* s = node->AddComponent<Simplifier>();
    s->SetMeshOriginal(mesh);
    s->SetOriginalMeshVertexCount(r.n);
    s->SetVertexPermutation(r.perm);
    s->SetVertexMapping(r.map);
    Mesh out("before");
    std::vector<Vector3> one = {{9, 9, 9}};
    out.SetVertices(one);
    s->ComputeMeshWithVertexCount(node, out, 3);
    s->ComputeMeshWithVertexCount(node, out, 10);
    EXPECT_EQ(out.vertexCount(), 1);
    EXPECT_EQ(out.name(), "before");
    EXPECT_EQ(log.Count("Simplifier on n"), 1) << ::testing::PrintToString(r.map);
  }
}

TEST_F(Build, ABadSourceFailsTheBuildBeforeTheRecordChanges) {
  Simplifier* s = Make(Grid(2, 2));
  const auto before = s->vertexPermutation();
  auto steps = s->ProgressiveMesh(s->node(), nullptr, {}, "x");
  EXPECT_THROW(steps->MoveNext(), std::invalid_argument);
  EXPECT_EQ(s->vertexPermutation(), before);
  EXPECT_EQ(s->originalMeshVertexCount(), 9);
}

}  // namespace
}  // namespace simptest
