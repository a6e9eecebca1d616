/*
 * Answers ray, sweep and point queries against the 2D and 3D collision worlds and passes settings
 * on to them. A query first rejects unusable input with an empty result, then filters proxies by
 * layer mask and trigger setting, and tests the exact shape last. Rays go through the world's
 * tree, whose visiting order means nothing, so results are sorted or searched afterwards. Point
 * and plane queries walk every proxy in creation order instead. Equal distances are settled by
 * creation order, which keeps answers repeatable.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/CollisionWorld.h"

namespace engine {
namespace {

using physics::CollisionWorld;
using Proxy = CollisionWorld::Proxy;

CollisionWorld& World3() { return CollisionWorld::Of(false); }
CollisionWorld& World2() { return CollisionWorld::Of(true); }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// A usable direction: finite and not zero.
bool Direction(Vector3 v, Vector3& unit) {
  // The limit is on the squared length, so vectors up to about 1e-12 long count as zero. The unit
  // vector is checked again below because squaring a very long vector can overflow.
  if (!Finite(v) || v.sqrMagnitude() <= 1e-24f) return false;
  unit = v.normalized();
  return Finite(unit) && unit.sqrMagnitude() > 0.5f;
}
// A usable distance: positive, not NaN (infinite is unlimited).
bool Distance(float d) { return d > 0 && !std::isnan(d); }

// Guards the matrix, where a layer is both an array index and a shift count.
bool LayerOk(const char* what, int a, int b) {
  if (a >= 0 && a < 32 && b >= 0 && b < 32) return true;
  Log::Error(std::string(what) + ": layers must lie in 0..31 (" + std::to_string(a) + ", " + std::to_string(b) + ")");
  return false;
}

bool Passes(const Proxy& p, int mask, bool triggers) {
  // Each mask bit stands for one layer: mask 5 lets layers 0 and 2 through, and -1 lets all 32
  // through. The cast to unsigned makes the shift plain even with the top bit set.
  return ((static_cast<unsigned>(mask) >> p.layer) & 1u) && (triggers || !p.trigger);
}

bool Triggers(QueryTriggerInteraction q, const CollisionWorld& w) {
  return q == QueryTriggerInteraction::UseGlobal ? w.queriesHitTriggers : q == QueryTriggerInteraction::Collide;
}

// Same convention as in CollisionWorld::Cast: an axis the ray does not move along gets infinity
// instead of a division by zero.
Vector3 Inverse(Vector3 d) {
  const auto inv = [](float x) { return x == 0 ? std::numeric_limits<float>::infinity() : 1 / x; };
  return {inv(d.x), inv(d.y), inv(d.z)};
}

// The types must match the world the proxy came from, as the casts are unchecked. The reported
// node is the body's when there is one, so a hit on a child collider names the parent carrying the
// body.
template <class Hit, class ColliderT, class BodyT>
void Fill(Hit& hit, const Proxy& p) {
  hit.collider = static_cast<ColliderT*>(p.collider);
  hit.rigidbody = static_cast<BodyT*>(p.body);
  hit.node = p.body ? p.body->node() : p.collider->node();
}

// Serves both plain rays and sphere sweeps; a sweep is a ray against shapes grown by the radius.
// With nearestOnly each hit shortens the reach, but earlier, farther hits stay in the list: hits
// met at 8 and then 3 are both returned, so the caller still has to pick the smallest.
std::vector<RaycastHit> Cast(const Ray& ray, float maxDistance, int mask, QueryTriggerInteraction q, float radius,
                             bool sweep, bool nearestOnly = false) {
  std::vector<RaycastHit> out;
  Vector3 d;
  if (!Direction(ray.direction, d) || !Finite(ray.origin) || !Distance(maxDistance)) return out;
  if (sweep && !(radius > 0 && std::isfinite(radius))) return out;
  CollisionWorld& w = World3();
  const bool triggers = Triggers(q, w);
  const Vector3 inv = Inverse(d);
  const float grow = sweep ? radius : 0;
  w.Cast(ray.origin, d, maxDistance, grow, [&](const Proxy& p, float reach) {
    // The tree tests only its nodes' boxes, so the proxy's own box is checked here before the
    // costlier shape test.
    if (!Passes(p, mask, triggers) || !physics::RayMeetsAabb(ray.origin, inv, reach, p.box.Grown(grow))) return reach;
    const physics::RayHit h = physics::CastRay(ray.origin, d, reach, p.shape, grow);
    // A plain ray ignores a collider it starts inside; a sweep reports it, with the origin as the
    // point.
    if (!h.hit || (h.inside && !sweep)) return reach;
    RaycastHit hit;
    hit.distance = h.distance;
    hit.normal = h.normal;
    // At contact the sphere's centre is one radius off the surface, so the point lies back along
    // the normal: from x = 0 along +x with radius 0.5, distance 4 and normal (-1, 0, 0), the point
    // is x = 4.5. For a plain ray grow is 0 and the term vanishes.
    hit.point = h.inside ? ray.origin : ray.origin + d * h.distance - h.normal * grow;
    Fill<RaycastHit, Collider, RigidBody>(hit, p);
    out.push_back(std::move(hit));
    return nearestOnly ? std::min(reach, h.distance) : reach;
  });
  return out;
}

// Reads the colliders through their handles, so they must still exist; the callers sort right
// after the cast, before any other code can run.
bool Nearer(const RaycastHit& a, const RaycastHit& b) {
  return a.distance != b.distance ? a.distance < b.distance
                                  : a.collider.get()->instanceId() < b.collider.get()->instanceId();
}

std::vector<RaycastHit2D> Cast2D(Vector2 origin, Vector2 direction, float distance, int mask) {
  std::vector<RaycastHit2D> out;
  Vector3 d;
  const Vector3 o{origin.x, origin.y, 0};
  if (!Direction({direction.x, direction.y, 0}, d) || !Finite(o) || !Distance(distance)) return out;
  CollisionWorld& w = World2();
  const Vector3 inv = Inverse(d);
  w.Cast(o, d, distance, 0, [&](const Proxy& p, float reach) {
    if (!Passes(p, mask, w.queriesHitTriggers) || !physics::RayMeetsAabb(o, inv, distance, p.box)) return reach;
    const physics::RayHit h = physics::CastRay(o, d, distance, p.shape);
    // Unlike the 3D ray, a start inside a collider counts as a hit, with the origin as its point.
    if (!h.hit) return reach;
    RaycastHit2D hit;
    hit.distance = h.distance;
    const Vector3 point = h.inside ? o : o + d * h.distance;
    hit.point = {point.x, point.y};
    hit.normal = {h.normal.x, h.normal.y};
    Fill<RaycastHit2D, Collider2D, RigidBody2D>(hit, p);
    out.push_back(std::move(hit));
    return reach;
  });
  // Equal distances in creation order, whatever order the tree visited them in.
  std::sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.distance != b.distance ? a.distance < b.distance
                                    : a.collider.get()->instanceId() < b.collider.get()->instanceId();
  });
  return out;
}

// Proxies in creation order (the world keeps them in no particular order).
std::vector<const Proxy*> ByCreation(const std::vector<Proxy>& proxies) {
  std::vector<const Proxy*> out;
  out.reserve(proxies.size());
  // The pointers lead into the world's own list, so the result must be used before the next
  // refresh.
  for (const Proxy& p : proxies) out.push_back(&p);
  std::sort(out.begin(), out.end(), [](const Proxy* a, const Proxy* b) { return a->id < b->id; });
  return out;
}

}  // namespace

// ---- Physics ----

void Physics::SetLayerPairIgnored(int a, int b, bool ignore) {
  if (LayerOk("Physics.SetLayerPairIgnored", a, b)) World3().SetIgnored(a, b, ignore);
}
bool Physics::IsLayerPairIgnored(int a, int b) {
  // A layer out of range is logged and answered with false.
  return LayerOk("Physics.IsLayerPairIgnored", a, b) && World3().IsIgnored(a, b);
}
bool Physics::queriesHitTriggers() { return World3().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool on) { World3().queriesHitTriggers = on; }
Vector3 Physics::gravity() { return World3().gravity; }
void Physics::SetGravity(Vector3 g) { World3().gravity = g; }

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int mask, QueryTriggerInteraction q) {
  auto hits = Cast(ray, maxDistance, mask, q, 0, false, true);
  if (hits.empty()) return std::nullopt;
  return *std::min_element(hits.begin(), hits.end(), Nearer);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int mask, QueryTriggerInteraction q) {
  auto hits = Cast(ray, maxDistance, mask, q, 0, false);
  std::stable_sort(hits.begin(), hits.end(), Nearer);
  return hits;
}

std::vector<RaycastHit> Physics::SphereSweep(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                             int mask, QueryTriggerInteraction q) {
  auto hits = Cast(Ray{origin, direction}, maxDistance, mask, q, radius, true);
  // Sorted by creation, not by distance: the first entry need not be the nearest.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.collider.get()->instanceId() < b.collider.get()->instanceId();
  });
  return hits;
}

void Physics::Reset() { World3().Reset(); }

// ---- Physics2D ----

void Physics2D::SetLayerPairIgnored(int a, int b, bool ignore) {
  if (LayerOk("Physics2D.SetLayerPairIgnored", a, b)) World2().SetIgnored(a, b, ignore);
}
bool Physics2D::IsLayerPairIgnored(int a, int b) {
  return LayerOk("Physics2D.IsLayerPairIgnored", a, b) && World2().IsIgnored(a, b);
}
bool Physics2D::queriesHitTriggers() { return World2().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool on) { World2().queriesHitTriggers = on; }
Vector2 Physics2D::gravity() { return {World2().gravity.x, World2().gravity.y}; }
void Physics2D::SetGravity(Vector2 g) { World2().gravity = {g.x, g.y, 0}; }

std::optional<RaycastHit2D> Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int mask) {
  auto hits = Cast2D(origin, direction, distance, mask);
  if (hits.empty()) return std::nullopt;
  // Cast2D returns its hits sorted, so the first is the nearest, or the oldest collider among
  // equals.
  return hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int mask) {
  return Cast2D(origin, direction, distance, mask);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int mask) {
  std::vector<Collider2D*> out;
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return out;
  CollisionWorld& w = World2();
  for (const Proxy* p : ByCreation(w.Refresh()))
    if (Passes(*p, mask, w.queriesHitTriggers) && physics::ContainsPoint(p->shape, {point.x, point.y, 0}))
      out.push_back(static_cast<Collider2D*>(p->collider));
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int mask) {
  auto all = OverlapPointAll(point, mask);
  // Among overlapping colliders the one created first wins, as the list is in creation order.
  return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float maxDistance, int mask) {
  std::vector<RaycastHit2D> out;
  Vector3 d;
  // A ray running almost parallel to the xy plane has no usable crossing, and the division by d.z
  // below would blow up.
  if (!Direction(ray.direction, d) || !Finite(ray.origin) || !Distance(maxDistance) || std::fabs(d.z) < 1e-6f)
    return out;
  CollisionWorld& w = World2();
  for (const Proxy* p : ByCreation(w.Refresh())) {
    if (!Passes(*p, mask, w.queriesHitTriggers)) continue;
    // Each collider counts as lying in the plane at its node's z. d has unit length, so t is a
    // true distance: a z gap of 8 with d.z = 0.8 gives t = 10. A negative t puts the plane behind
    // the origin.
    const float t = (p->collider->transform()->position().z - ray.origin.z) / d.z;
    if (t < 0 || t > maxDistance) continue;
    const Vector3 at = ray.origin + d * t;
    // 2D shapes are built at z = 0, so the crossing point is tested there and not at the node's z.
    if (!physics::ContainsPoint(p->shape, {at.x, at.y, 0})) continue;
    RaycastHit2D hit;
    hit.point = {at.x, at.y};
    hit.distance = t;
    Fill<RaycastHit2D, Collider2D, RigidBody2D>(hit, *p);
    out.push_back(std::move(hit));
  }
  // The stable sort keeps creation order among colliders at the same distance, such as those
  // sharing one z.
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  return out;
}

void Physics2D::Reset() { World2().Reset(); }

}  // namespace engine
