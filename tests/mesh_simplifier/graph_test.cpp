// The working graph and the heap: face slots, neighbour links, borders, normals and the heap's
// tie rules, and every invariant after random collapses on random meshes.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

#include "Shapes.h"
#include "effects/mesh_simplifier/Heap.h"
#include "effects/mesh_simplifier/MeshGraph.h"
#include "effects/mesh_simplifier/Simplifier.h"
#include "engine/Engine.h"
#include "engine/Jobs.h"
#include "engine/Node.h"

namespace simptest {
namespace {

using Tarnel::Heap;
using Tarnel::Triangle;
using Tarnel::Vertex;
using engine::Vector3;

// IDs count up from 0, so a vertex's ID is also its index in the vector. Heaps and triangles keep
// raw pointers to the elements, so the vector must not grow once a test has handed them out.
std::vector<Vertex> Vertices(std::initializer_list<Vector3> ps) {
  std::vector<Vertex> v;
  v.reserve(ps.size());
  int id = 0;
  for (Vector3 p : ps) v.emplace_back(p, p, id++, engine::Vector2{}, Vector3{});
  return v;
}

// Reads the IDs in array order rather than sorted order, which lets a test pin the exact slot each
// vertex takes when costs tie.
std::vector<int> Slots(const Heap<Vertex>& h) {
  std::vector<int> ids;
  for (const Vertex* v : h.elements()) ids.push_back(v->ID);
  return ids;
}

TEST(Heap, EqualCostsKeepTheirSlots) {
  auto v = Vertices({{}, {}, {}});
  auto h = Heap<Vertex>::CreateMinHeap();
  for (Vertex& x : v) h.Insert(&x);
  EXPECT_EQ(Slots(h), (std::vector<int>{0, 1, 2}));
  // The cost has not changed, so neither the upward nor the downward pass may swap the vertex with
  // an equal one.
  h.ModifyValue(2, &v[2]);
  h.ModifyValue(0, &v[0]);
  EXPECT_EQ(Slots(h), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(h.ExtractTop(), &v[0]);
  EXPECT_EQ(Slots(h), (std::vector<int>{2, 1}));  // the last moves to the top and stays (equal)
  // HeapIndex is the way back from a vertex to its slot, and callers pass it to ModifyValue, so it
  // has to follow each move.
  for (int i = 0; i < h.Size(); ++i) EXPECT_EQ(h.elements()[std::size_t(i)]->HeapIndex, i);
}

TEST(Heap, MovesUpAndDownAndHeapifiesAList) {
  auto v = Vertices({{}, {}, {}, {}, {}, {}});
  const float costs[] = {5, 3, 8, 1, 9, 2};
  for (std::size_t i = 0; i < v.size(); ++i) v[i].ObjDist = costs[i];
  auto h = Heap<Vertex>::CreateMinHeap();
  for (Vertex& x : v) h.Insert(&x);
  EXPECT_EQ(h.Top(), &v[3]);
  // The new cost is written first, because the heap compares the ObjDist it reads through the
  // pointer. ModifyValue then moves the vertex from its present slot in whichever direction is
  // needed.
  v[4].ObjDist = 0;  // up
  h.ModifyValue(v[4].HeapIndex, &v[4]);
  EXPECT_EQ(h.Top(), &v[4]);
  v[4].ObjDist = 100;  // down
  h.ModifyValue(v[4].HeapIndex, &v[4]);
  std::vector<float> out;
  while (h.Size() > 0) out.push_back(h.ExtractTop()->ObjDist);
  // Draining the heap checks the whole order, not just the top. Vertex 4 comes out last with 100
  // in place of its first cost, 9.
  EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 5, 8, 100}));
  try {
    h.ExtractTop();
    ADD_FAILURE() << "no underflow";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Heap underflow");
  }
  EXPECT_EQ(h.Size(), 0);

  std::vector<Vertex*> list;
  for (Vertex& x : v) list.push_back(&x);
  // Costs are 5, 3, 8, 1, 9, 2 again, so vertex 4 is the largest and vertex 3 the smallest.
  v[4].ObjDist = 9;
  auto max = Heap<Vertex>::CreateMaxHeap(list);
  EXPECT_EQ(max.Top(), &v[4]);
  // A vertex has a single HeapIndex, so building this heap overwrites the slots the max heap
  // recorded. The max heap is not used after this.
  auto min = Heap<Vertex>::CreateMinHeap(list);
  EXPECT_EQ(min.Top(), &v[3]);
  for (int i = 0; i < min.Size(); ++i) {
    const Vertex* x = min.elements()[std::size_t(i)];
    EXPECT_EQ(x->HeapIndex, i);
    if (i > 0) {
      // The parent of slot i is (i - 1) / 2, so slots 3 and 4 both compare with slot 1. Equal
      // costs are allowed.
      EXPECT_LE(min.elements()[std::size_t((i - 1) / 2)]->ObjDist, x->ObjDist);
    }
  }
}

TEST(Heap, OfTwoEqualChildrenTheLeftRises) {
  auto v = Vertices({{}, {}, {}});
  v[0].ObjDist = 5;
  v[1].ObjDist = 1;
  v[2].ObjDist = 1;
  auto h = Heap<Vertex>::CreateMinHeap(std::vector<Vertex*>{&v[0], &v[1], &v[2]});
  // The 5 in slot 0 sinks, and its children tie at 1. Taking the left one gives 1, 0, 2; taking
  // the right one would give 2, 1, 0.
  EXPECT_EQ(Slots(h), (std::vector<int>{1, 0, 2}));
}

TEST(Graph, BordersNormalsAndFaceSlots) {
  // Two triangles sharing the edge 1-2, and a vertex 4 coincident with 0 sharing nothing.
  auto v = Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 0}});
  Triangle t0(0, &v[0], &v[1], &v[2], 0, 1, 2, true);
  Triangle t1(1, &v[1], &v[3], &v[2], 1, 3, 2, true);
  EXPECT_EQ(t0.Normal, Vector3(0, 0, 1));
  // Vertex 2 is a corner of both triangles but is linked once. Constructing a triangle is enough
  // to fill the lists of its corners.
  EXPECT_EQ(v[1].ListNeighbors, (std::vector<Vertex*>{&v[0], &v[2], &v[3]}));
  EXPECT_TRUE(v[0].IsBorder());
  EXPECT_TRUE(v[1].IsBorder());  // 0 and 3 are used once
  v[4].ListNeighbors = {&v[0]};
  // A border needs a neighbour that shares exactly one face. Vertex 4 has a neighbour but no face,
  // so the count is 0 and it is not a border.
  EXPECT_FALSE(v[4].IsBorder());
  auto line = Vertices({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
  Triangle flat(2, &line[0], &line[1], &line[2], 0, 1, 2, true);
  // Collinear corners give a zero cross product, and the normal must stay zero instead of becoming
  // NaN through a division by zero length.
  EXPECT_EQ(flat.Normal, Vector3(0, 0, 0));

  // Destroying the last face of a list leaves the others' slots alone.
  Triangle t2(2, &v[1], &v[2], &v[3], 1, 2, 3, true);
  ASSERT_EQ(v[1].ListFaces.size(), 3u);
  // Destructor is an ordinary method that unlinks the triangle from its corners. The object itself
  // lives on until the end of the scope.
  t2.Destructor();
  EXPECT_EQ(v[1].ListFaces, (std::vector<Triangle*>{&t0, &t1}));
  // FaceSlots[k] is the triangle's position in the ListFaces of its corner k. Vertex 1 is corner 1
  // of t0 but corner 0 of t1.
  EXPECT_EQ(t0.FaceSlots[1], 0);
  EXPECT_EQ(t1.FaceSlots[0], 1);
  // Destroying the first moves the last into its slot.
  t0.Destructor();
  EXPECT_EQ(v[1].ListFaces, (std::vector<Triangle*>{&t1}));
  EXPECT_EQ(t1.FaceSlots[0], 0);
  EXPECT_TRUE(v[0].ListFaces.empty());
  // 0 shares no triangle with 1 or 2 any more.
  EXPECT_EQ(std::count(v[1].ListNeighbors.begin(), v[1].ListNeighbors.end(), &v[0]), 0);
}

TEST(Graph, ARepeatedCornerHoldsTwoSlotsAndLeavesBoth) {
  auto v = Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  Triangle other(0, &v[0], &v[1], &v[2], 0, 1, 2, true);
  Triangle twice(1, &v[0], &v[0], &v[1], 0, 0, 1, true);
  Triangle last(2, &v[2], &v[0], &v[1], 2, 0, 1, true);
  // Vertex 0 fills two corners of the second triangle, so that triangle appears twice in its list,
  // yet the vertex never becomes its own neighbour.
  EXPECT_EQ(v[0].ListFaces, (std::vector<Triangle*>{&other, &twice, &twice, &last}));
  EXPECT_EQ(std::count(v[0].ListNeighbors.begin(), v[0].ListNeighbors.end(), &v[0]), 0);
  twice.Destructor();
  ASSERT_EQ(v[0].ListFaces.size(), 2u);
  // Filling the freed slots may reorder the list, so the order is left open and only the link from
  // each face back to its slot is checked.
  for (Triangle* t : v[0].ListFaces) {
    const int k = t->IndexOf(&v[0]);
    EXPECT_EQ(v[0].ListFaces[std::size_t(t->FaceSlots[std::size_t(k)])], t);
  }
}

// Every invariant of the graph's live part.
void ExpectInvariants(const std::vector<Vertex>& vertices, const std::vector<char>& alive) {
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    if (!alive[i]) continue;
    const Vertex& v = vertices[i];
    for (std::size_t p = 0; p < v.ListFaces.size(); ++p) {
      const Triangle* t = v.ListFaces[p];
      // All three corners are tried, because a face with a repeated corner owns two slots and a
      // search that stops at the first match would miss the second.
      bool holds = false;
      for (std::size_t k = 0; k < 3; ++k)
        if (t->Vertices[k] == &v && std::size_t(t->FaceSlots[k]) == p) holds = true;
      ASSERT_TRUE(holds) << "vertex " << i << " slot " << p;
      for (const Vertex* w : t->Vertices) {
        ASSERT_TRUE(alive[std::size_t(w->ID)]) << "a live face of " << i << " has a removed corner";
        if (w != &v) {
          ASSERT_EQ(std::count(v.ListNeighbors.begin(), v.ListNeighbors.end(), w), 1) << i << "-" << w->ID;
        }
      }
    }
    for (const Vertex* n : v.ListNeighbors) {
      ASSERT_NE(n, &v);
      ASSERT_TRUE(alive[std::size_t(n->ID)]) << i << " links a removed vertex";
    }
  }
}

TEST(Graph, InvariantsHoldAfterRandomCollapses) {
  engine::Engine engine;
  // The fixed seed and plain remainders repeat the same meshes on each run, so a failing round can
  // be reproduced.
  std::mt19937 rng(7);
  for (int round = 0; round < 12; ++round) {
    // A random mesh over few positions (so coincident vertices occur), degenerate triangles
    // (repeated corners) included.
    const int n = 6 + int(rng() % 30);
    std::vector<Vector3> pos(static_cast<std::size_t>(n));
    // There are 4 * 4 * 2 = 32 possible positions for 6 to 35 vertices. The braces also fix the
    // order of the three draws.
    for (Vector3& p : pos) p = {float(rng() % 4), float(rng() % 4), float(rng() % 2)};
    std::vector<int> idx;
    const int tris = 1 + int(rng() % 40);
    for (int t = 0; t < tris; ++t) {
      const int a = int(rng() % unsigned(n));
      const int b = rng() % 5 == 0 ? a : int(rng() % unsigned(n));
      idx.insert(idx.end(), {a, b, int(rng() % unsigned(n))});
    }
    auto mesh = std::make_shared<engine::Mesh>("random");
    mesh->SetVertices(pos);
    mesh->SetTriangles(idx);
    engine::Node* node = engine::Node::New("r");
    auto* s = node->AddComponent<Tarnel::Simplifier>();
    // The build's first half, then collapses of random heap tops while checking.
    s->SetMeshOriginal(mesh);
    s->SetOriginalMeshSize(4);
    // Submesh 0 needs its triangle list in place before faces are added to it.
    s->_listTriangles.assign(1, {});
    s->AddVertices(mesh->vertices(), mesh->vertices(), *mesh);
    s->AddFaceListSubMesh(0, mesh->GetIndices(0), 0);
    std::vector<char> alive(std::size_t(n), 1);
    ExpectInvariants(s->_listVertices, alive);
    for (Vertex& v : s->_listVertices) {
      // The cost comes before the insertion, since the heap places a vertex by the cost it holds
      // at that moment.
      s->ComputeEdgeCostAtVertex(v, {});
      s->_heap.Insert(&v);
    }
    while (s->_heap.Size() > 0) {
      Vertex* m = s->_heap.ExtractTop();
      // Cleared before the collapse, so the check that follows skips this vertex and fails if a
      // live face or neighbour list still refers to it.
      alive[std::size_t(m->ID)] = 0;
      // The chosen target may itself have been removed by now. In that case the collapse gets no
      // target.
      s->Collapse(m, m->CollapseVertex && alive[std::size_t(m->CollapseVertex->ID)] ? m->CollapseVertex : nullptr);
      ExpectInvariants(s->_listVertices, alive);
      // A failed ASSERT returns only from the helper, so the test has to stop itself here.
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace simptest
