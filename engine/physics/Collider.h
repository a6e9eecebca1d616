#pragma once
// Colliders and bodies of the collision world. A collider takes part while it is enabled on
// an active node; its shape follows its node's pose and scale. Its body is the nearest body
// of its own dimension on its node or an ancestor. A dynamic (not kinematic) body moves by its
// velocity at each fixed step (gravity only when asked); there is no collision response:
// contacts are reported, nothing is pushed apart. Contact messages reach the components of
// the collider's node and of its body's node that implement ContactReceiver, disabled ones
// included. Main thread only.

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Bounds.h"
#include "engine/Math.h"
#include "engine/physics/Shapes.h"

namespace engine {

class Collider;
class Collider2D;
class RigidBody;
class RigidBody2D;
struct Collision;
struct Collision2D;

namespace physics {
class CollisionWorld;
}

// What a component implements to hear the contacts of its node's colliders (and, on a body's
// node, of the colliders that move with it). A hook may destroy either node.
class ContactReceiver {
 public:
  virtual ~ContactReceiver() = default;
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
};

// What the 3D and 2D bodies share: the world moves them at each fixed step.
class BodyBase : public Component {
 public:
  bool isKinematic = false;
  bool useGravity = false;
  virtual bool is2D() const = 0;
  // The body's velocity in world space (z 0 for a 2D body).
  virtual Vector3 worldVelocity() const = 0;

 protected:
  void OnAttached() override;
  void OnDetached() override;

 private:
  friend class physics::CollisionWorld;
  virtual void Advance(float dt, Vector3 gravity) = 0;
};

class RigidBody final : public BodyBase {
 public:
  Vector3 velocity;
  bool is2D() const override { return false; }
  Vector3 worldVelocity() const override { return velocity; }

 private:
  void Advance(float dt, Vector3 gravity) override;
};

class RigidBody2D final : public BodyBase {
 public:
  Vector2 velocity;
  bool is2D() const override { return true; }
  Vector3 worldVelocity() const override { return {velocity.x, velocity.y, 0}; }

 private:
  void Advance(float dt, Vector3 gravity) override;
};

// What the 3D and 2D colliders share.
class ColliderBase : public Behaviour {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on) { Set(isTrigger_, on); }

  virtual bool is2D() const = 0;
  // The nearest body of this collider's dimension on its node or an ancestor; null when none.
  BodyBase* attachedBody() const;
  // The world bounds of its shape, now.
  Bounds bounds() const;
  // The shape in world space, now (2D shapes lie in the z = 0 plane).
  virtual physics::Shape WorldShape() const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // A setting that shapes the collider changed: the world takes its pose again.
  void Changed();
  template <class V>
  void Set(V& field, const V& value) {
    if (field == value) return;
    field = value;
    Changed();
  }

 private:
  friend class physics::CollisionWorld;
  bool isTrigger_ = false;
  std::int32_t slot_ = -1;  // place in its world's list while registered
};

class Collider : public ColliderBase {
 public:
  Vector3 center() const { return center_; }  // in the node's local space
  void SetCenter(Vector3 c) { Set(center_, c); }
  bool is2D() const final { return false; }
  RigidBody* attachedRigidbody() const;

 private:
  Vector3 center_;
};

class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }  // scaled by the largest axis of the node's scale
  void SetRadius(float r) { Set(radius_, r); }
  physics::Shape WorldShape() const override;

 private:
  float radius_ = 0.5f;
};

// An oriented box: its axes follow the node's rotation, its size the node's scale.
class BoxCollider final : public Collider {
 public:
  Vector3 size() const { return size_; }
  void SetSize(Vector3 s) { Set(size_, s); }
  physics::Shape WorldShape() const override;

 private:
  Vector3 size_{1, 1, 1};
};

class CapsuleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r) { Set(radius_, r); }
  float height() const { return height_; }  // end to end, caps included
  void SetHeight(float h) { Set(height_, h); }
  int direction() const { return direction_; }  // the local axis it lies along: 0 x, 1 y, 2 z
  void SetDirection(int d) { Set(direction_, d); }
  physics::Shape WorldShape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

// A collision as one side hears it: everything names the other side.
struct Collision {
  Handle<Collider> collider;    // the other collider
  Handle<RigidBody> rigidbody;  // its body, if any
  Handle<Node> node;            // its body's node, else its own node
  Vector3 relativeVelocity;     // the other body's velocity minus this one's
};

}  // namespace engine
