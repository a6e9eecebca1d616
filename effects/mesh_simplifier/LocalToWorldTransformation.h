#pragma once
// World positions of a mesh's vertices at build time, for the relevance test: skinned (the
// renderer's bones × the mesh's bind poses, weighted) or through the node's transform. Both
// run on engine::Jobs::ParallelFor with batches of 1. MeshUtil has the main-thread form.

#include <optional>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/Mesh.h"

namespace engine {
class MeshFilter;
class Node;
class SkinnedRenderer;
}  // namespace engine

namespace Tarnel {

struct SkinLocalToWorldJob {
  std::span<const engine::Matrix4x4> Skin;  // per bone: bone local-to-world × bind pose
  std::span<const char> Valid;              // per bone: it has a transform
  std::span<const engine::BoneWeight> BoneWeights;
  std::span<const engine::Vector3> Vertices;
  std::span<engine::Vector3> WorldPositions;
  // A vertex without bone weights, or using a bone the renderer or mesh lacks, lies at the
  // origin (the positions serve the relevance test only).
  void Execute(int i) const;
};

struct MeshLocalToWorldJob {
  engine::Matrix4x4 LocalToWorldMatrix;
  std::span<const engine::Vector3> Vertices;
  std::span<engine::Vector3> WorldPositions;
  void Execute(int i) const;
};

struct LocalToWorldTransformation {
  // `mesh` supplies the vertices, weights and bind poses (the source mesh: what the renderer
  // shows may differ); one position per entry of `out`, origin beyond the mesh's vertices.
  static void Transform(engine::SkinnedRenderer& renderer, const engine::Mesh& mesh, std::span<engine::Vector3> out);
  static void Transform(engine::MeshFilter& filter, const engine::Mesh& mesh, std::span<engine::Vector3> out);
};

struct MeshUtil {
  // The node has a mesh filter or a skinned renderer (the mesh is not examined).
  static bool HasValidMeshData(const engine::Node* node);
  // The same world positions on the main thread, from the renderer's or filter's own mesh.
  static std::optional<std::vector<engine::Vector3>> GetWorldVertices(const engine::Node* node);
};

}  // namespace Tarnel
