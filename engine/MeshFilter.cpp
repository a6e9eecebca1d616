/*
 * Works out the world bounds of mesh-drawing components, converts bones between transforms and
 * stored references, and declares the reflected fields. A plain renderer takes its mesh from the
 * filter on its node, a skinned one holds its own; without a mesh both fall back to the base
 * bounds.
 */
#include "engine/MeshFilter.h"

#include "engine/Material.h"
#include "engine/Reflection.h"
#include "engine/RendererFields.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// The world box around a mesh-space box under `m` (its eight corners).
Bounds WorldBounds(const Bounds& local, const Matrix4x4& m) {
  const Vector3 a = local.min(), b = local.max();
  Bounds out(m.MultiplyPoint(a), {});
  // The bits of `i` choose the far side on x, y and z: 5 is binary 101 and takes b.x, a.y, b.z.
  // Corner 0 already started the box.
  for (int i = 1; i < 8; ++i)
    out.Encapsulate(m.MultiplyPoint({i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z}));
  return out;
}

}  // namespace

Bounds MeshRenderer::bounds() const {
  const MeshFilter* f = GetComponent<MeshFilter>();
  if (!f || !f->sharedMesh()) return Renderer::bounds();
  return WorldBounds(f->sharedMesh()->bounds(), transform()->localToWorldMatrix());
}

std::vector<Transform*> SkinnedRenderer::bones() {
  std::vector<Transform*> out;
  out.reserve(boneRefs.size());
  for (NodeRef& r : boneRefs) {
    Node* n = r.Get(*this);
    // A missing bone keeps its slot as null, so later bones keep their index.
    out.push_back(n ? n->transform() : nullptr);
  }
  return out;
}

void SkinnedRenderer::SetBones(const std::vector<Transform*>& bones) {
  boneRefs.assign(bones.size(), NodeRef{});
  for (std::size_t i = 0; i < bones.size(); ++i) boneRefs[i].Set(bones[i] ? bones[i]->node() : nullptr);
}

Bounds SkinnedRenderer::bounds() const {
  if (!mesh_) return Renderer::bounds();
  return WorldBounds(mesh_->bounds(), transform()->localToWorldMatrix());
}

void DeclareMeshFields() {
  Reflection::Declare<MeshFilter>("MeshFilter").Property("sharedMesh", &MeshFilter::sharedMeshPtr, &MeshFilter::SetSharedMesh);
  auto mr = Reflection::Declare<MeshRenderer>("MeshRenderer");
  RendererFields(mr);
  auto sr = Reflection::Declare<SkinnedRenderer>("SkinnedRenderer");
  RendererFields(sr);
  sr.Property("sharedMesh", &SkinnedRenderer::sharedMeshPtr, &SkinnedRenderer::SetSharedMesh)
      .Field("bones", &SkinnedRenderer::boneRefs);
}

}  // namespace engine
