// What templates may set on colliders, bodies and the physics raycasters.

#include "engine/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsRaycaster.h"

namespace engine {
namespace {


template <class T>
Reflection::Builder<T> Declare3D(const char* name) {
  auto b = Reflection::Declare<T>(name);
  b.Property("isTrigger", BaseMember<T>(&T::isTrigger), BaseMember<T>(&T::isTrigger)).Property("center", BaseMember<T>(&T::center), BaseMember<T>(&T::center));
  return b;
}

template <class T>
Reflection::Builder<T> Declare2D(const char* name) {
  auto b = Reflection::Declare<T>(name);
  b.Property("isTrigger", BaseMember<T>(&T::isTrigger), BaseMember<T>(&T::isTrigger)).Property("offset", BaseMember<T>(&T::offset), BaseMember<T>(&T::offset));
  return b;
}

}  // namespace

void DeclarePhysicsFields() {
  Declare3D<SphereCollider>("SphereCollider").Field("radius", &SphereCollider::radius);
  Declare3D<BoxCollider>("BoxCollider").Field("size", &BoxCollider::size);
  Declare3D<CapsuleCollider>("CapsuleCollider")
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
  Reflection::Declare<RigidBody>("RigidBody")
      .Property("isKinematic", BaseMember<RigidBody>(&RigidBody::isKinematic), BaseMember<RigidBody>(&RigidBody::isKinematic))
      .Property("useGravity", BaseMember<RigidBody>(&RigidBody::useGravity), BaseMember<RigidBody>(&RigidBody::useGravity))
      .Field("velocity", &RigidBody::velocity);
  Declare2D<BoxCollider2D>("BoxCollider2D").Field("size", &BoxCollider2D::size);
  Declare2D<CircleCollider2D>("CircleCollider2D").Field("radius", &CircleCollider2D::radius);
  Reflection::Declare<RigidBody2D>("RigidBody2D")
      .Property("isKinematic", BaseMember<RigidBody2D>(&RigidBody2D::isKinematic), BaseMember<RigidBody2D>(&RigidBody2D::isKinematic))
      .Property("useGravity", BaseMember<RigidBody2D>(&RigidBody2D::useGravity), BaseMember<RigidBody2D>(&RigidBody2D::useGravity))
      .Field("velocity", &RigidBody2D::velocity);
  Reflection::Declare<PhysicsRaycaster>("PhysicsRaycaster").Field("eventMask", &PhysicsRaycaster::eventMask);
  Reflection::Declare<Physics2DRaycaster>("Physics2DRaycaster")
      .Property("eventMask", BaseMember<Physics2DRaycaster>(&Physics2DRaycaster::eventMask),
                BaseMember<Physics2DRaycaster>(&Physics2DRaycaster::eventMask));
}

}  // namespace engine
