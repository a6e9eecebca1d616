/*
 * Turns collider settings and node transforms into world-space shapes, and moves bodies by their
 * velocity. Attaching a body or enabling a collider registers it with the 2D or 3D CollisionWorld,
 * whose step calls Advance and then reads attachedBody and WorldShape. Shapes are worked out
 * afresh on each call and not cached here, so a changed setting only has to mark the world dirty.
 */
#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/CollisionWorld.h"

namespace engine {
namespace {

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
float Axis(Vector3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

Vector3 UnitAxis(int i) { return i == 0 ? Vector3::right() : i == 1 ? Vector3::up() : Vector3::forward(); }

// The search starts at the node itself and climbs, so the nearest body wins: a child with its own
// body does not belong to its parent's.
template <class B>
B* NearestBody(const Node* node) {
  for (const Node* n = node; n; n = n->parent())
    if (B* b = n->GetComponent<B>()) return b;
  return nullptr;
}

// A 2D collider's place and turn in the xy plane.
struct Flat {
  Vector3 center;
  Vector3 ax, ay;
  Vector3 scale;
};

Flat FlatPose(const Transform& t, Vector2 offset) {
  Flat f;
  const Vector3 p = t.TransformPoint({offset.x, offset.y, 0});
  f.center = {p.x, p.y, 0};
  Vector3 x = t.rotation() * Vector3::right();
  x.z = 0;
  // Turned a quarter about y, the node's x axis points along z and flattens to nothing, so world
  // right stands in. Any other tilt is stretched back to unit length: (0.5, 0, 0.87) becomes (1,
  // 0, 0), so tilting does not narrow a box.
  x = x.sqrMagnitude() > 1e-12f ? x.normalized() : Vector3::right();
  f.ax = x;
  f.ay = {-x.y, x.x, 0};
  f.scale = t.lossyScale();
  return f;
}

}  // namespace

// ---- bodies ----

void BodyBase::OnAttached() { physics::CollisionWorld::Of(is2D()).AddBody(*this); }
void BodyBase::OnDetached() { physics::CollisionWorld::Of(is2D()).RemoveBody(*this); }

// Velocity changes before position, so the new speed already counts in this step: from rest with
// g.y = -9.81 and dt = 0.02, velocity.y is -0.1962 and the move -0.003924.
void RigidBody::Advance(float dt, Vector3 g) {
  if (useGravity) velocity += g * dt;
  if (velocity == Vector3{}) return;
  Transform* t = transform();
  t->SetPosition(t->position() + velocity * dt);
}

void RigidBody2D::Advance(float dt, Vector3 g) {
  if (useGravity) velocity += Vector2{g.x, g.y} * dt;
  if (velocity == Vector2{}) return;
  Transform* t = transform();
  t->SetPosition(t->position() + Vector3{velocity.x, velocity.y, 0} * dt);
}

// ---- colliders ----

BodyBase* ColliderBase::attachedBody() const {
  // The body's type follows is2D(), which is what lets DeliverSide and Fill cast it statically.
  if (is2D()) return NearestBody<RigidBody2D>(node());
  return NearestBody<RigidBody>(node());
}

Bounds ColliderBase::bounds() const {
  const physics::Aabb b = WorldShape().bounds();
  Bounds out;
  out.SetMinMax(b.lo, b.hi);
  return out;
}

void ColliderBase::OnEnable() { physics::CollisionWorld::Of(is2D()).Add(*this); }
void ColliderBase::OnDisable() { physics::CollisionWorld::Of(is2D()).Remove(*this); }
void ColliderBase::Changed() { physics::CollisionWorld::Of(is2D()).MarkDirty(); }

RigidBody* Collider::attachedRigidbody() const { return NearestBody<RigidBody>(node()); }
RigidBody2D* Collider2D::attachedRigidbody() const { return NearestBody<RigidBody2D>(node()); }

physics::Shape SphereCollider::WorldShape() const {
  const Transform& t = *transform();
  const Vector3 s = t.lossyScale();
  physics::Shape shape;
  shape.kind = physics::Shape::Kind::Sphere;
  shape.center = t.TransformPoint(center());
  // The largest scale is used so the shape stays a sphere: radius 0.5 under scale (1, -3, 2) gives
  // 1.5.
  shape.radius = std::fabs(radius_) * std::max(MaxAbs(s.x, s.y), std::fabs(s.z));
  return shape;
}

physics::Shape BoxCollider::WorldShape() const {
  const Transform& t = *transform();
  const Vector3 s = t.lossyScale();
  const Quaternion q = t.rotation();
  physics::Shape shape;
  shape.kind = physics::Shape::Kind::Box;
  shape.center = t.TransformPoint(center());
  for (int i = 0; i < 3; ++i) shape.axis[i] = q * UnitAxis(i);
  shape.half = {std::fabs(size_.x * s.x) / 2, std::fabs(size_.y * s.y) / 2, std::fabs(size_.z * s.z) / 2};
  return shape;
}

physics::Shape CapsuleCollider::WorldShape() const {
  const Transform& t = *transform();
  const Vector3 s = t.lossyScale();
  const int d = std::clamp(direction_, 0, 2);
  const float along = std::fabs(Axis(s, d));
  const float across = MaxAbs(Axis(s, (d + 1) % 3), Axis(s, (d + 2) % 3));
  physics::Shape shape;
  shape.kind = physics::Shape::Kind::Capsule;
  shape.center = t.TransformPoint(center());
  shape.radius = std::fabs(radius_) * across;
  // The height includes both round caps: height 2 and radius 0.5 at scale 1 leave a half core of
  // 0.5. A height below the diameter gives 0, and the capsule becomes a sphere.
  const float halfCore = std::max(std::fabs(height_) * along / 2 - shape.radius, 0.0f);
  const Vector3 axis = t.rotation() * UnitAxis(d);
  shape.p0 = shape.center - axis * halfCore;
  shape.p1 = shape.center + axis * halfCore;
  return shape;
}

physics::Shape BoxCollider2D::WorldShape() const {
  const Flat f = FlatPose(*transform(), offset());
  physics::Shape shape;
  shape.kind = physics::Shape::Kind::Box;
  shape.center = f.center;
  shape.axis[0] = f.ax;
  shape.axis[1] = f.ay;
  shape.axis[2] = Vector3::forward();
  // No thickness in z; FlatPose puts each 2D centre at z = 0, so the shapes share one plane.
  shape.half = {std::fabs(size_.x * f.scale.x) / 2, std::fabs(size_.y * f.scale.y) / 2, 0};
  return shape;
}

physics::Shape CircleCollider2D::WorldShape() const {
  const Flat f = FlatPose(*transform(), offset());
  physics::Shape shape;
  shape.kind = physics::Shape::Kind::Sphere;
  shape.center = f.center;
  shape.radius = std::fabs(radius_) * MaxAbs(f.scale.x, f.scale.y);
  return shape;
}

}  // namespace engine
