// MeshSimplify's tree and operations, the manager's replay, and both through scripts.

#include <gtest/gtest.h>

#include "Shapes.h"
#include "effects/mesh_simplifier/MeshSimplify.h"
#include "engine/MeshFilter.h"
#include "engine/NodeTemplate.h"
#include "engine/Transform.h"
#include "tests/bindings/BindingsFixture.h"

namespace simptest {
namespace {

using Tarnel::MeshSimplify;
using Tarnel::MeshSimplifyMgr;
using Tarnel::Simplifier;
using engine::Node;

class Tree : public BindingsFixture {
 protected:
  // A null mesh gives a bare node. Otherwise the flag decides whether a skinned renderer or a mesh
  // filter carries the mesh, the two cases the simplifier has to treat alike or apart.
  Node* Child(Node* parent, const char* name, std::shared_ptr<engine::Mesh> mesh, bool skinned = true) {
    Node* n = Node::New(name);
    n->transform()->SetParent(parent->transform(), false);
    if (!mesh) return n;
    if (skinned) n->AddComponent<engine::SkinnedRenderer>()->SetSharedMesh(std::move(mesh));
    else n->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    return n;
  }
  // A root with a manager, two skinned children (one below a plain node), one filter child and
  // one node without a mesh.
  MeshSimplifyMgr* Scene() {
    root_ = Node::New("Root");
    a_ = Child(root_, "A", Grid(9, 9));  // 100 vertices
    Node* plain = Child(root_, "Plain", nullptr);
    // B sits below a node without a mesh, so work on the tree must pass through such nodes to
    // reach it.
    b_ = Child(plain, "B", Sphere(6, 8));
    f_ = Child(root_, "F", Cube(), false);
    auto* mgr = root_->AddComponent<MeshSimplifyMgr>();
    // The manager is added while no node has a MeshSimplify yet; this call creates them and builds
    // their data, so tests start from a finished tree.
    mgr->ComputeData(true);
    return mgr;
  }
  // These stay null until Scene runs, and they name the nodes of the original tree, not those of a
  // later copy.
  Node* root_ = nullptr;
  Node* a_ = nullptr;
  Node* b_ = nullptr;
  Node* f_ = nullptr;
};

// A component belongs when it is the root itself, or when it is not excluded and its own root is
// unset, is R, or equals the root that R has. Null never belongs.
TEST_F(Tree, TheTreeRule) {
  Node* r = Node::New("R");
  auto* R = r->AddComponent<MeshSimplify>();
  auto* M = Node::New("M")->AddComponent<MeshSimplify>();
  auto* other = Node::New("O")->AddComponent<MeshSimplify>();
  auto* deep = Node::New("D")->AddComponent<MeshSimplify>();
  struct Row {
    const char* what;
    MeshSimplify* ms;
    MeshSimplify* msRoot;
    MeshSimplify* otherRoot;  // R's own root
    bool excluded;
    bool expected;
  } rows[] = {
      {"none", nullptr, nullptr, nullptr, false, false},
      {"R itself", R, nullptr, nullptr, false, true},
      {"no root", M, nullptr, nullptr, false, true},
      {"rooted at R", M, R, nullptr, false, true},
      {"excluded", M, R, nullptr, true, false},
      {"another root", M, other, nullptr, false, false},
      {"the same root as R's", M, deep, deep, false, true},
  };
  // The rows share the same components, so each one sets the roots and the flag afresh. Without
  // that, the exclusion of one row would leak into the next.
  for (const Row& row : rows) {
    if (row.ms) {
      row.ms->MeshSimplifyRoot.Set(row.msRoot);
      row.ms->m_bExcludedFromTree = row.excluded;
    }
    // Set after the row's own component, because in one row that component is R and this value has
    // to be the one that counts.
    R->MeshSimplifyRoot.Set(row.otherRoot);
    EXPECT_EQ(MeshSimplify::IsRootOrBelongsToTree(row.ms, R), row.expected) << row.what;
  }
}

TEST_F(Tree, ComputeDataAddsComponentsOnceAndBuildsEveryRecord) {
  MeshSimplifyMgr* mgr = Scene();
  EXPECT_EQ(mgr->ListDependentChildren.size(), 3u);  // A, B, F
  for (Node* n : {a_, b_, f_}) {
    auto* ms = n->GetComponent<MeshSimplify>();
    ASSERT_TRUE(ms) << n->name();
    EXPECT_EQ(ms->root(), mgr);
    ASSERT_TRUE(ms->simplifier());
    EXPECT_FALSE(ms->m_bDataDirty);
    EXPECT_EQ(ms->simplifier()->originalMeshVertexCount(), ms->OriginalMesh->vertexCount());
  }
  // Only nodes with a mesh receive a component, so the plain node between the root and B stays
  // without one.
  EXPECT_EQ(root_->transform()->Find("Plain")->node()->GetComponent<MeshSimplify>(), nullptr);
  EXPECT_FALSE(mgr->HasNonMeshSimplifyGameObjectsInTree());
  // Again in the same frame: none added, the stored simplifier is the new one.
  Simplifier* before = a_->GetComponent<MeshSimplify>()->simplifier();
  mgr->FreeData(true);
  EXPECT_EQ(a_->GetComponent<MeshSimplify>()->simplifier(), nullptr);
  mgr->ComputeData(true);
  EXPECT_EQ(mgr->ListDependentChildren.size(), 3u);
  Simplifier* after = a_->GetComponent<MeshSimplify>()->simplifier();
  ASSERT_TRUE(after);
  // The old pointer is compared by address only and never followed, since freeing the data has
  // given up that simplifier.
  EXPECT_NE(after, before);
  Step();
  // After the frame step the node holds just the new simplifier, and the stored link still points
  // to it.
  EXPECT_EQ(a_->GetComponents<Simplifier>().size(), 1u);
  EXPECT_EQ(a_->GetComponent<MeshSimplify>()->simplifier(), after);
  // The grid has 100 vertices, the sphere (6 + 1) * (8 + 1) = 63 and the cube 24, 187 in all. The
  // root has no mesh and adds nothing.
  EXPECT_EQ(mgr->GetOriginalVertexCount(true), 100 + 63 + 24);
}

TEST_F(Tree, ComputeMeshAssignRestoreCountAndRemove) {
  MeshSimplifyMgr* mgr = Scene();
  mgr->VertexAmount = 0.5f;
  mgr->ComputeMesh(true);
  auto* ms = a_->GetComponent<MeshSimplify>();
  ASSERT_TRUE(ms->SimplifiedMesh);
  // Half of 100 is 50. The bound is an upper one, as the result may come out smaller.
  EXPECT_LE(ms->SimplifiedMesh->vertexCount(), 50);
  // Without recursion only the root is counted, and it has no mesh.
  EXPECT_EQ(mgr->GetSimplifiedVertexCount(false), 0);
  EXPECT_GT(mgr->GetSimplifiedTriangleCount(true), 0);
  EXPECT_TRUE(mgr->HasData());
  mgr->AssignSimplifiedMesh(true);
  // The result goes to whichever component shows the mesh: the filter on F, the skinned renderer
  // on A.
  EXPECT_EQ(f_->GetComponent<engine::MeshFilter>()->sharedMesh(), f_->GetComponent<MeshSimplify>()->SimplifiedMesh.get());
  EXPECT_EQ(a_->GetComponent<engine::SkinnedRenderer>()->sharedMesh(), ms->SimplifiedMesh.get());
  // A rounded count below 3 leaves the cleared mesh empty.
  mgr->VertexAmount = 0.01f;
  mgr->ComputeMesh(true);
  // For the cube, 24 * 0.01 = 0.24 rounds to 0, and for the grid 100 * 0.01 gives 1, so both fall
  // under the minimum of one triangle's corners.
  EXPECT_EQ(f_->GetComponent<MeshSimplify>()->SimplifiedMesh->vertexCount(), 0);
  mgr->RestoreOriginalMesh(false, true);
  EXPECT_EQ(a_->GetComponent<engine::SkinnedRenderer>()->sharedMesh(), ms->OriginalMesh.get());
  ms->RemoveFromTree();
  EXPECT_TRUE(ms->m_bExcludedFromTree);
  // Removal both sets the exclusion flag and drops the entry from the manager's list, so later
  // totals lose A's 100 vertices.
  EXPECT_EQ(mgr->ListDependentChildren.size(), 2u);
  EXPECT_FALSE(MeshSimplify::IsRootOrBelongsToTree(ms, mgr));
  EXPECT_EQ(mgr->GetOriginalVertexCount(true), 63 + 24);
}

TEST_F(Tree, TheManagerReplaysAFractionOnSkinnedChildren) {
  MeshSimplifyMgr* built = Scene();
  // The manager lists its components when its node is created: a copy of the tree.
  b_->SetActive(false);
  Node* copy = engine::Instantiate(root_);
  // Only the original is switched back on. B in the copy was cloned inactive and stays out of its
  // manager's list.
  b_->SetActive(true);
  (void)built;
  auto* mgr = copy->GetComponent<MeshSimplifyMgr>();
  ASSERT_TRUE(mgr);
  EXPECT_EQ(mgr->msList.size(), 2u);  // A and F; B was inactive
  // Looked up by name in the copy, because a_ and f_ still point into the original tree.
  Node* a = copy->transform()->Find("A")->node();
  Node* f = copy->transform()->Find("F")->node();
  auto* skinned = a->GetComponent<engine::SkinnedRenderer>();
  engine::Mesh* templateMesh = skinned->sharedMesh();
  // The stored fraction starts at 1, so this asks for what is already shown and the renderer keeps
  // the mesh it shares with the template.
  mgr->ComputeMesh(1.0f);  // the first call with 1: nothing
  EXPECT_EQ(skinned->sharedMesh(), templateMesh);
  mgr->ComputeMesh(0.5f);
  ASSERT_NE(skinned->sharedMesh(), templateMesh);
  EXPECT_LE(skinned->sharedMesh()->vertexCount(), 50);
  // The lower bound matters because an empty mesh would also pass the check above.
  EXPECT_GT(skinned->sharedMesh()->vertexCount(), 10);
  // A weak pointer watches the mesh without keeping it alive, so its later expiry shows that the
  // manager released it.
  std::weak_ptr<engine::Mesh> first = skinned->sharedMeshPtr();
  EXPECT_EQ(f->GetComponent<engine::MeshFilter>()->sharedMesh()->vertexCount(), 24);  // filters are skipped
  engine::Mesh* half = skinned->sharedMesh();
  mgr->ComputeMesh(0.5f);  // the same fraction again: nothing
  EXPECT_EQ(skinned->sharedMesh(), half);
  mgr->ComputeMesh(0.0f);  // below 3: shown empty
  EXPECT_EQ(skinned->sharedMesh()->vertexCount(), 0);
  EXPECT_TRUE(first.expired());  // the replaced mesh the manager made is gone
  mgr->ComputeMesh(2.0f);
  // A fraction above 1 is limited to the full mesh, so 2 gives 100 vertices and not 200.
  EXPECT_EQ(skinned->sharedMesh()->vertexCount(), 100);
  EXPECT_EQ(skinned->sharedMesh()->name(), "A simplified mesh");
  EXPECT_TRUE(templateMesh->vertexCount() == 100);  // the template's mesh is untouched
  // NaN changes nothing; a huge fraction is held and gives the full copy.
  mgr->ComputeMesh(std::nanf(""));
  EXPECT_EQ(Logged("the fraction is not a number"), 1);
  // NaN is unequal to everything, so the same-fraction test cannot stop it and it needs its own
  // check. The stored value stays at 2, as passed in, not as limited.
  EXPECT_EQ(mgr->curMeshProgress, 2.0f);
  // The limit must apply before the vertex count becomes an integer: 1e30 * 100 does not fit in an
  // int, and converting it would be undefined.
  mgr->ComputeMesh(1e30f);
  EXPECT_EQ(skinned->sharedMesh()->vertexCount(), 100);
}

TEST_F(Tree, TheManagersLogLines) {
  Node* lonely = Node::New("Lonely");
  auto* mgr = lonely->AddComponent<MeshSimplifyMgr>();
  mgr->ComputeMesh(0.5f);
  EXPECT_EQ(Logged("You should delete and reCompute the data on the prefab!!!"), 1);
  // With nothing in its list the manager logs and returns without storing the fraction, so a later
  // call with 0.5 is not taken for a repeat.
  EXPECT_EQ(mgr->curMeshProgress, 1.0f);
  // A listed component without a simplifier, and one that is gone.
  Node* r = Node::New("R");
  Node* x = Child(r, "X", Grid(2, 2));
  Node* y = Child(r, "Y", Grid(2, 2));
  // The components must exist before the manager is added, since that is when it fills its list.
  // ComputeData is not called, so neither has a simplifier.
  x->AddComponent<MeshSimplify>();
  y->AddComponent<MeshSimplify>();
  auto* m2 = r->AddComponent<MeshSimplifyMgr>();
  ASSERT_EQ(m2->msList.size(), 2u);
  // Destroyed at once, while the manager's list still has an entry for it.
  engine::Object::DestroyImmediate(y);
  m2->ComputeMesh(0.5f);
  // The counts add up over the test: one line came from the lonely manager and one from X. Y takes
  // the other message.
  EXPECT_EQ(Logged("You should delete and reCompute the data on the prefab!!!"), 2);
  EXPECT_EQ(Logged("Get a null meshSimplify"), 1);
}

TEST_F(Tree, ScriptsBuildReduceAndGetTheOverloadErrors) {
  Scene();
  // A copy, whose manager lists the components its template carries.
  Node* copy = engine::Instantiate(root_);
  auto* mgr = copy->GetComponent<MeshSimplifyMgr>();
  a_ = copy->transform()->Find("A")->node();
  // The copy starts with no simplifier data, and the frame step completes the removal before the
  // script builds it again.
  mgr->FreeData(true);
  Step();
  lua_State* L = Lua().L();
  script::Stack<MeshSimplifyMgr*>::Push(L, mgr);
  lua_setglobal(L, "mgr");
  script::Stack<Node*>::Push(L, a_);
  lua_setglobal(L, "a");
  // The delegate raises an error if it runs, so a clean finish shows that neither call invoked it.
  // The two ComputeMesh calls differ by argument type: a boolean picks the tree operation, a
  // number the manager's replay.
  Run(R"(
    mgr:ComputeData(true)
    local p = Tarnel.Simplifier.ProgressDelegate(function() error("never called") end)
    mgr:ComputeData(true, p)
    mgr.VertexAmount = 0.5
    mgr:ComputeMesh(true, p)
    mgr:ComputeMesh(0.25)
  )");
  // The replay ran last, and a quarter of 100 vertices is 25.
  EXPECT_LE(Eval<int>("a:GetComponent(Engine.SkinnedRenderer).sharedMesh.vertexCount"), 25);
  EXPECT_EQ(Eval<bool>("MeshSimplify.IsRootOrBelongsToTree(a:GetComponent(MeshSimplify), mgr)"), true);
  EXPECT_EQ(Eval<int>("#mgr.ListDependentChildren"), 3);
  EXPECT_EQ(Eval<bool>("mgr.RecurseIntoChildren"), true);
  Run("mgr.RelevanceSpheres = {{Position = Vector3.New(1, 2, 3), Relevance = 2}}");
  EXPECT_EQ(mgr->RelevanceSpheres.size(), 1u);
  EXPECT_EQ(mgr->RelevanceSpheres[0].Relevance, 2.0f);
  // The list is assigned from a Lua table, which counts from 1, but the property is read back with
  // indexes from 0.
  EXPECT_EQ(Eval<float>("mgr.RelevanceSpheres[0].Position.y"), 2.0f);
  const std::string data = "invalid arguments to method: MeshSimplify.ComputeData";
  const std::string mesh = "invalid arguments to method: MeshSimplify.ComputeMesh";
  const std::string mgrMesh = "invalid arguments to method: MeshSimplifyMgr.ComputeMesh";
  struct Row {
    const char* code;
    // A reference, so the three strings above must outlive the table.
    const std::string& error;
  } rows[] = {{"mgr:ComputeData()", data},        {"mgr:ComputeData(1)", data},
              {"mgr:ComputeData(true, 5)", data}, {"a:GetComponent(MeshSimplify):ComputeMesh('x')", mesh},
              {"mgr:ComputeMesh()", mgrMesh},     {"mgr:ComputeMesh('half')", mgrMesh},
              {"mgr:ComputeMesh(0.5, true)", mgrMesh}};
  // Only part of the message is matched, because a script error can carry its location as well.
  // The rows cover missing, mistyped and surplus arguments.
  for (const Row& r : rows) EXPECT_NE(ErrorOf(r.code).find(r.error), std::string::npos) << r.code;
  // The full copy without a node is a script error, not a crash.
  Run("mgr.VertexAmount = 1");
  EXPECT_EQ(ErrorOf("mgr:ComputeMesh(true)"), "");
}

}  // namespace
}  // namespace simptest
