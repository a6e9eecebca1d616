#pragma once
// RelevanceSphere: an ellipsoid in world space (the unit-diameter sphere under Position,
// Rotation and Scale) whose Relevance biases the collapse cost of the vertices inside it:
// positive protects, negative invites removal. A plain record, stored in templates as
// {"Expanded", "Position", "Rotation" (Euler degrees), "Scale", "Relevance"}.

#include <span>

#include "engine/Math.h"
#include "engine/Reflection.h"

namespace engine {
class Node;
}

namespace Tarnel {

struct RelevanceSphere {
  bool Expanded = false;
  engine::Vector3 Position;
  engine::Quaternion Rotation = engine::Quaternion::identity();
  engine::Vector3 Scale{1, 1, 1};
  float Relevance = 0;

  // One metre above the target, in its rotation, unit size.
  void SetDefault(engine::Node* target, float fRelevance);
  engine::Matrix4x4 Transformation() const;
};

// The relevance of a world position: that of the last sphere (in list order) that contains
// it, 0 when none does. A sphere whose matrix cannot be inverted contains nothing. Each sphere
// answers its matrix through `matrixOf`; both cost paths share this.
template <class Spheres, class MatrixOf>
float RelevanceAt(engine::Vector3 world, const Spheres& spheres, MatrixOf matrixOf) {
  float r = 0;
  for (const auto& s : spheres) {
    engine::Matrix4x4 inverse;
    if (!matrixOf(s).TryInverse(inverse)) continue;
    if (inverse.MultiplyPoint(world).magnitude() <= 0.5f) r = s.Relevance;
  }
  return r;
}

}  // namespace Tarnel

namespace engine {
template <>
struct FieldCodec<Tarnel::RelevanceSphere> {
  static bool From(const Json& j, Tarnel::RelevanceSphere& v, const AssetResolver& r);
  static Json To(const Tarnel::RelevanceSphere& v);
};
}  // namespace engine
