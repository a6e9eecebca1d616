#pragma once
// The 2D colliders: shapes in the xy plane (their node's x, y, rotation about z and scale;
// z is not looked at). They meet only each other, under Physics2D's layer matrix.
// Main thread only.

#include "engine/physics/Collider.h"

namespace engine {

class Collider2D : public ColliderBase {
 public:
  Vector2 offset;  // in the node's local space
  bool is2D() const final { return true; }
  RigidBody2D* attachedRigidbody() const;
};

class BoxCollider2D final : public Collider2D {
 public:
  Vector2 size{1, 1};
  physics::Shape WorldShape() const override;
};

class CircleCollider2D final : public Collider2D {
 public:
  float radius = 0.5f;  // scaled by the larger of the node's x and y scale
  physics::Shape WorldShape() const override;
};

struct Collision2D {
  Handle<Collider2D> collider;    // the other collider
  Handle<RigidBody2D> rigidbody;  // its body, if any
  Handle<Node> node;              // its body's node, else its own node
  Vector2 relativeVelocity;
};

}  // namespace engine
