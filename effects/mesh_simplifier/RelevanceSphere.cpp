/*
 * Gives a relevance sphere its starting placement, builds the matrix that RelevanceAt inverts to
 * test a vertex, and converts the record to and from JSON under the same five keys.
 */
#include "effects/mesh_simplifier/RelevanceSphere.h"

#include "engine/Node.h"
#include "engine/Transform.h"

namespace Tarnel {

void RelevanceSphere::SetDefault(engine::Node* target, float fRelevance) {
  Expanded = true;
  // The offset follows the world's y axis, not the target's own up: a tilted target at (2, 0, 3)
  // gives (2, 1, 3), and no target gives (0, 1, 0).
  Position = (target ? target->transform()->position() : engine::Vector3{}) + engine::Vector3{0, 1, 0};
  Rotation = target ? target->transform()->rotation() : engine::Quaternion::identity();
  Scale = {1, 1, 1};
  Relevance = fRelevance;
}

engine::Matrix4x4 RelevanceSphere::Transformation() const { return engine::Matrix4x4::TRS(Position, Rotation, Scale); }

}  // namespace Tarnel

namespace engine {

bool FieldCodec<Tarnel::RelevanceSphere>::From(const Json& j, Tarnel::RelevanceSphere& v, const AssetResolver& r) {
  if (!j.IsObject()) return false;
  // Read into a temporary, so a malformed field fails the whole record and leaves `v` untouched; a
  // null field keeps its default.
  Tarnel::RelevanceSphere s;
  auto read = [&](const char* key, auto& field) {
    const Json& m = j[key];
    return m.IsNull() || FieldCodec<std::remove_reference_t<decltype(field)>>::From(m, field, r);
  };
  if (!read("Expanded", s.Expanded) || !read("Position", s.Position) || !read("Rotation", s.Rotation) ||
      !read("Scale", s.Scale) || !read("Relevance", s.Relevance))
    return false;
  v = s;
  return true;
}

Json FieldCodec<Tarnel::RelevanceSphere>::To(const Tarnel::RelevanceSphere& v) {
  Json o = Json::Object();
  o.Set("Expanded", FieldCodec<bool>::To(v.Expanded));
  o.Set("Position", FieldCodec<Vector3>::To(v.Position));
  o.Set("Rotation", FieldCodec<Quaternion>::To(v.Rotation));
  o.Set("Scale", FieldCodec<Vector3>::To(v.Scale));
  o.Set("Relevance", FieldCodec<float>::To(v.Relevance));
  return o;
}

}  // namespace engine
