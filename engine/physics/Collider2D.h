#pragma once
// The 2D colliders: shapes in the xy plane (their node's x, y, rotation about z and scale;
// z is not looked at). They meet only each other, under Physics2D's layer matrix.
// Main thread only.

#include "engine/physics/Collider.h"

namespace engine {

class Collider2D : public ColliderBase {
 public:
  Vector2 offset() const { return offset_; }  // in the node's local space
  void SetOffset(Vector2 o) { Set(offset_, o); }
  bool is2D() const final { return true; }
  RigidBody2D* attachedRigidbody() const;

 private:
  Vector2 offset_;
};

class BoxCollider2D final : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 s) { Set(size_, s); }
  physics::Shape WorldShape() const override;

 private:
  Vector2 size_{1, 1};
};

class CircleCollider2D final : public Collider2D {
 public:
  float radius() const { return radius_; }  // scaled by the larger of the node's x and y scale
  void SetRadius(float r) { Set(radius_, r); }
  physics::Shape WorldShape() const override;

 private:
  float radius_ = 0.5f;
};

struct Collision2D {
  Handle<Collider2D> collider;    // the other collider
  Handle<RigidBody2D> rigidbody;  // its body, if any
  Handle<Node> node;              // its body's node, else its own node
  Vector2 relativeVelocity;
};

}  // namespace engine
