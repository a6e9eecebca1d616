#pragma once
// MeshFilter: hands a shared mesh to the renderer on its node. MeshRenderer draws the mesh of
// its node's filter. SkinnedRenderer draws a shared mesh deformed by bones, transforms found
// by reference inside the node's template. There is no GPU: what they hold is the data a draw
// would use. Main thread only.

#include <memory>
#include <vector>

#include "engine/Mesh.h"
#include "engine/ui/NodeRef.h"
#include "engine/ui/Renderer.h"

namespace engine {

class Transform;

class MeshFilter final : public Component {
 public:
  Mesh* sharedMesh() const { return mesh_.get(); }
  const std::shared_ptr<Mesh>& sharedMeshPtr() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }

 private:
  std::shared_ptr<Mesh> mesh_;
};

class MeshRenderer final : public Renderer {
 public:
  // The filter's mesh bounds in world space; the base's point without a filter or mesh.
  Bounds bounds() const override;
};

class SkinnedRenderer final : public Renderer {
 public:
  Mesh* sharedMesh() const { return mesh_.get(); }
  const std::shared_ptr<Mesh>& sharedMeshPtr() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }

  // The bones in bind-pose order; a reference that finds nothing reads null.
  std::vector<Transform*> bones();
  void SetBones(const std::vector<Transform*>& bones);
  int boneCount() const { return static_cast<int>(boneRefs.size()); }

  Bounds bounds() const override;

  std::vector<NodeRef> boneRefs;  // reflected as "bones": paths from this node

 private:
  std::shared_ptr<Mesh> mesh_;
};

// Declares the reflected fields of the three (the engine's built-ins call it).
void DeclareMeshFields();

}  // namespace engine
