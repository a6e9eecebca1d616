// What templates may set on colliders, bodies and the physics raycasters.

#include "engine/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsRaycaster.h"

namespace engine {
namespace {

// Registers what the 3D colliders have in common and hands the builder back, so the caller chains
// the shape's own properties onto the same declaration. A T without these four members does not
// compile.
template <class T>
Reflection::Builder<T> Declare3D(const char* name) {
  auto b = Reflection::Declare<T>(name);
  b.Property("isTrigger", &T::isTrigger, &T::SetIsTrigger).Property("center", &T::center, &T::SetCenter);
  return b;
}

// The 2D counterpart: the collider's shift is registered as `offset` here, where the 3D colliders
// use `center`.
template <class T>
Reflection::Builder<T> Declare2D(const char* name) {
  auto b = Reflection::Declare<T>(name);
  b.Property("isTrigger", &T::isTrigger, &T::SetIsTrigger).Property("offset", &T::offset, &T::SetOffset);
  return b;
}

}  // namespace

// The quoted strings are the names the properties are registered under, separate from the C++
// members. Renaming a member leaves its string as it was; changing a string changes the registered
// name.
void DeclarePhysicsFields() {
  Declare3D<SphereCollider>("SphereCollider").Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
  Declare3D<BoxCollider>("BoxCollider").Property("size", &BoxCollider::size, &BoxCollider::SetSize);
  Declare3D<CapsuleCollider>("CapsuleCollider")
      .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
      .Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
      .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
  // The switches go through a getter and a setter of the same name, while `velocity` is bound as a
  // plain field, so no setter runs when it is written.
  Reflection::Declare<RigidBody>("RigidBody")
      .Property("isKinematic", BaseMember<RigidBody>(&RigidBody::isKinematic), BaseMember<RigidBody>(&RigidBody::isKinematic))
      .Property("useGravity", BaseMember<RigidBody>(&RigidBody::useGravity), BaseMember<RigidBody>(&RigidBody::useGravity))
      .Field("velocity", &RigidBody::velocity);
  Declare2D<BoxCollider2D>("BoxCollider2D").Property("size", &BoxCollider2D::size, &BoxCollider2D::SetSize);
  Declare2D<CircleCollider2D>("CircleCollider2D").Property("radius", &CircleCollider2D::radius, &CircleCollider2D::SetRadius);
  Reflection::Declare<RigidBody2D>("RigidBody2D")
      .Property("isKinematic", BaseMember<RigidBody2D>(&RigidBody2D::isKinematic), BaseMember<RigidBody2D>(&RigidBody2D::isKinematic))
      .Property("useGravity", BaseMember<RigidBody2D>(&RigidBody2D::useGravity), BaseMember<RigidBody2D>(&RigidBody2D::useGravity))
      .Field("velocity", &RigidBody2D::velocity);
  Reflection::Declare<PhysicsRaycaster>("PhysicsRaycaster").Field("eventMask", &PhysicsRaycaster::eventMask);
  // `eventMask` is inherited, so `&Physics2DRaycaster::eventMask` has the type of a
  // PhysicsRaycaster member; BaseMember is given the derived class explicitly.
  Reflection::Declare<Physics2DRaycaster>("Physics2DRaycaster")
      .Property("eventMask", BaseMember<Physics2DRaycaster>(&Physics2DRaycaster::eventMask),
                BaseMember<Physics2DRaycaster>(&Physics2DRaycaster::eventMask));
}

}  // namespace engine
