/*
 * Turns mesh text into a checked mesh and back, and guards edits made in code. Decode parses the
 * JSON, passes each flat number array through ReadFlat, copies the floats into typed vectors and
 * ends by computing the bounds; Encode writes the same keys back out. Attributes are measured
 * against the vertex count and indices must stay below it, so vertices are set first. Setters
 * throw on bad input, while Decode fills `error` and returns null.
 */
#include "engine/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/Json.h"

namespace engine {

namespace {

// A flat number array of `per` numbers per element, as long as `count` elements (or empty
// when `optional`); false with `error` set otherwise.
bool ReadFlat(const Json& doc, const char* key, std::size_t per, std::size_t count, std::vector<float>& out,
              std::string& error) {
  const Json& a = doc[key];
  out.clear();
  // A null value, like an empty array below, succeeds with `out` empty, which callers take as an
  // attribute left out.
  if (a.IsNull()) return true;
  if (!a.IsArray()) return error = std::string(key) + " is not an array", false;
  if (a.size() == 0) return true;
  if (a.size() != per * count)
    return error = std::string(key) + ": " + std::to_string(a.size()) + " numbers for " + std::to_string(count) +
                   " vertices (" + std::to_string(per) + " each)",
           false;
  out.reserve(a.size());
  for (const Json& v : a.items()) {
    if (!v.IsNumber() || !std::isfinite(v.AsNumber())) return error = std::string(key) + " holds a non-number", false;
    const double d = v.AsNumber();
    // Tested before the cast, because converting a double beyond float's range is undefined: 1e39
    // is finite as a double but is refused here.
    if (std::fabs(d) > double(std::numeric_limits<float>::max())) return error = std::string(key) + " out of range", false;
    out.push_back(float(d));
  }
  return true;
}

// True only for a whole number from 0 up to but not including `below`. With `below` 4, 3 passes
// while 3.5, 4 and -1 fail; with 0 nothing passes.
bool IsIndex(const Json& v, double below) {
  if (!v.IsNumber()) return false;
  const double d = v.AsNumber();
  return d >= 0 && d < below && d == std::floor(d);
}

void PushFlat(Json& doc, const char* key, const float* f, std::size_t n) {
  if (n == 0) return;
  Json a = Json::Array();
  for (std::size_t i = 0; i < n; ++i) a.Push(Json(double(f[i])));
  doc.Set(key, std::move(a));
}

}  // namespace

Mesh::Mesh(std::string name) : Asset(std::move(name), {}) { subMeshes_.resize(1); }
Mesh::Mesh(std::string name, std::string path, int) : Asset(std::move(name), std::move(path)) { subMeshes_.resize(1); }

// {"vertices": [x, y, z, ...], "normals": [x, y, z, ...], "tangents": [x, y, z, w, ...],
//  "uv": [u, v, ...], "uv2": [...], "colors": [r, g, b, a, ...] (0..255),
//  "boneWeights": [i0, i1, i2, i3, w0, w1, w2, w3, ...], "bindposes": [16 per matrix,
//  column-major], "subMeshes": [[i, j, k, ...], ...]}
std::shared_ptr<Mesh> Mesh::Decode(std::string name, std::string path, const std::string& text, std::string& error) {
  Json doc;
  if (!Json::Parse(text, doc, error)) return nullptr;
  if (!doc.IsObject()) return error = "a mesh is a JSON object", nullptr;
  const Json& v = doc["vertices"];
  if (!v.IsArray() && !v.IsNull()) return error = "vertices is not an array", nullptr;
  if (v.size() % 3 != 0) return error = "vertices: not three numbers per vertex", nullptr;
  const std::size_t n = v.size() / 3;
  if (n > kMaxVertices) return error = "too many vertices", nullptr;
  // Plain new, since std::make_shared cannot reach the private constructor. An error return
  // further down frees the half-filled mesh.
  auto mesh = std::shared_ptr<Mesh>(new Mesh(std::move(name), std::move(path), 0));
  std::vector<float> f;
  if (!ReadFlat(doc, "vertices", 3, n, f, error)) return nullptr;
  mesh->vertices_.resize(n);
  std::copy(f.begin(), f.end(), reinterpret_cast<float*>(mesh->vertices_.data()));
  // Reads one optional attribute through the shared scratch `f`. ReadFlat leaves 0 or `per` * n
  // floats, so `to` ends empty or n long: for 4 vertices, uv needs 8 numbers and gives 4 entries.
  auto attribute = [&](const char* key, std::size_t per, auto& to) {
    if (!ReadFlat(doc, key, per, n, f, error)) return false;
    to.resize(f.size() / per);
    for (std::size_t i = 0; i < to.size(); ++i) std::copy_n(&f[i * per], per, reinterpret_cast<float*>(&to[i]));
    return true;
  };
  // The copies above and below write floats straight over these structs, so padding or an extra
  // member would misplace the values.
  static_assert(sizeof(Vector3) == 3 * sizeof(float) && sizeof(Vector4) == 4 * sizeof(float) &&
                sizeof(Vector2) == 2 * sizeof(float));
  if (!attribute("normals", 3, mesh->normals_) || !attribute("tangents", 4, mesh->tangents_) ||
      !attribute("uv", 2, mesh->uv_) || !attribute("uv2", 2, mesh->uv2_))
    return nullptr;
  if (!ReadFlat(doc, "colors", 4, n, f, error)) return nullptr;
  for (std::size_t i = 0; i < f.size(); i += 4) {
    // Clamped first, as a float outside a byte's range has no defined conversion. The cast cuts
    // the fraction: 300 becomes 255, -5 becomes 0, 127.9 becomes 127.
    auto byte = [&](float x) { return std::uint8_t(std::clamp(x, 0.0f, 255.0f)); };
    mesh->colors32_.push_back({byte(f[i]), byte(f[i + 1]), byte(f[i + 2]), byte(f[i + 3])});
  }
  if (!ReadFlat(doc, "boneWeights", 8, n, f, error)) return nullptr;
  for (std::size_t i = 0; i < f.size(); i += 8) {
    // The first four of each eight numbers are bone indices; once they pass as whole and in range,
    // the casts below lose nothing.
    for (int k = 0; k < 4; ++k)
      if (!(f[i + k] >= 0 && f[i + k] < float(kMaxBindPoses) && f[i + k] == std::floor(f[i + k])))
        return error = "boneWeights: a bone index is no index below " + std::to_string(kMaxBindPoses), nullptr;
    mesh->boneWeights_.push_back({int(f[i]), int(f[i + 1]), int(f[i + 2]), int(f[i + 3]), f[i + 4], f[i + 5], f[i + 6],
                                  f[i + 7]});
  }
  const Json& bp = doc["bindposes"];
  // Bind poses go by bone, not by vertex, so their length is checked on its own: 32 numbers make
  // two matrices, 20 are refused.
  if (!bp.IsNull() && (!bp.IsArray() || bp.size() % 16 != 0 || bp.size() / 16 > kMaxBindPoses))
    return error = "bindposes: not 16 numbers per matrix, or too many", nullptr;
  if (!ReadFlat(doc, "bindposes", 16, bp.size() / 16, f, error)) return nullptr;
  mesh->bindposes_.resize(f.size() / 16);
  for (std::size_t i = 0; i < mesh->bindposes_.size(); ++i)
    std::copy_n(&f[i * 16], 16, &mesh->bindposes_[i].m[0][0]);
  const Json& subs = doc["subMeshes"];
  if (!subs.IsNull()) {
    if (!subs.IsArray() || subs.size() > kMaxSubMeshes) return error = "subMeshes: not an array, or too many", nullptr;
    // An empty list still leaves one sub-mesh, as the count never goes below 1.
    mesh->subMeshes_.assign(std::max<std::size_t>(1, subs.size()), {});
    std::size_t total = 0;
    for (std::size_t s = 0; s < subs.size(); ++s) {
      const Json& idx = subs[s];
      if (!idx.IsArray() || idx.size() % 3 != 0) return error = "subMeshes: not whole triangles", nullptr;
      // The total runs over all sub-meshes, so many small lists cannot pass the cap together, and
      // it is tested before this list's memory is reserved.
      total += idx.size();
      if (total > kMaxIndices) return error = "too many indices", nullptr;
      auto& out = mesh->subMeshes_[s];
      out.reserve(idx.size());
      for (const Json& i : idx.items()) {
        if (!IsIndex(i, double(n))) return error = "subMeshes: an index is not below the vertex count", nullptr;
        out.push_back(int(i.AsNumber()));
      }
    }
  }
  mesh->RecalculateBounds();
  return mesh;
}

std::string Mesh::Encode() const {
  Json doc = Json::Object();
  PushFlat(doc, "vertices", reinterpret_cast<const float*>(vertices_.data()), vertices_.size() * 3);
  if (!normals_.empty()) PushFlat(doc, "normals", reinterpret_cast<const float*>(normals_.data()), normals_.size() * 3);
  if (!tangents_.empty()) PushFlat(doc, "tangents", reinterpret_cast<const float*>(tangents_.data()), tangents_.size() * 4);
  if (!uv_.empty()) PushFlat(doc, "uv", reinterpret_cast<const float*>(uv_.data()), uv_.size() * 2);
  if (!uv2_.empty()) PushFlat(doc, "uv2", reinterpret_cast<const float*>(uv2_.data()), uv2_.size() * 2);
  std::vector<float> f;
  for (Color32 c : colors32_) f.insert(f.end(), {float(c.r), float(c.g), float(c.b), float(c.a)});
  PushFlat(doc, "colors", f.data(), f.size());
  f.clear();
  for (const BoneWeight& w : boneWeights_)
    f.insert(f.end(), {float(w.boneIndex0), float(w.boneIndex1), float(w.boneIndex2), float(w.boneIndex3), w.weight0,
                       w.weight1, w.weight2, w.weight3});
  PushFlat(doc, "boneWeights", f.data(), f.size());
  if (!bindposes_.empty()) PushFlat(doc, "bindposes", reinterpret_cast<const float*>(bindposes_.data()), bindposes_.size() * 16);
  // Empty sub-meshes are written too, so their number survives: one filled and one empty give
  // [[0,1,2],[]].
  Json subs = Json::Array();
  for (const auto& s : subMeshes_) {
    Json a = Json::Array();
    for (int i : s) a.Push(Json(i));
    subs.Push(std::move(a));
  }
  doc.Set("subMeshes", std::move(subs));
  return doc.Dump();
}

// The name-only constructor gives the copy no path, an upload count of 0 and the readable flag
// set. Members are copied one by one, so a new array must be added here too.
std::shared_ptr<Mesh> Mesh::Duplicate() const {
  auto copy = std::make_shared<Mesh>(name());
  copy->vertices_ = vertices_;
  copy->normals_ = normals_;
  copy->tangents_ = tangents_;
  copy->uv_ = uv_;
  copy->uv2_ = uv2_;
  copy->colors32_ = colors32_;
  copy->boneWeights_ = boneWeights_;
  copy->bindposes_ = bindposes_;
  copy->subMeshes_ = subMeshes_;
  copy->bounds_ = bounds_;
  return copy;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  tangents_.clear();
  uv_.clear();
  uv2_.clear();
  colors32_.clear();
  boneWeights_.clear();
  bindposes_.clear();
  ClearTriangles();
  bounds_ = {};
}

void Mesh::SetVertices(std::span<const Vector3> v) {
  if (v.size() > kMaxVertices) throw std::invalid_argument("Mesh::SetVertices: too many vertices");
  const bool resized = v.size() != vertices_.size();
  vertices_.assign(v.begin(), v.end());
  if (resized) {
    // Empties an array of another length: going from 4 to 6 vertices drops 4 normals. Bind poses
    // are not among them, being per bone.
    auto fit = [&](auto& a) {
      if (!a.empty() && a.size() != v.size()) a.clear();
    };
    fit(normals_), fit(tangents_), fit(uv_), fit(uv2_), fit(colors32_), fit(boneWeights_);
    // Going from 8 vertices to 4 keeps the triangles if they use only 0 to 3, but a single index
    // of 4 or more empties every sub-mesh, not just its own.
    const int n = vertexCount();
    for (const auto& s : subMeshes_)
      if (std::any_of(s.begin(), s.end(), [n](int i) { return i >= n; })) {
        ClearTriangles();
        break;
      }
  }
  RecalculateBounds();
}

// An empty span removes the attribute. Any other length must match the current vertices: 3 normals
// for 4 vertices throw, and the old array stays as it was.
template <class V>
void Mesh::SetAttribute(std::vector<V>& to, std::span<const V> from, const char* what) {
  if (!from.empty() && from.size() != vertices_.size())
    throw std::invalid_argument(std::string("Mesh::") + what + ": " + std::to_string(from.size()) + " entries for " +
                                std::to_string(vertices_.size()) + " vertices");
  to.assign(from.begin(), from.end());
}

void Mesh::SetNormals(std::span<const Vector3> v) { SetAttribute(normals_, v, "SetNormals"); }
void Mesh::SetTangents(std::span<const Vector4> v) { SetAttribute(tangents_, v, "SetTangents"); }
void Mesh::SetUV(std::span<const Vector2> v) { SetAttribute(uv_, v, "SetUV"); }
void Mesh::SetUV2(std::span<const Vector2> v) { SetAttribute(uv2_, v, "SetUV2"); }
void Mesh::SetColors32(std::span<const Color32> v) { SetAttribute(colors32_, v, "SetColors32"); }
void Mesh::SetBoneWeights(std::span<const BoneWeight> v) { SetAttribute(boneWeights_, v, "SetBoneWeights"); }
void Mesh::SetBindposes(std::span<const Matrix4x4> v) {
  if (v.size() > kMaxBindPoses) throw std::invalid_argument("Mesh::SetBindposes: too many bind poses");
  bindposes_.assign(v.begin(), v.end());
}

void Mesh::SetSubMeshCount(int count) {
  if (count < 1 || std::size_t(count) > kMaxSubMeshes)
    throw std::invalid_argument("Mesh::SetSubMeshCount: " + std::to_string(count) + " is out of range");
  subMeshes_.resize(std::size_t(count));
}

// The span views the sub-mesh's own storage, so changing its indices or the sub-mesh count can
// leave it stale.
std::span<const int> Mesh::GetIndices(int subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount()) throw std::out_of_range("Mesh::GetIndices: no sub-mesh " + std::to_string(subMesh));
  return subMeshes_[std::size_t(subMesh)];
}

void Mesh::SetIndices(std::span<const int> indices, int subMesh) {
  if (subMesh < 0 || subMesh >= subMeshCount()) throw std::out_of_range("Mesh::SetIndices: no sub-mesh " + std::to_string(subMesh));
  if (indices.size() % 3 != 0) throw std::invalid_argument("Mesh::SetIndices: not whole triangles");
  const int n = vertexCount();
  for (int i : indices)
    if (i < 0 || i >= n) throw std::invalid_argument("Mesh::SetIndices: index " + std::to_string(i) + " is out of range");
  // The indices about to be replaced do not count towards the cap: with 300 in total and 90 here,
  // 210 are added to the new ones. A throw leaves the old ones in place.
  std::size_t others = indexCount() - subMeshes_[std::size_t(subMesh)].size();
  if (others + indices.size() > kMaxIndices) throw std::invalid_argument("Mesh::SetIndices: too many indices");
  subMeshes_[std::size_t(subMesh)].assign(indices.begin(), indices.end());
}

// Sub-meshes are joined without offsets, because they all index the same vertices.
std::vector<int> Mesh::triangles() const {
  std::vector<int> all;
  all.reserve(indexCount());
  for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
  return all;
}

std::size_t Mesh::indexCount() const {
  std::size_t n = 0;
  for (const auto& s : subMeshes_) n += s.size();
  return n;
}

void Mesh::SetTriangles(std::span<const int> indices) {
  // Shrinking first takes the other sub-meshes out of the total that SetIndices holds against the
  // cap.
  SetSubMeshCount(1);
  SetIndices(indices, 0);
}

void Mesh::ClearTriangles() {
  for (auto& s : subMeshes_) s.clear();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Seeded from a vertex rather than zero, so the box stays tight away from the origin: (1,2,3)
  // and (4,0,5) give (1,0,3) to (4,2,5).
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const Vector3& p : vertices_) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  bounds_.SetMinMax(lo, hi);
}

void Mesh::UploadMeshData(bool markNoLongerReadable) {
  ++uploads_;
  // The latest call decides, so passing false after true makes the mesh readable again.
  readable_ = !markNoLongerReadable;
}

}  // namespace engine
