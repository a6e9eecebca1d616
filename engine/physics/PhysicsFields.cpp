// What templates may set on colliders, bodies and the physics raycasters.

#include "engine/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsRaycaster.h"

namespace engine {
namespace {

// A field of a base class, reached through the derived type the builder declares.
template <class T, class V, class B>
struct Inherited {
  V B::*member;
  V operator()(const T& t) const { return t.*member; }
  void operator()(T& t, V v) const { t.*member = v; }
};
template <class T, class V, class B>
Inherited<T, V, B> Base(V B::*member) {
  return {member};
}

template <class T>
Reflection::Builder<T> Declare3D(const char* name) {
  auto b = Reflection::Declare<T>(name);
  b.Property("isTrigger", Base<T>(&T::isTrigger), Base<T>(&T::isTrigger)).Property("center", Base<T>(&T::center), Base<T>(&T::center));
  return b;
}

template <class T>
Reflection::Builder<T> Declare2D(const char* name) {
  auto b = Reflection::Declare<T>(name);
  b.Property("isTrigger", Base<T>(&T::isTrigger), Base<T>(&T::isTrigger)).Property("offset", Base<T>(&T::offset), Base<T>(&T::offset));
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
      .Property("isKinematic", Base<RigidBody>(&RigidBody::isKinematic), Base<RigidBody>(&RigidBody::isKinematic))
      .Property("useGravity", Base<RigidBody>(&RigidBody::useGravity), Base<RigidBody>(&RigidBody::useGravity))
      .Field("velocity", &RigidBody::velocity);
  Declare2D<BoxCollider2D>("BoxCollider2D").Field("size", &BoxCollider2D::size);
  Declare2D<CircleCollider2D>("CircleCollider2D").Field("radius", &CircleCollider2D::radius);
  Reflection::Declare<RigidBody2D>("RigidBody2D")
      .Property("isKinematic", Base<RigidBody2D>(&RigidBody2D::isKinematic), Base<RigidBody2D>(&RigidBody2D::isKinematic))
      .Property("useGravity", Base<RigidBody2D>(&RigidBody2D::useGravity), Base<RigidBody2D>(&RigidBody2D::useGravity))
      .Field("velocity", &RigidBody2D::velocity);
  Reflection::Declare<PhysicsRaycaster>("PhysicsRaycaster").Field("eventMask", &PhysicsRaycaster::eventMask);
  Reflection::Declare<Physics2DRaycaster>("Physics2DRaycaster")
      .Property("eventMask", Base<Physics2DRaycaster>(&Physics2DRaycaster::eventMask),
                Base<Physics2DRaycaster>(&Physics2DRaycaster::eventMask));
}

}  // namespace engine
