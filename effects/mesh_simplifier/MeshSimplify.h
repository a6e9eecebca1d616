#pragma once
// MeshSimplify: drives the simplifier of one node and, as the root of a tree, of the nodes
// below it: builds the collapse records (ComputeData), makes simplified meshes at its
// VertexAmount (ComputeMesh), swaps the renderers between them and the source meshes, frees
// data and counts. Operations with a recurse flag act on every node, depth first, whose
// MeshSimplify belongs to this one's tree (IsRootOrBelongsToTree). Every field travels with
// the node template. MeshSimplifyMgr sits on a template's root and replays the records at a
// fraction of each skinned mesh's vertex count. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/mesh_simplifier/RelevanceSphere.h"
#include "effects/mesh_simplifier/Simplifier.h"
#include "engine/Behaviour.h"
#include "engine/Mesh.h"
#include "engine/ui/NodeRef.h"

namespace Tarnel {

class MeshSimplify : public engine::Behaviour {
 public:
  using ProgressDelegate = Simplifier::ProgressDelegate;

  std::shared_ptr<engine::Mesh> OriginalMesh;
  std::shared_ptr<engine::Mesh> SimplifiedMesh;
  float VertexAmount = 1;
  std::string AssetPath;
  engine::ComponentRef<MeshSimplify> MeshSimplifyRoot;
  std::vector<engine::ComponentRef<MeshSimplify>> ListDependentChildren;
  bool ExpandRelevanceSpheres = true;
  std::vector<RelevanceSphere> RelevanceSpheres;
  engine::ComponentRef<Simplifier> m_simplifier;
  bool m_bGenerateIncludeChildren = true;
  bool m_bOverrideRootSettings = false;
  bool m_bUseEdgeLength = true;
  bool m_bUseCurvature = true;
  float m_fBorderCurvature = 2;
  bool m_bDataDirty = true;
  bool m_bExcludedFromTree = false;

  MeshSimplify* root() { return MeshSimplifyRoot.Get(*this); }
  Simplifier* simplifier() { return m_simplifier.Get(*this); }
  std::vector<MeshSimplify*> dependentChildren();

  static bool IsRootOrBelongsToTree(MeshSimplify* ms, MeshSimplify* root);
  // Points `ref` (held by `holder`) at `target` and also stores the path between their nodes,
  // so that copies of the tree (and copies of the reference) find their own target.
  template <class T>
  static void Refer(engine::ComponentRef<T>& ref, const engine::Component& holder, T* target) {
    ref.Set(target);
    if (target) ref.node.path = PathBetween(holder.node(), target->node());
  }
  // "" for the node itself, "../.." up, "A/B" down, "../X" across; none in another tree.
  static std::optional<std::string> PathBetween(const engine::Node* from, const engine::Node* to);
  // A new empty mesh, or a cleared duplicate of ms's OriginalMesh.
  static std::shared_ptr<engine::Mesh> CreateNewEmptyMesh(MeshSimplify* ms);

  void ConfigureSimplifier();
  bool HasData();
  bool HasNonMeshSimplifyGameObjectsInTree();
  void ComputeData(bool recurse, const ProgressDelegate& progress = {});
  void ComputeMesh(bool recurse, const ProgressDelegate& progress = {});
  void AssignSimplifiedMesh(bool recurse);
  void RestoreOriginalMesh(bool deleteData, bool recurse);
  int GetOriginalVertexCount(bool recurse);
  int GetOriginalTriangleCount(bool recurse);
  int GetSimplifiedVertexCount(bool recurse);
  int GetSimplifiedTriangleCount(bool recurse);
  void FreeData(bool recurse);
  void RemoveFromTree();

  // fraction × count held to 0..2^31 − 1 (NaN as 0), rounded to nearest, ties to even.
  static int VertexCountFor(float fraction, int count);

  static void DeclareFields();

 protected:
  // The per-node action of FreeData on this node alone.
  void FreeOwnData();
};

class MeshSimplifyMgr final : public MeshSimplify {
 public:
  float curMeshProgress = 1;
  std::vector<engine::Handle<MeshSimplify>> msList;

  using MeshSimplify::ComputeMesh;
  // Every skinned mesh of msList gets a new mesh with `progress` of its source vertices.
  void ComputeMesh(float progress);

 protected:
  void Awake() override;
};

}  // namespace Tarnel
