/*
 * Checks how Mesh guards its data, survives a trip through its text form and reaches nodes through
 * bundles. Quad builds the shared input, two triangles over four vertices with every attribute
 * set. The plain tests call the setters on it directly, and the MeshFile tests go through Encode
 * and Decode. The MeshAssets tests pack mesh text into an in-memory bundle, load it by name and
 * read the result back from the load or from instantiated nodes.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/Engine.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/Node.h"
#include "engine/NodeTemplate.h"
#include "engine/Transform.h"
#include "tests/support/Assets.h"
#include "tests/support/LogCapture.h"

namespace meshtest {
namespace {

using namespace engine;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A quad of two triangles with every attribute.
std::shared_ptr<Mesh> Quad() {
  // Order matters here: SetNormals measures its array against the vertex count, so the vertices go
  // in first, and the sub-mesh count is 2 before indices are written to sub-mesh 1.
  auto m = std::make_shared<Mesh>("quad");
  std::vector<Vector3> v = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}};
  m->SetVertices(v);
  std::vector<Vector3> n(4, {0, 0, -1});
  m->SetNormals(n);
  std::vector<Vector2> uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m->SetUV(uv);
  std::vector<Color32> c(4, Color32(10, 20, 30, 40));
  m->SetColors32(c);
  // Four bone indices, then their four weights: bones 1 and 0 each pull a vertex by half. The two
  // bindposes below cover both indices.
  std::vector<BoneWeight> w(4, BoneWeight{1, 0, 0, 0, 0.5f, 0.5f, 0, 0});
  m->SetBoneWeights(w);
  std::vector<Matrix4x4> bp(2);
  m->SetBindposes(bp);
  m->SetSubMeshCount(2);
  std::vector<int> a = {0, 1, 2}, b = {2, 3, 0};
  m->SetIndices(a, 0);
  m->SetIndices(b, 1);
  return m;
}

TEST(Mesh, SettersCheckLengthsAndIndicesAndRecomputeBounds) {
  auto m = Quad();
  // The vertices span x 0 to 1 and y 0 to 2, which gives the centre (0.5, 1, 0) and the size (1,
  // 2, 0) without an explicit recompute call.
  EXPECT_EQ(m->bounds().center, Vector3(0.5f, 1, 0));
  EXPECT_EQ(m->bounds().size, Vector3(1, 2, 0));
  EXPECT_EQ(m->triangles(), (std::vector<int>{0, 1, 2, 2, 3, 0}));
  std::vector<Vector3> three(3);
  EXPECT_THROW(m->SetNormals(three), std::invalid_argument);
  // With four vertices the highest valid index is 3, so 4 is the first one refused.
  std::vector<int> bad = {0, 1, 4};
  EXPECT_THROW(m->SetIndices(bad, 0), std::invalid_argument);
  std::vector<int> partial = {0, 1};
  EXPECT_THROW(m->SetIndices(partial, 0), std::invalid_argument);
  // The same two indices now name sub-mesh 2 of 2. The out_of_range shows that the sub-mesh number
  // is checked before the triangle length.
  EXPECT_THROW(m->SetIndices(partial, 2), std::out_of_range);
  EXPECT_THROW(m->SetSubMeshCount(0), std::invalid_argument);
  // A shorter vertex array drops the attributes and indices it no longer fits.
  m->SetVertices(three);
  EXPECT_TRUE(m->normals().empty());
  // Sub-mesh 1 held {2, 3, 0}, and vertex 3 no longer exists. Its list is emptied, but its slot
  // stays, so the count is still 2.
  EXPECT_TRUE(m->GetIndices(1).empty());
  EXPECT_EQ(m->subMeshCount(), 2);
}

TEST(Mesh, SettersReuseStorageThatHasRoom) {
  auto m = Quad();
  const Vector3* before = m->vertices().data();
  const int* idx = m->GetIndices(0).data();
  std::vector<Vector3> v = {{5, 5, 5}, {6, 5, 5}, {6, 6, 5}, {5, 6, 5}};
  // The vertices shrink to three and grow back to four inside the same buffer. The new triangle
  // names vertex 3, so it can only be set after the fourth vertex is back.
  m->ClearTriangles();
  m->SetVertices(std::span(v).first(3));
  m->SetVertices(v);
  std::vector<int> a = {3, 2, 1};
  m->SetIndices(a, 0);
  EXPECT_EQ(m->vertices().data(), before);
  EXPECT_EQ(m->GetIndices(0).data(), idx);
}

TEST(Mesh, DuplicateIsIndependentAndClearKeepsTheSubMeshCount) {
  auto m = Quad();
  auto d = m->Duplicate();
  EXPECT_EQ(d->name(), "quad");
  // The original is emptied after the copy is made, so data shared between the two would show up
  // as missing in the checks on the copy.
  m->Clear();
  EXPECT_EQ(m->vertexCount(), 0);
  EXPECT_EQ(m->subMeshCount(), 2);
  EXPECT_EQ(m->indexCount(), 0u);
  EXPECT_EQ(d->vertexCount(), 4);
  EXPECT_EQ(d->boneWeights()[0].weight1, 0.5f);
  EXPECT_EQ(d->GetIndices(1)[1], 3);
}

TEST(MeshFile, EncodeDecodesToAnEqualMesh) {
  auto m = Quad();
  std::string error;
  auto back = Mesh::Decode("quad", "quad.mesh.json", m->Encode(), error);
  ASSERT_TRUE(back) << error;
  // Equal text alone would not notice an attribute that Encode leaves out on both sides, so the
  // lines below also read some decoded values.
  EXPECT_EQ(back->Encode(), m->Encode());
  EXPECT_EQ(back->colors32()[3], Color32(10, 20, 30, 40));
  EXPECT_EQ(back->bindposes().size(), 2u);
  EXPECT_EQ(back->bounds().size, Vector3(1, 2, 0));
}

TEST(MeshFile, BadDescriptionsAreRefused) {
  // Each row is refused for its own reason: the top level is an array, the object is not closed,
  // one normal stands against two vertices, a uv is a string, an index is past the end, fractional
  // or negative, a triangle is incomplete, a bone index is negative, three numbers cannot fill a
  // matrix, and 1e39 exceeds the largest float, about 3.4e38.
  const char* rows[] = {
      R"([1, 2, 3])",
      R"({"vertices": [0, 0])",
      R"({"vertices": [0, 0, 0, 1, 1, 1], "normals": [0, 0, 1]})",
      R"({"vertices": [0, 0, 0], "uv": [0, "a"]})",
      R"({"vertices": [0, 0, 0, 1, 0, 0, 0, 1, 0], "subMeshes": [[0, 1, 3]]})",
      R"({"vertices": [0, 0, 0, 1, 0, 0, 0, 1, 0], "subMeshes": [[0, 1, 1.5]]})",
      R"({"vertices": [0, 0, 0, 1, 0, 0, 0, 1, 0], "subMeshes": [[0, 1, -1]]})",
      R"({"vertices": [0, 0, 0, 1, 0, 0, 0, 1, 0], "subMeshes": [[0, 1]]})",
      R"({"vertices": [0, 0, 0], "boneWeights": [-1, 0, 0, 0, 1, 0, 0, 0]})",
      R"({"vertices": [0, 0, 0], "bindposes": [1, 0, 0]})",
      R"({"vertices": [0, 0, 1e39]})",
  };
  for (const char* text : rows) {
    std::string error;
    EXPECT_FALSE(Mesh::Decode("m", "m.mesh.json", text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

class MeshAssets : public ::testing::Test {
 protected:
  // TearDown runs before the fixture's members are destroyed, so the bundles are unloaded while
  // the engine still exists.
  void TearDown() override { AssetBundle::UnloadAllAssetBundles(true); }
  Engine engine_;
};

TEST_F(MeshAssets, ABadFileFailsItsLoadWithALoggedError) {
  halltest::LogCapture log;
  // Index 5 does not exist in a mesh of one vertex. The bundle itself is still created; the
  // failure appears only when the asset is loaded.
  auto* b = halltest::MemoryBundle({{"assets/m/bad.mesh.json", Bytes(R"({"vertices": [0, 0, 0], "subMeshes": [[0, 0, 5]]})")}});
  ASSERT_TRUE(b);
  EXPECT_EQ(b->LoadAsset<Mesh>("bad"), nullptr);
  EXPECT_TRUE(log.Contains("cannot load assets/m/bad.mesh.json"));
}

TEST_F(MeshAssets, TemplatesSetMeshesByNameAndBonesByPath) {
  auto quad = Quad();
  // Bone paths start at the node that holds the component: from Body, "../Bone" goes up to Root
  // and down to Bone.
  const char* tpl = R"({"name": "Root", "children": [
      {"name": "Bone", "position": [0, 3, 0]},
      {"name": "Body", "components": [
          {"type": "MeshFilter", "fields": {"sharedMesh": "quad"}},
          {"type": "MeshRenderer", "fields": {"sortingOrder": 4}},
          {"type": "SkinnedRenderer", "fields": {"sharedMesh": "quad", "bones": ["../Bone", "../Missing"]}}]}]})";
  auto* b = halltest::MemoryBundle({{"assets/m/quad.mesh.json", Bytes(quad->Encode())},
                                    {"assets/m/thing.node.json", Bytes(tpl)}});
  ASSERT_TRUE(b);
  auto* t = b->LoadAsset<NodeTemplate>("thing");
  ASSERT_TRUE(t);
  Node* root = Instantiate(t);
  Node* body = root->transform()->Find("Body")->node();
  auto* filter = body->GetComponent<MeshFilter>();
  auto* skinned = body->GetComponent<SkinnedRenderer>();
  ASSERT_TRUE(filter && filter->sharedMesh() && skinned && skinned->sharedMesh());
  // Both components named "quad" and got the same object, not a copy each.
  EXPECT_EQ(filter->sharedMesh(), skinned->sharedMesh());
  EXPECT_EQ(filter->sharedMesh()->vertexCount(), 4);
  EXPECT_EQ(body->GetComponent<MeshRenderer>()->sortingOrder(), 4);
  auto bones = skinned->bones();
  ASSERT_EQ(bones.size(), 2u);
  EXPECT_EQ(bones[0], root->transform()->Find("Bone"));
  // A path that finds nothing leaves a null in its slot, so the bones after it would keep their
  // indices.
  EXPECT_EQ(bones[1], nullptr);
  // A live copy resolves its bones against itself.
  Node* copy = Instantiate(root);
  auto copyBones = copy->transform()->Find("Body")->node()->GetComponent<SkinnedRenderer>()->bones();
  EXPECT_EQ(copyBones[0], copy->transform()->Find("Bone"));
}

}  // namespace
}  // namespace meshtest
