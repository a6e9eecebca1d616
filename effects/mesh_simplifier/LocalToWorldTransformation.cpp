/*
 * Computes where a mesh's vertices lie in the world, either by blending bone matrices or through
 * one node matrix. The Transform overloads read bones and transforms on the calling thread, then
 * give workers plain matrices and spans to fill `out`. GetWorldVertices does the same work in a
 * simple loop and returns nothing when the node lacks the data for it.
 */
#include "effects/mesh_simplifier/LocalToWorldTransformation.h"

#include "engine/Jobs.h"
#include "engine/MeshFilter.h"
#include "engine/Node.h"
#include "engine/Transform.h"

namespace Tarnel {

namespace {

using engine::Matrix4x4;
using engine::Vector3;

// xyz of M × (p, 1), the full product (not only the affine part).
Vector3 Apply(const Matrix4x4& m, Vector3 p) {
  // Column 3 is the translation. The fourth row is not used and there is no division by w.
  return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3), m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
          m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3)};
}

// Per bone the matrix of its current pose; a bone without transform or bind pose is left out.
std::vector<Matrix4x4> SkinMatrices(engine::SkinnedRenderer& renderer, const engine::Mesh& mesh, std::vector<char>& valid) {
  const std::vector<engine::Transform*> bones = renderer.bones();
  const auto bind = mesh.bindposes();
  // Bones beyond the shorter list get no matrix, and Skinned treats their indices as out of range.
  const std::size_t n = std::min(bones.size(), bind.size());
  std::vector<Matrix4x4> skin(n);
  // Marks which entries of skin were filled; Skinned checks the mark before it uses a matrix.
  valid.assign(n, 0);
  for (std::size_t b = 0; b < n; ++b)
    if (bones[b]) {
      skin[b] = bones[b]->localToWorldMatrix() * bind[b];
      valid[b] = 1;
    }
  return skin;
}

// Weighted sum of the vertex as moved by each of its four bones. Weights are used as given: bones
// that put it at x = 4 and x = 0 with weights 0.75 and 0.25 give x = 3.
Vector3 Skinned(std::span<const Matrix4x4> skin, std::span<const char> valid, const engine::BoneWeight& w, Vector3 p) {
  const int index[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
  const float weight[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
  Vector3 sum;
  for (int k = 0; k < 4; ++k) {
    const int b = index[k];
    // The bone is checked before its weight is looked at, so even an influence of weight 0 needs a
    // valid bone; otherwise the whole vertex goes to the origin.
    if (b < 0 || static_cast<std::size_t>(b) >= skin.size() || !valid[static_cast<std::size_t>(b)])
      return {};
    sum = sum + Apply(skin[static_cast<std::size_t>(b)], p) * weight[k];
  }
  return sum;
}

}  // namespace

void SkinLocalToWorldJob::Execute(int i) const {
  const auto at = static_cast<std::size_t>(i);
  WorldPositions[at] = at < Vertices.size() && at < BoneWeights.size() ? Skinned(Skin, Valid, BoneWeights[at], Vertices[at])
                                                                       : Vector3{};
}

void MeshLocalToWorldJob::Execute(int i) const {
  const auto at = static_cast<std::size_t>(i);
  WorldPositions[at] = at < Vertices.size() ? Apply(LocalToWorldMatrix, Vertices[at]) : Vector3{};
}

void LocalToWorldTransformation::Transform(engine::SkinnedRenderer& renderer, const engine::Mesh& mesh,
                                           std::span<Vector3> out) {
  std::vector<char> valid;
  // Built once, before the workers start. The job only views skin and valid, so both must outlive
  // the loop below.
  const std::vector<Matrix4x4> skin = SkinMatrices(renderer, mesh, valid);
  const SkinLocalToWorldJob job{skin, valid, mesh.boneWeights(), mesh.vertices(), out};
  engine::Jobs::ParallelFor(static_cast<int>(out.size()), 1, [&job](int i) { job.Execute(i); });
}

void LocalToWorldTransformation::Transform(engine::MeshFilter& filter, const engine::Mesh& mesh, std::span<Vector3> out) {
  const MeshLocalToWorldJob job{filter.transform()->localToWorldMatrix(), mesh.vertices(), out};
  engine::Jobs::ParallelFor(static_cast<int>(out.size()), 1, [&job](int i) { job.Execute(i); });
}

bool MeshUtil::HasValidMeshData(const engine::Node* node) {
  return node && (node->GetComponent<engine::MeshFilter>() || node->GetComponent<engine::SkinnedRenderer>());
}

std::optional<std::vector<Vector3>> MeshUtil::GetWorldVertices(const engine::Node* node) {
  if (!node) return std::nullopt;
  // A skinned renderer takes precedence: once one is found, the mesh filter is not consulted, even
  // when the result is nothing.
  if (auto* r = node->GetComponent<engine::SkinnedRenderer>()) {
    const engine::Mesh* mesh = r->sharedMesh();
    if (!mesh) return std::nullopt;
    std::vector<Vector3> v(mesh->vertices().begin(), mesh->vertices().end());
    // An empty mesh answers an empty list, not nullopt, so this comes before the check for
    // skinning data.
    if (v.empty()) return v;
    if (mesh->boneWeights().empty() || mesh->bindposes().empty() || r->boneCount() == 0) return std::nullopt;
    std::vector<char> valid;
    const std::vector<Matrix4x4> skin = SkinMatrices(*r, *mesh, valid);
    const auto weights = mesh->boneWeights();
    // Overwriting in place works because each position depends on its own old value alone.
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = i < weights.size() ? Skinned(skin, valid, weights[i], v[i]) : Vector3{};
    return v;
  }
  if (auto* f = node->GetComponent<engine::MeshFilter>()) {
    if (!f->sharedMesh()) return std::nullopt;
    std::vector<Vector3> v(f->sharedMesh()->vertices().begin(), f->sharedMesh()->vertices().end());
    for (Vector3& p : v) p = node->transform()->TransformPoint(p);
    return v;
  }
  return std::nullopt;
}

}  // namespace Tarnel
