// Engine's collision world: colliders and bodies (3D and 2D), Physics and Physics2D with
// their queries and layer matrices, the hit and collision records (copies) and the physics
// raycasters.

#include <optional>

#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"
#include "script_runtime/EnumBuilder.h"

namespace script {
namespace {

using engine::Physics;
using engine::Physics2D;
using engine::QueryTriggerInteraction;
using engine::Ray;
using engine::Vector2;
using engine::Vector3;
using Hit = std::shared_ptr<engine::RaycastHit>;
using Hit2D = std::shared_ptr<engine::RaycastHit2D>;

float Dist(std::optional<float> d) { return d.value_or(Physics::kInfinity); }
int Mask(std::optional<int> m) { return m.value_or(Physics::kDefaultRaycastLayers); }
QueryTriggerInteraction Triggers(std::optional<int> t) {
  return static_cast<QueryTriggerInteraction>(std::clamp(t.value_or(0), 0, 2));
}
template <class H>
std::vector<std::shared_ptr<H>> Shared(std::vector<H> hits) {
  std::vector<std::shared_ptr<H>> out;
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(std::make_shared<H>(std::move(h)));
  return out;
}

Hit Raycast(Ray* ray, std::optional<float> d, std::optional<int> mask, std::optional<int> triggers) {
  if (!ray) return nullptr;
  auto hit = Physics::Raycast(*ray, Dist(d), Mask(mask), Triggers(triggers));
  return hit ? std::make_shared<engine::RaycastHit>(std::move(*hit)) : nullptr;
}
std::vector<Hit> RaycastAll(Ray* ray, std::optional<float> d, std::optional<int> mask, std::optional<int> triggers) {
  if (!ray) return {};
  return Shared(Physics::RaycastAll(*ray, Dist(d), Mask(mask), Triggers(triggers)));
}
std::vector<Hit> SphereSweep(Vector3 origin, float radius, Vector3 direction, std::optional<float> d,
                             std::optional<int> mask, std::optional<int> triggers) {
  return Shared(Physics::SphereSweep(origin, radius, direction, Dist(d), Mask(mask), Triggers(triggers)));
}
void Ignore3D(int a, int b, std::optional<bool> ignore) { Physics::SetLayerPairIgnored(a, b, ignore.value_or(true)); }
void Ignore2D(int a, int b, std::optional<bool> ignore) { Physics2D::SetLayerPairIgnored(a, b, ignore.value_or(true)); }

Hit2D Raycast2D(Vector2 origin, Vector2 direction, std::optional<float> d, std::optional<int> mask) {
  auto hit = Physics2D::Raycast(origin, direction, Dist(d), Mask(mask));
  return hit ? std::make_shared<engine::RaycastHit2D>(std::move(*hit)) : nullptr;
}
std::vector<Hit2D> RaycastAll2D(Vector2 origin, Vector2 direction, std::optional<float> d, std::optional<int> mask) {
  return Shared(Physics2D::RaycastAll(origin, direction, Dist(d), Mask(mask)));
}
engine::Collider2D* OverlapPoint(Vector2 p, std::optional<int> mask) { return Physics2D::OverlapPoint(p, Mask(mask)); }
std::vector<Hit2D> RayIntersection(Ray* ray, std::optional<float> d, std::optional<int> mask) {
  if (!ray) return {};
  return Shared(Physics2D::GetRayIntersectionAll(*ray, Dist(d), Mask(mask)));
}

template <class H>
engine::Node* HitNode(H* h) {
  return h->node.get();
}
template <class H>
engine::Transform* HitTransform(H* h) {
  engine::Node* n = h->node.get();
  return n ? n->transform() : nullptr;
}
template <class H>
auto HitCollider(H* h) {
  return h->collider.get();
}
template <class H>
auto HitBody(H* h) {
  return h->rigidbody.get();
}

engine::RigidBody* Attached3D(engine::Collider* c) { return c->attachedRigidbody(); }
engine::RigidBody2D* Attached2D(engine::Collider2D* c) { return c->attachedRigidbody(); }
engine::Node* CollisionNode(engine::Collision* c) { return c->node.get(); }
engine::Collider* CollisionCollider(engine::Collision* c) { return c->collider.get(); }
engine::Node* Collision2DNode(engine::Collision2D* c) { return c->node.get(); }
engine::Collider2D* Collision2DCollider(engine::Collision2D* c) { return c->collider.get(); }

}  // namespace

void RegisterEngineCollider(Binder& b) {
  using engine::Collider;
  b.BeginClass<Collider, engine::Behaviour>("Collider")
      .Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger)
      .Property("center", &Collider::center, &Collider::SetCenter)
      .Getter("attachedRigidbody", &Attached3D);
}

void RegisterEngineSphereCollider(Binder& b) {
  using engine::Collider;
  b.BeginClass<engine::SphereCollider, Collider>("SphereCollider").Property("radius", &engine::SphereCollider::radius, &engine::SphereCollider::SetRadius);
}

void RegisterEngineBoxCollider(Binder& b) {
  using engine::Collider;
  b.BeginClass<engine::BoxCollider, Collider>("BoxCollider").Property("size", &engine::BoxCollider::size, &engine::BoxCollider::SetSize);
}

void RegisterEngineCapsuleCollider(Binder& b) {
  using engine::Collider;
  b.BeginClass<engine::CapsuleCollider, Collider>("CapsuleCollider")
      .Property("radius", &engine::CapsuleCollider::radius, &engine::CapsuleCollider::SetRadius)
      .Property("height", &engine::CapsuleCollider::height, &engine::CapsuleCollider::SetHeight)
      .Property("direction", &engine::CapsuleCollider::direction, &engine::CapsuleCollider::SetDirection);
}

void RegisterEngineRigidBody(Binder& b) {
  using engine::RigidBody;
  b.BeginClass<RigidBody, engine::Component>("RigidBody")
      .Field("isKinematic", &RigidBody::isKinematic)
      .Field("useGravity", &RigidBody::useGravity)
      .Field("velocity", &RigidBody::velocity);
}

void RegisterEngineCollider2D(Binder& b) {
  using engine::Collider2D;
  b.BeginClass<Collider2D, engine::Behaviour>("Collider2D")
      .Property("isTrigger", &Collider2D::isTrigger, &Collider2D::SetIsTrigger)
      .Property("offset", &Collider2D::offset, &Collider2D::SetOffset)
      .Getter("attachedRigidbody", &Attached2D);
}

void RegisterEngineBoxCollider2D(Binder& b) {
  using engine::Collider2D;
  b.BeginClass<engine::BoxCollider2D, Collider2D>("BoxCollider2D").Property("size", &engine::BoxCollider2D::size, &engine::BoxCollider2D::SetSize);
}

void RegisterEngineCircleCollider2D(Binder& b) {
  using engine::Collider2D;
  b.BeginClass<engine::CircleCollider2D, Collider2D>("CircleCollider2D")
      .Property("radius", &engine::CircleCollider2D::radius, &engine::CircleCollider2D::SetRadius);
}

void RegisterEngineRigidBody2D(Binder& b) {
  using engine::RigidBody2D;
  b.BeginClass<RigidBody2D, engine::Component>("RigidBody2D")
      .Field("isKinematic", &RigidBody2D::isKinematic)
      .Field("useGravity", &RigidBody2D::useGravity)
      .Field("velocity", &RigidBody2D::velocity);
}

void RegisterEnginePhysics(Binder& b) {
  b.BeginClass<Physics>("Physics")
      .Constant("DefaultRaycastLayers", Physics::kDefaultRaycastLayers)
      .Constant("AllLayers", Physics::kAllLayers)
      .Static("Raycast", &Raycast)
      .Static("RaycastAll", &RaycastAll)
      .Static("SphereSweep", &SphereSweep)
      .Static("SetLayerPairIgnored", &Ignore3D)
      .Static("IsLayerPairIgnored", &Physics::IsLayerPairIgnored)
      .StaticProperty("queriesHitTriggers", &Physics::queriesHitTriggers, &Physics::SetQueriesHitTriggers)
      .StaticProperty("gravity", &Physics::gravity, &Physics::SetGravity);
}

void RegisterEnginePhysics2D(Binder& b) {
  b.BeginClass<Physics2D>("Physics2D")
      .Constant("DefaultRaycastLayers", Physics2D::kDefaultRaycastLayers)
      .Static("Raycast", &Raycast2D)
      .Static("RaycastAll", &RaycastAll2D)
      .Static("OverlapPoint", &OverlapPoint)
      .Static("GetRayIntersectionAll", &RayIntersection)
      .Static("SetLayerPairIgnored", &Ignore2D)
      .Static("IsLayerPairIgnored", &Physics2D::IsLayerPairIgnored)
      .StaticProperty("queriesHitTriggers", &Physics2D::queriesHitTriggers, &Physics2D::SetQueriesHitTriggers)
      .StaticProperty("gravity", &Physics2D::gravity, &Physics2D::SetGravity);
}

void RegisterEngineRaycastHit(Binder& b) {
  using engine::RaycastHit;
  b.BeginClass<RaycastHit>("RaycastHit")
      .Field("point", &RaycastHit::point)
      .Field("normal", &RaycastHit::normal)
      .Field("distance", &RaycastHit::distance)
      .Getter("collider", &HitCollider<RaycastHit>)
      .Getter("rigidbody", &HitBody<RaycastHit>)
      .Getter("node", &HitNode<RaycastHit>)
      .Getter("transform", &HitTransform<RaycastHit>);
}

void RegisterEngineRaycastHit2D(Binder& b) {
  using engine::RaycastHit2D;
  b.BeginClass<RaycastHit2D>("RaycastHit2D")
      .Field("point", &RaycastHit2D::point)
      .Field("normal", &RaycastHit2D::normal)
      .Field("distance", &RaycastHit2D::distance)
      .Getter("collider", &HitCollider<RaycastHit2D>)
      .Getter("rigidbody", &HitBody<RaycastHit2D>)
      .Getter("node", &HitNode<RaycastHit2D>)
      .Getter("transform", &HitTransform<RaycastHit2D>);
}

void RegisterEngineCollision(Binder& b) {
  b.BeginClass<engine::Collision>("Collision")
      .Getter("collider", &CollisionCollider)
      .Getter("node", &CollisionNode)
      .Field("relativeVelocity", &engine::Collision::relativeVelocity);
}

void RegisterEngineCollision2D(Binder& b) {
  b.BeginClass<engine::Collision2D>("Collision2D")
      .Getter("collider", &Collision2DCollider)
      .Getter("node", &Collision2DNode)
      .Field("relativeVelocity", &engine::Collision2D::relativeVelocity);
}

void RegisterEngineQueryTriggerInteraction(Binder& b) {
  b.BeginEnum<QueryTriggerInteraction>("QueryTriggerInteraction")
      .Value("UseGlobal", QueryTriggerInteraction::UseGlobal)
      .Value("Ignore", QueryTriggerInteraction::Ignore)
      .Value("Collide", QueryTriggerInteraction::Collide)
      .End();
}

void RegisterEnginePhysicsRaycaster(Binder& b) {
  b.BeginClass<engine::PhysicsRaycaster, engine::Raycaster>("PhysicsRaycaster")
      .Field("eventMask", &engine::PhysicsRaycaster::eventMask);
}

void RegisterEnginePhysics2DRaycaster(Binder& b) {
  b.BeginClass<engine::Physics2DRaycaster, engine::PhysicsRaycaster>("Physics2DRaycaster");
}

}  // namespace script
