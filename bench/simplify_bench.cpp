// The progressive mesh: building the record beside meshoptimizer's meshopt_simplify reducing
// to the same triangle count (with both results' mean distance to the source as counters),
// the first cost pass on 1, 8 and every core's worth of workers (threads running the pass,
// the caller among them: 1 is the caller alone), and the replay at 25, 40, 50 and 75 % beside a
// bare gather of the kept vertices and indices (its floor) and meshopt_simplify doing the
// same reduction from scratch.
#include <benchmark/benchmark.h>
#include <meshoptimizer.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "effects/mesh_simplifier/CostCompution.h"
#include "effects/mesh_simplifier/Simplifier.h"
#include "engine/Engine.h"
#include "engine/Jobs.h"
#include "engine/MeshFilter.h"
#include "engine/Node.h"

namespace {

using engine::Vector3;

// A bumpy sphere of about `vertices` vertices with a texture seam.
std::shared_ptr<engine::Mesh> Surface(int vertices) {
  // The sizes land a little under the request. For 10,000, segments is int(141.4) = 141 and rings
  // is 10000 / 142 - 1 = 69, so the grid has 70 rows of 142, or 9,940 vertices. The floor of 2
  // rings keeps a tiny request from giving a flat or empty grid.
  const int segments = int(std::sqrt(double(vertices) * 2)), rings = std::max(2, vertices / (segments + 1) - 1);
  auto m = std::make_shared<engine::Mesh>("surface");
  std::vector<Vector3> v, n;
  std::vector<engine::Vector2> uv;
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s <= segments; ++s) {
      // th runs from pole to pole and ph once around. Column s = segments repeats the positions of
      // column 0 with u = 1 in place of 0; those doubled vertices are the seam. The whole row r =
      // 0 falls on one point.
      const float th = float(M_PI) * float(r) / float(rings), ph = 2 * float(M_PI) * float(s) / float(segments);
      const float bump = 1 + 0.05f * std::sin(th * 9) * std::cos(ph * 7);
      const Vector3 p{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
      v.push_back(p * bump);
      n.push_back(p);
      uv.push_back({float(s) / float(segments), float(r) / float(rings)});
    }
  std::vector<int> idx;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // A row holds segments + 1 vertices, so c and d lie straight below a and b. With 141
      // segments, r = 1 and s = 0 give a = 142, b = 143, c = 284, d = 285.
      const int a = r * (segments + 1) + s, b = a + 1, c = a + segments + 1, d = c + 1;
      idx.insert(idx.end(), {a, b, c, b, d, c});
    }
  m->SetVertices(v);
  m->SetNormals(n);
  m->SetUV(uv);
  m->SetTriangles(idx);
  return m;
}

// Members are initialised in the order declared, so the engine stands before the node and
// component are made in it, and it is destroyed after the mesh reference is dropped. Keep `engine`
// first.
struct Fixture {
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
  engine::Node* node = engine::Node::New("Body");
  Tarnel::Simplifier* simplifier = node->AddComponent<Tarnel::Simplifier>();
  std::shared_ptr<engine::Mesh> mesh;
  explicit Fixture(int vertices) : mesh(Surface(vertices)) {
    node->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
  }
  // Drains the stepwise build in one go. The benchmarks here call ComputeMeshWithVertexCount only
  // after this has run to its end.
  void Build() {
    auto steps = simplifier->ProgressiveMesh(node, mesh, {}, "Body");
    while (steps->MoveNext()) {
    }
  }
};

std::vector<unsigned> Indices(const engine::Mesh& m) {
  // Held in a local because both iterators below must come from one and the same vector.
  std::vector<int> t = m.triangles();
  return {t.begin(), t.end()};
}

// Closest point of triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
Vector3 Closest(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
  const Vector3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
  // The dot products tell which region of the triangle's plane p projects into. Corners are tried
  // first, then edges, and what is left is the inside, so the order of these returns matters.
  if (d1 <= 0 && d2 <= 0) return a;
  const Vector3 bp = p - b;
  const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  // d1 / (d1 - d3) is how far along ab the foot of p lies. With a = (0,0,0), b = (4,0,0), c =
  // (0,4,0) and p = (1,-1,0), d1 = 4, d3 = -12 and vc = -64, so the fraction is 0.25 and the
  // answer (1,0,0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const Vector3 cp = p - c;
  const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Inside, va, vb and vc are the unscaled barycentric weights. For the same triangle and p =
  // (1,1,5) they are 128, 64 and 64, so b and c each weigh 0.25 and the answer is (1,1,0).
  const float denom = 1 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Mean distance of a sample of the source's vertices to the reduced surface.
double MeanDistance(std::span<const Vector3> source, std::span<const Vector3> pos, const std::vector<unsigned>& idx) {
  // Without triangles no distance could be found and the 1e30 start value would end up in the
  // mean.
  if (idx.empty()) return 0;
  // Samples about 400 vertices, since each one is tried against every triangle. 9,940 vertices
  // give step 24 and 415 samples.
  const std::size_t step = std::max<std::size_t>(1, source.size() / 400);
  double sum = 0;
  int count = 0;
  for (std::size_t i = 0; i < source.size(); i += step, ++count) {
    float best = 1e30f;
    // `best` stands first in std::min on purpose: a triangle with coinciding corners can make
    // Closest divide 0 by 0, and a comparison with NaN then leaves `best` as it was.
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3)
      best = std::min(best, (source[i] - Closest(source[i], pos[idx[t]], pos[idx[t + 1]], pos[idx[t + 2]])).magnitude());
    sum += best;
  }
  return sum / count;
}

void BuildRecord(benchmark::State& state) {
  Fixture f(int(state.range(0)));
  for (auto _ : state) f.Build();
  engine::Mesh out;
  // The counters describe one reduction to half the vertices, made after the timed loop; only the
  // builds are timed.
  const int k = f.mesh->vertexCount() / 2;
  f.simplifier->ComputeMeshWithVertexCount(f.node, out, k);
  state.counters["vertices"] = f.mesh->vertexCount();
  state.counters["triangles"] = double(out.indexCount() / 3);
  state.counters["distance"] = MeanDistance(f.mesh->vertices(), out.vertices(), Indices(out));
}

void MeshoptToTheSameTriangles(benchmark::State& state) {
  Fixture f(int(state.range(0)));
  f.Build();
  engine::Mesh ours;
  // This untimed reduction only supplies the index count that meshopt_simplify is given as its
  // target.
  f.simplifier->ComputeMeshWithVertexCount(f.node, ours, f.mesh->vertexCount() / 2);
  const std::vector<unsigned> src = Indices(*f.mesh);
  // meshopt_simplify needs room for the full source index count in the worst case, not just for
  // the target.
  std::vector<unsigned> dst(src.size());
  std::size_t n = 0;
  for (auto _ : state) {
    // Positions are passed as a float pointer with a Vector3 stride. The error limit of 1.0 is
    // relative to the mesh's extent, loose enough to leave the index count as the aim. The
    // returned n can still stay above that target.
    n = meshopt_simplify(dst.data(), src.data(), src.size(), &f.mesh->vertices().data()->x, f.mesh->vertices().size(),
                         sizeof(Vector3), ours.indexCount(), 1.0f, 0, nullptr);
    benchmark::DoNotOptimize(dst.data());
  }
  // Only the first n entries are the result. They index the source's own vertices, which is why
  // the source positions are passed for both sides of the distance.
  dst.resize(n);
  state.counters["triangles"] = double(n / 3);
  state.counters["distance"] = MeanDistance(f.mesh->vertices(), f.mesh->vertices(), dst);
}

// Fills the simplifier's lists by hand, with the one submesh 0, so that the loop times the cost
// computation alone and not the rest of a build.
void CostPass(benchmark::State& state) {
  engine::Jobs::SetWorkerCount(int(state.range(1)));
  Fixture f(int(state.range(0)));
  auto& s = *f.simplifier;
  s.SetOriginalMeshSize(2);
  // One empty triangle list has to exist before the faces of submesh 0 are added to it.
  s._listTriangles.assign(1, {});
  s.AddVertices(f.mesh->vertices(), f.mesh->vertices(), *f.mesh);
  s.AddFaceListSubMesh(0, f.mesh->GetIndices(0), 0);
  // One cost and one target per vertex, allocated before the loop and overwritten by each pass.
  std::vector<float> costs(s._listVertices.size());
  std::vector<int> targets(costs.size());
  for (auto _ : state) Tarnel::CostCompution::Compute(s._listVertices, s._listTriangles, {}, s.Settings(), costs, targets);
  // The worker count is static and outlives this function, so it is put back to 0 for the
  // benchmarks that follow.
  engine::Jobs::SetWorkerCount(0);
}

// Builds the record and replays it once before any timing, so `out` already holds the reduced mesh
// whose counts the floor and the meshoptimizer run read.
struct Replay : Fixture {
  engine::Mesh out;
  int k;
  Replay(int vertices, int percent) : Fixture(vertices) {
    Build();
    // Rounds down: 25 % of 49,769 vertices is 12,442.
    k = mesh->vertexCount() * percent / 100;
    simplifier->ComputeMeshWithVertexCount(node, out, k);
  }
};

void ReplayRecord(benchmark::State& state) {
  Replay r(int(state.range(0)), int(state.range(1)));
  for (auto _ : state) r.simplifier->ComputeMeshWithVertexCount(r.node, r.out, r.k);
  state.counters["vertices"] = r.out.vertexCount();
}

// The floor: the kept vertices' attributes and the kept triangles' indices gathered into a
// mesh, with the renumbering and triangle list known beforehand.
void ReplayFloor(benchmark::State& state) {
  Replay r(int(state.range(0)), int(state.range(1)));
  const auto& perm = r.simplifier->vertexPermutation();
  std::vector<int> kept;
  // perm gives each source vertex its rank in the reduction, and a vertex survives when its rank
  // is below k. `kept` therefore runs in ascending source order.
  for (int x = 0; x < int(perm.size()); ++x)
    if (perm[std::size_t(x)] < r.k) kept.push_back(x);
  // Made as long as the replay's vertex list, so the replay's triangle indices stay within the
  // gathered arrays.
  kept.resize(std::size_t(r.out.vertexCount()));
  const std::vector<int> tris(r.out.triangles());
  std::vector<Vector3> v(kept.size()), n(kept.size());
  std::vector<engine::Vector2> uv(kept.size());
  std::vector<int> idx(tris.size());
  const auto sv = r.mesh->vertices();
  const auto sn = r.mesh->normals();
  const auto su = r.mesh->uv();
  engine::Mesh out;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kept.size(); ++i) {
      v[i] = sv[std::size_t(kept[i])];
      n[i] = sn[std::size_t(kept[i])];
      uv[i] = su[std::size_t(kept[i])];
    }
    std::copy(tris.begin(), tris.end(), idx.begin());
    // The old indices go before the vertices are replaced and the new ones come last, so no index
    // list is ever paired with arrays it was not made for.
    out.ClearTriangles();
    out.SetVertices(v);
    out.SetNormals(n);
    out.SetUV(uv);
    out.SetTriangles(idx);
    benchmark::DoNotOptimize(out.vertices().data());
  }
}

void ReplayMeshopt(benchmark::State& state) {
  Replay r(int(state.range(0)), int(state.range(1)));
  const std::vector<unsigned> src = Indices(*r.mesh);
  std::vector<unsigned> dst(src.size());
  for (auto _ : state) {
    // Starts from the full source indices every time, aiming at the index count the replay reached
    // for the same percentage.
    const std::size_t n = meshopt_simplify(dst.data(), src.data(), src.size(), &r.mesh->vertices().data()->x,
                                           r.mesh->vertices().size(), sizeof(Vector3), r.out.indexCount(), 1.0f, 0, nullptr);
    benchmark::DoNotOptimize(n);
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {10000, 50000, 200000}) b->Arg(n);
  // A fixed three iterations, as one build of the largest mesh is already long enough to measure.
  b->Unit(benchmark::kMillisecond)->Iterations(3);
}
void Workers(benchmark::internal::Benchmark* b) {
  // hardware_concurrency may return 0 when the count is unknown; the maximum with 2 then still
  // gives a run with more than one worker.
  for (int w : {1, 8, std::max(2, int(std::thread::hardware_concurrency()))}) b->Args({50000, w});
  b->ArgNames({"vertices", "workers"})->Unit(benchmark::kMillisecond);
}
void Percents(benchmark::internal::Benchmark* b) {
  // 40 % lies between the deep triangle lists' counts (n / 2 and n / 4), the others on them
  // (25 and 50 %) or above them (75 %).
  for (int p : {25, 40, 50, 75}) b->Args({50000, p});
  b->ArgNames({"vertices", "percent"})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BuildRecord)->Apply(Sizes);
BENCHMARK(MeshoptToTheSameTriangles)->Apply(Sizes);
// Real time, because CPU time would by default count only the calling thread and miss the workers'
// share.
BENCHMARK(CostPass)->Apply(Workers)->UseRealTime();
BENCHMARK(ReplayRecord)->Apply(Percents);
BENCHMARK(ReplayFloor)->Apply(Percents);
BENCHMARK(ReplayMeshopt)->Apply(Percents);

}  // namespace

BENCHMARK_MAIN();
