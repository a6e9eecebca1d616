// Record checking and replay with arbitrary records on a fixed mesh: whatever ranks and
// targets a bundle carries, the replay either refuses the record (the output untouched) or
// writes a mesh of at most k vertices whose indices lie below its vertex count.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "effects/mesh_simplifier/Simplifier.h"
#include "engine/Engine.h"
#include "engine/Node.h"

namespace {

std::shared_ptr<engine::Mesh> FixedMesh() {
  auto m = std::make_shared<engine::Mesh>("fixed");
  std::vector<engine::Vector3> v;
  std::vector<engine::Vector3> n;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      v.push_back({float(x), float(y), 0});
      n.push_back({0, 0, 1});
    }
  std::vector<int> idx;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      const int a = y * 4 + x;
      idx.insert(idx.end(), {a, a + 4, a + 1, a + 1, a + 4, a + 5});
    }
  idx.insert(idx.end(), {0, 0, 5});  // a repeated corner
  m->SetVertices(v);
  m->SetNormals(n);
  m->SetTriangles(idx);
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::Engine* live = new engine::Engine();
  static auto mesh = FixedMesh();
  (void)live;
  if (size < 2) return 0;
  const int n = mesh->vertexCount();
  // Byte 0: the vertex count the record claims (around the mesh's); byte 1: k; then pairs.
  const int claimed = n - 2 + int(data[0] % 5);
  const int k = int(data[1] % 24);
  std::vector<int> perm, map;
  for (std::size_t i = 2; i + 1 < size; i += 2) {
    perm.push_back(int(std::int8_t(data[i])));
    map.push_back(int(std::int8_t(data[i + 1])));
  }
  engine::Node* node = engine::Node::New("fuzz");
  auto* s = node->AddComponent<Tarnel::Simplifier>();
  s->SetMeshOriginal(mesh);
  s->SetOriginalMeshVertexCount(claimed);
  s->SetVertexPermutation(perm);
  s->SetVertexMapping(map);
  engine::Mesh out("out");
  std::vector<engine::Vector3> marker = {{7, 7, 7}};
  out.SetVertices(marker);
  const bool good = s->CheckRecord().empty();
  s->ComputeMeshWithVertexCount(node, out, k);
  if (!good && (out.vertexCount() != 1 || out.name() != "out")) std::abort();
  if (good && k >= 3 && k < claimed && out.vertexCount() > k) std::abort();
  for (int i : out.triangles())
    if (i < 0 || i >= out.vertexCount()) std::abort();
  engine::Object::DestroyImmediate(node);
  return 0;
}
