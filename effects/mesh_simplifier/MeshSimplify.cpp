/*
 * Manages mesh reduction over a tree of nodes: it prepares a Simplifier per node, builds meshes
 * with fewer vertices from it, and shows either those or the originals. ComputeData must come
 * first, because ComputeMesh skips nodes without a Simplifier; AssignSimplifiedMesh then puts the
 * result on the nodes. Most operations go through Walk, which picks the components belonging to
 * the caller's tree. MeshSimplifyMgr reuses prepared simplifiers at run time, applying one
 * fraction to the skinned nodes below it.
 */
#include "effects/mesh_simplifier/MeshSimplify.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "effects/mesh_simplifier/LocalToWorldTransformation.h"
#include "engine/Log.h"
#include "engine/MeshFilter.h"
#include "engine/Node.h"
#include "engine/Reflection.h"
#include "engine/Transform.h"

namespace Tarnel {

namespace {

using engine::MeshFilter;
using engine::Node;
using engine::SkinnedRenderer;

// The node's mesh: the filter's when it has one, else the skinned renderer's.
std::shared_ptr<engine::Mesh> MeshOf(Node* node) {
  // A filter without a mesh does not end the search; the skinned renderer is tried next.
  if (auto* f = node->GetComponent<MeshFilter>(); f && f->sharedMesh()) return f->sharedMeshPtr();
  if (auto* r = node->GetComponent<SkinnedRenderer>(); r && r->sharedMesh()) return r->sharedMeshPtr();
  return nullptr;
}

// Shows `mesh` on the node's filter, or else its skinned renderer.
void Show(Node* node, const std::shared_ptr<engine::Mesh>& mesh) {
  if (auto* f = node->GetComponent<MeshFilter>()) f->SetSharedMesh(mesh);
  else if (auto* r = node->GetComponent<SkinnedRenderer>()) r->SetSharedMesh(mesh);
}

// Every Simplifier of the node goes at the end of the frame (the host always plays).
void DestroySimplifiers(Node* node) {
  for (Simplifier* s : node->GetComponents<Simplifier>()) engine::Object::Destroy(s);
}

int VertexCount(const std::shared_ptr<engine::Mesh>& m) { return m ? m->vertexCount() : 0; }
// Three indices make one triangle; no mesh counts as 0.
int TriangleCount(const std::shared_ptr<engine::Mesh>& m) { return m ? static_cast<int>(m->indexCount() / 3) : 0; }

}  // namespace

// The tree walk: the action on each node whose MeshSimplify belongs to `self`'s tree, then
// (with recurse) the children in order.
template <class F>
void Walk(MeshSimplify* self, Node* node, bool recurse, F&& action) {
  // A node that fails this test is only passed over: its children are still visited.
  if (MeshSimplify* ms = node->GetComponent<MeshSimplify>(); ms && MeshSimplify::IsRootOrBelongsToTree(ms, self))
    action(ms);
  if (!recurse) return;
  for (Node* child : node->children()) Walk(self, child, true, action);
}

// Relative path in the form "../../C": from Root/A/B to Root/C it climbs twice to Root, then goes
// down to C. A node to itself gives an empty path, and nodes without a common ancestor give none.
std::optional<std::string> MeshSimplify::PathBetween(const Node* from, const Node* to) {
  if (!from || !to) return std::nullopt;
  std::vector<const Node*> up;  // from, its parent, ... the root
  for (const Node* n = from; n; n = n->parent()) up.push_back(n);
  std::vector<const Node*> down;  // to, its parent, ... up to a common ancestor
  const Node* common = nullptr;
  // Climbing from `to`, the first node also found above `from` is the nearest common ancestor. It
  // is left out of `down`, as the ".." steps already reach it.
  for (const Node* n = to; n && !common; n = n->parent()) {
    if (std::find(up.begin(), up.end(), n) != up.end()) common = n;
    else down.push_back(n);
  }
  if (!common) return std::nullopt;
  std::string path;
  for (const Node* n = from; n != common; n = n->parent()) path += path.empty() ? ".." : "/..";
  // `down` was gathered from the bottom up, so it is read backwards.
  for (auto it = down.rbegin(); it != down.rend(); ++it) {
    // A slash inside a name would read as two steps, so such a node has no path.
    if ((*it)->name().find('/') != std::string::npos) return std::nullopt;
    path += (path.empty() ? "" : "/") + (*it)->name();
  }
  return path;
}

std::vector<MeshSimplify*> MeshSimplify::dependentChildren() {
  std::vector<MeshSimplify*> out;
  // One entry per reference, in order, so indices match ListDependentChildren.
  for (auto& ref : ListDependentChildren) out.push_back(ref.Get(*this));
  return out;
}

bool MeshSimplify::IsRootOrBelongsToTree(MeshSimplify* ms, MeshSimplify* root) {
  if (!ms || ms->m_bExcludedFromTree) return false;
  MeshSimplify* msRoot = ms->root();
  // A component without a root is accepted for any caller.
  if (!msRoot || msRoot == root || ms == root) return true;
  // Also accepts components that share the caller's root, so a call made on a dependent child
  // reaches other members of the tree below it.
  return root && msRoot == root->root();
}

std::shared_ptr<engine::Mesh> MeshSimplify::CreateNewEmptyMesh(MeshSimplify* ms) {
  if (!ms || !ms->OriginalMesh) return std::make_shared<engine::Mesh>();
  // The copy is emptied, never OriginalMesh itself, which RestoreOriginalMesh still needs.
  auto mesh = ms->OriginalMesh->Duplicate();
  mesh->Clear();
  return mesh;
}

int MeshSimplify::VertexCountFor(float fraction, int count) {
  // Worked out in double and brought into int range before the cast, which would be undefined
  // outside it. The negated test also sends NaN to 0. In the default rounding mode ties go to the
  // even number: 0.5 of 5 gives 2, 0.5 of 7 gives 4.
  double p = double(fraction) * double(count);
  if (!(p >= 0)) p = 0;
  if (p > double(INT_MAX)) p = double(INT_MAX);
  return static_cast<int>(std::nearbyint(p));
}

void MeshSimplify::ConfigureSimplifier() {
  Simplifier* s = simplifier();
  if (!s) return;
  MeshSimplify* r = root();
  // The root's settings apply unless this component overrides them or has no root.
  const MeshSimplify* from = r && !m_bOverrideRootSettings ? r : this;
  s->UseEdgeLength = from->m_bUseEdgeLength;
  s->UseCurvature = from->m_bUseCurvature;
  s->BorderCurvature = from->m_fBorderCurvature;
}

// A component with dependent children counts as having data even when it has no simplifier of its
// own.
bool MeshSimplify::HasData() { return (simplifier() && SimplifiedMesh) || !ListDependentChildren.empty(); }

bool MeshSimplify::HasNonMeshSimplifyGameObjectsInTree() {
  // A lambda cannot name itself, so it is passed to itself for the recursion. The search includes
  // this node and stops at the first match.
  auto search = [](auto& self, Node* n) -> bool {
    if (!n->GetComponent<MeshSimplify>() && MeshUtil::HasValidMeshData(n)) return true;
    for (Node* c : n->children())
      if (self(self, c)) return true;
    return false;
  };
  return search(search, node());
}

void MeshSimplify::FreeOwnData() {
  // The mesh is emptied in place, so whatever still shows it shows nothing.
  if (SimplifiedMesh) SimplifiedMesh->Clear();
  DestroySimplifiers(node());
  // Destroyed simplifiers stay on the node until the frame ends; resetting the reference makes the
  // component stop using them at once.
  m_simplifier = {};
  m_bDataDirty = true;
}

void MeshSimplify::ComputeData(bool recurse, const ProgressDelegate& progress) {
  MeshSimplify* R = this;
  auto visit = [&](auto& self, Node* n) -> void {
    MeshSimplify* ms = n->GetComponent<MeshSimplify>();
    // A node with mesh data but no component gets one here, with its root set to R and an entry in
    // R's list. This comes before the tree test so that the new component is processed in the same
    // visit.
    if (!ms && R->m_bGenerateIncludeChildren && MeshUtil::HasValidMeshData(n)) {
      ms = n->AddComponent<MeshSimplify>();
      Refer(ms->MeshSimplifyRoot, *ms, R);
      Refer(R->ListDependentChildren.emplace_back(), *R, ms);
    }
    if (ms && IsRootOrBelongsToTree(ms, R)) {
      ms->FreeOwnData();
      std::shared_ptr<engine::Mesh> mesh = MeshOf(n);
      if (mesh && mesh->vertexCount() > 0) {
        // An OriginalMesh set earlier is kept; the node's current mesh is used only when there is
        // none.
        if (!ms->OriginalMesh) ms->OriginalMesh = mesh;
        DestroySimplifiers(n);
        // Held by reference from here on: the old ones stay on the node until the frame ends.
        Simplifier* s = n->AddComponent<Simplifier>();
        Refer(ms->m_simplifier, *ms, s);
        ms->ConfigureSimplifier();
        // The relevance spheres come from the component that started the walk, not from the one
        // being processed.
        auto steps = s->ProgressiveMesh(n, ms->OriginalMesh, R->RelevanceSpheres, ms->name(), progress);
        // The work is done in steps; the empty loop drives them all, so this call returns only
        // when the simplifier is complete.
        while (steps->MoveNext()) {
        }
      }
      // Also cleared for nodes that had no mesh to process.
      ms->m_bDataDirty = false;
    }
    if (!recurse) return;
    for (Node* c : n->children()) self(self, c);
  };
  visit(visit, node());
}

void MeshSimplify::ComputeMesh(bool recurse, const ProgressDelegate&) {
  Walk(this, node(), recurse, [](MeshSimplify* ms) {
    Simplifier* s = ms->simplifier();
    if (!s) return;
    if (ms->SimplifiedMesh) ms->SimplifiedMesh->Clear();
    MeshSimplify* r = ms->root();
    // The amount follows the same rule as ConfigureSimplifier: the root's, unless overridden.
    const float amount = r && !ms->m_bOverrideRootSettings ? r->VertexAmount : ms->VertexAmount;
    if (!ms->SimplifiedMesh) ms->SimplifiedMesh = CreateNewEmptyMesh(ms);
    ms->ConfigureSimplifier();
    // The fraction is taken of the simplifier's unique vertex count, not of the mesh's
    // vertexCount().
    s->ComputeMeshWithVertexCount(ms->node(), *ms->SimplifiedMesh,
                                  VertexCountFor(amount, s->GetOriginalMeshUniqueVertexCount()));
  });
}

void MeshSimplify::AssignSimplifiedMesh(bool recurse) {
  Walk(this, node(), recurse, [](MeshSimplify* ms) {
    if (ms->SimplifiedMesh) Show(ms->node(), ms->SimplifiedMesh);
  });
}

void MeshSimplify::RestoreOriginalMesh(bool deleteData, bool recurse) {
  Walk(this, node(), recurse, [deleteData](MeshSimplify* ms) {
    // The original goes back on the node before FreeOwnData empties the simplified mesh, so the
    // node is not left showing an empty one.
    if (ms->OriginalMesh) Show(ms->node(), ms->OriginalMesh);
    if (deleteData) {
      ms->FreeOwnData();
      // Walk follows the nodes' children and not this list, so clearing it does not cut the walk
      // short.
      ms->ListDependentChildren.clear();
    }
  });
}

int MeshSimplify::GetOriginalVertexCount(bool recurse) {
  int n = 0;
  // Components without an original mesh add 0.
  Walk(this, node(), recurse, [&n](MeshSimplify* ms) { n += VertexCount(ms->OriginalMesh); });
  return n;
}
int MeshSimplify::GetOriginalTriangleCount(bool recurse) {
  int n = 0;
  Walk(this, node(), recurse, [&n](MeshSimplify* ms) { n += TriangleCount(ms->OriginalMesh); });
  return n;
}
int MeshSimplify::GetSimplifiedVertexCount(bool recurse) {
  int n = 0;
  Walk(this, node(), recurse, [&n](MeshSimplify* ms) { n += VertexCount(ms->SimplifiedMesh); });
  return n;
}
int MeshSimplify::GetSimplifiedTriangleCount(bool recurse) {
  int n = 0;
  Walk(this, node(), recurse, [&n](MeshSimplify* ms) { n += TriangleCount(ms->SimplifiedMesh); });
  return n;
}

void MeshSimplify::FreeData(bool recurse) {
  Walk(this, node(), recurse, [](MeshSimplify* ms) { ms->FreeOwnData(); });
}

void MeshSimplify::RemoveFromTree() {
  if (MeshSimplify* r = root()) {
    auto& list = r->ListDependentChildren;
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->Get(*r) == this) {
        // Erasing invalidates the iterator, so the loop must end here.
        list.erase(it);
        break;
      }
  }
  // Must precede the flag below: Walk rejects excluded components, and nothing would be restored
  // or freed.
  RestoreOriginalMesh(true, false);
  m_bExcludedFromTree = true;
}

void MeshSimplifyMgr::Awake() {
  msList.clear();
  auto gather = [&](auto& self, Node* n) -> void {
    for (Node* c : n->children()) {
      // An inactive child is skipped with its whole subtree. The manager's own node is not
      // searched, only what lies below it.
      if (!c->activeSelf()) continue;
      for (MeshSimplify* ms : c->GetComponents<MeshSimplify>()) msList.emplace_back(ms);
      self(self, c);
    }
  };
  gather(gather, node());
}

void MeshSimplifyMgr::ComputeMesh(float progress) {
  // NaN equals nothing, itself included, so the unchanged test below would never stop it.
  if (std::isnan(progress)) {
    engine::Log::Error("MeshSimplifyMgr.ComputeMesh: the fraction is not a number");
    return;
  }
  // The same fraction again costs nothing; the meshes are rebuilt only when it changes.
  if (progress == curMeshProgress) return;
  if (msList.empty()) {
    engine::Log::Error("You should delete and reCompute the data on the prefab!!!");
    return;
  }
  // Recorded only after the empty-list check, so a call that found no entries does not block a
  // later one with the same fraction.
  curMeshProgress = progress;
  for (auto& entry : msList) {
    MeshSimplify* ms = entry.get();
    if (!ms) {
      engine::Log::Info("Get a null meshSimplify");
      continue;
    }
    Simplifier* s = ms->simplifier();
    if (!s) {
      engine::Log::Error("You should delete and reCompute the data on the prefab!!!");
      continue;
    }
    auto* skinned = ms->node()->GetComponent<SkinnedRenderer>();
    // Nodes without a skinned renderer keep their mesh.
    if (!skinned) continue;
    // A new mesh is filled each time, so the one on display is left unmodified until it is
    // replaced. The fraction applies directly here; VertexAmount plays no part.
    auto mesh = std::make_shared<engine::Mesh>();
    s->ComputeMeshWithVertexCount(ms->node(), *mesh, VertexCountFor(progress, s->GetOriginalMeshUniqueVertexCount()));
    // The mesh this replaces goes with its last holder; template meshes stay with their bundle.
    skinned->SetSharedMesh(mesh);
    ms->SimplifiedMesh = mesh;
  }
}

// Base members declared on a derived type need their member pointer converted.
template <class T, class V>
void F(engine::Reflection::Builder<T>& b, const char* name, V MeshSimplify::*m) {
  b.template Field<V>(name, static_cast<V T::*>(m));
}

// One list serves both declared types, so a field added here is declared for MeshSimplify and
// MeshSimplifyMgr alike.
template <class T>
void MeshSimplifyFields(engine::Reflection::Builder<T>& b) {
  F(b, "OriginalMesh", &MeshSimplify::OriginalMesh);
  F(b, "SimplifiedMesh", &MeshSimplify::SimplifiedMesh);
  F(b, "VertexAmount", &MeshSimplify::VertexAmount);
  F(b, "AssetPath", &MeshSimplify::AssetPath);
  F(b, "MeshSimplifyRoot", &MeshSimplify::MeshSimplifyRoot);
  F(b, "ListDependentChildren", &MeshSimplify::ListDependentChildren);
  F(b, "ExpandRelevanceSpheres", &MeshSimplify::ExpandRelevanceSpheres);
  F(b, "RelevanceSpheres", &MeshSimplify::RelevanceSpheres);
  F(b, "m_simplifier", &MeshSimplify::m_simplifier);
  F(b, "m_bGenerateIncludeChildren", &MeshSimplify::m_bGenerateIncludeChildren);
  F(b, "m_bOverrideRootSettings", &MeshSimplify::m_bOverrideRootSettings);
  F(b, "m_bUseEdgeLength", &MeshSimplify::m_bUseEdgeLength);
  F(b, "m_bUseCurvature", &MeshSimplify::m_bUseCurvature);
  F(b, "m_fBorderCurvature", &MeshSimplify::m_fBorderCurvature);
  F(b, "m_bDataDirty", &MeshSimplify::m_bDataDirty);
  F(b, "m_bExcludedFromTree", &MeshSimplify::m_bExcludedFromTree);
}

void MeshSimplify::DeclareFields() {
  Simplifier::DeclareFields();
  auto ms = engine::Reflection::Declare<MeshSimplify>("MeshSimplify");
  MeshSimplifyFields(ms);
  // The manager declares just the shared fields; msList is not among them and is gathered again in
  // Awake.
  auto mgr = engine::Reflection::Declare<MeshSimplifyMgr>("MeshSimplifyMgr");
  MeshSimplifyFields(mgr);
}

}  // namespace Tarnel
