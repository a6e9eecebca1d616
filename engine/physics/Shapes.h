#pragma once
// The collision world's geometry: a collider's shape in world space (sphere, oriented box,
// capsule; 2D colliders are the same shapes laid flat in the z = 0 plane), its bounds, the
// exact overlap test of two shapes, a ray against a shape grown by a radius (a sphere sweep is
// a ray against the shape grown by the sphere's radius) and the point test. Plain values.

#include <cstdint>

#include "engine/Math.h"

namespace engine::physics {

struct Aabb {
  Vector3 lo, hi;
  bool Overlaps(const Aabb& o) const {
    return lo.x <= o.hi.x && o.lo.x <= hi.x && lo.y <= o.hi.y && o.lo.y <= hi.y && lo.z <= o.hi.z && o.lo.z <= hi.z;
  }
  Aabb Grown(float r) const { return {lo - Vector3{r, r, r}, hi + Vector3{r, r, r}}; }
};

struct Shape {
  enum class Kind : std::uint8_t { Sphere, Box, Capsule };
  Kind kind = Kind::Sphere;
  Vector3 center;                    // sphere and box centre, capsule midpoint
  Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box axes, unit, world
  Vector3 half;                      // box half extents
  Vector3 p0, p1;                    // capsule segment ends
  float radius = 0;                  // sphere and capsule

  Aabb bounds() const;
};

bool Overlap(const Shape& a, const Shape& b);
bool ContainsPoint(const Shape& s, Vector3 p, float grow = 0);

struct RayHit {
  bool hit = false;
  bool inside = false;  // the origin lies in the (grown) shape
  float distance = 0;
  Vector3 normal;
};
// Ray from `origin` along the unit `dir` up to `maxDistance` against `s` grown by `grow`.
RayHit CastRay(Vector3 origin, Vector3 dir, float maxDistance, const Shape& s, float grow = 0);
// Whether the ray meets the box at all within maxDistance (a cheap first test).
bool RayMeetsAabb(Vector3 origin, Vector3 invDir, float maxDistance, const Aabb& box);

}  // namespace engine::physics
