#pragma once
// Mesh: vertex attributes and sub-meshes of indexed triangles, made in code or read from a
// ".mesh.json" entry (format in docs/ARCHITECTURE.md). Every attribute array is empty or as
// long as the vertices; every index is below the vertex count. Setters take spans and reuse
// the mesh's storage, so a mesh that already has room takes new contents without allocating.
// There is no GPU: `UploadMeshData` only records that the data went up and whether it stays
// readable. Main thread only.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Bounds.h"
#include "engine/Math.h"

namespace engine {

// Four bone indices with their weights, the skinning influence of one vertex.
struct BoneWeight {
  int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
  float weight0 = 0, weight1 = 0, weight2 = 0, weight3 = 0;
  friend bool operator==(const BoneWeight&, const BoneWeight&) = default;
};

class Mesh final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Mesh;
  // Caps on what a file may hold (and what a mesh made in code is refused beyond).
  static constexpr std::size_t kMaxVertices = std::size_t(1) << 22;
  static constexpr std::size_t kMaxIndices = std::size_t(1) << 24;
  static constexpr std::size_t kMaxSubMeshes = 256;
  static constexpr std::size_t kMaxBindPoses = 1024;

  explicit Mesh(std::string name = {});
  AssetKind kind() const override { return kKind; }

  // Null with `error` set when the text is no valid mesh description.
  static std::shared_ptr<Mesh> Decode(std::string name, std::string path, const std::string& text, std::string& error);
  // The description Decode reads back to an equal mesh.
  std::string Encode() const;

  // A new mesh (owned by a std::shared_ptr) with every array and the name of this one.
  std::shared_ptr<Mesh> Duplicate() const;
  // Empties every attribute and every sub-mesh's indices; the sub-mesh count stays.
  void Clear();

  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  std::span<const Vector3> vertices() const { return vertices_; }
  std::span<const Vector3> normals() const { return normals_; }
  std::span<const Vector4> tangents() const { return tangents_; }
  std::span<const Vector2> uv() const { return uv_; }
  std::span<const Vector2> uv2() const { return uv2_; }
  std::span<const Color32> colors32() const { return colors32_; }
  std::span<const BoneWeight> boneWeights() const { return boneWeights_; }
  std::span<const Matrix4x4> bindposes() const { return bindposes_; }

  // Setting the vertices recomputes the bounds. A change of count empties the attributes of
  // another length, and the indices when some reach past the new count.
  void SetVertices(std::span<const Vector3> v);
  // Attribute arrays must be empty or as long as the vertices (std::invalid_argument).
  void SetNormals(std::span<const Vector3> v);
  void SetTangents(std::span<const Vector4> v);
  void SetUV(std::span<const Vector2> v);
  void SetUV2(std::span<const Vector2> v);
  void SetColors32(std::span<const Color32> v);
  void SetBoneWeights(std::span<const BoneWeight> v);
  void SetBindposes(std::span<const Matrix4x4> v);  // at most kMaxBindPoses

  // Sub-meshes. A smaller count drops the last ones; a larger adds empty ones (1..kMaxSubMeshes).
  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  void SetSubMeshCount(int count);
  std::span<const int> GetIndices(int subMesh) const;  // std::out_of_range for a bad sub-mesh
  // Indices must be below the vertex count and a multiple of three (std::invalid_argument).
  void SetIndices(std::span<const int> indices, int subMesh);
  // Every sub-mesh's indices, in order.
  std::vector<int> triangles() const;
  std::size_t indexCount() const;
  // One sub-mesh with these indices.
  void SetTriangles(std::span<const int> indices);
  // Empties every sub-mesh's indices; the count stays.
  void ClearTriangles();

  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();

  // Records an upload; `markNoLongerReadable` false keeps the arrays readable (always here:
  // the flag is recorded, the data stays).
  void UploadMeshData(bool markNoLongerReadable);
  int uploads() const { return uploads_; }
  bool isReadable() const { return readable_; }

 private:
  Mesh(std::string name, std::string path, int);
  template <class V>
  void SetAttribute(std::vector<V>& to, std::span<const V> from, const char* what);

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector4> tangents_;
  std::vector<Vector2> uv_;
  std::vector<Vector2> uv2_;
  std::vector<Color32> colors32_;
  std::vector<BoneWeight> boneWeights_;
  std::vector<Matrix4x4> bindposes_;
  std::vector<std::vector<int>> subMeshes_;
  Bounds bounds_;
  int uploads_ = 0;
  bool readable_ = true;
};

}  // namespace engine
