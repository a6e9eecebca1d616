#pragma once
// Physics and Physics2D: the settings and queries of the 3D and 2D collision worlds.
//
// Each world steps in every fixed step, after FixedUpdate and before the WaitFixed routines:
// dynamic bodies move, every registered collider takes its pose, a sweep over the world bounds
// finds the candidate pairs and the exact shape tests decide. A pair counts when the layer
// matrix lets its layers meet, the two colliders do not share a body, and it is a trigger
// contact (either is a trigger) or a collision (at least one has a body). Messages are
// collected first and delivered after: exits, then enters, then stays, each in the order the
// pairs began. A collider disabled, destroyed or deactivated, or a pair whose layers are
// ignored meanwhile, ends without an exit; touching again is a new enter.
//
// Queries look at the mask only (not the matrix). A ray from inside a 3D collider does not hit
// it; a 2D ray does, at distance 0. A zero or non-finite direction, radius or distance finds
// nothing; an infinite distance is unlimited. Main thread only.

#include <limits>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Camera.h"

namespace engine {

class Collider;
class Collider2D;
class Node;
class RigidBody;
class RigidBody2D;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Handle<Collider> collider;
  Handle<RigidBody> rigidbody;
  Handle<Node> node;  // the body's node, else the collider's
};

struct RaycastHit2D {
  Vector2 point;
  Vector2 normal;
  float distance = 0;
  Handle<Collider2D> collider;
  Handle<RigidBody2D> rigidbody;
  Handle<Node> node;
};

class Physics {
 public:
  Physics() = delete;
  // Every layer but "Ignore Raycast" (2).
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);
  static constexpr int kAllLayers = -1;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The symmetric 32 × 32 matrix, every pair meeting at start. Layers outside 0..31 are
  // refused with a log.
  static void SetLayerPairIgnored(int a, int b, bool ignore = true);
  static bool IsLayerPairIgnored(int a, int b);
  // Whether queries hit trigger colliders when they do not say (true at start).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);
  static Vector3 gravity();
  static void SetGravity(Vector3 g);

  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                           int mask = kDefaultRaycastLayers,
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            int mask = kDefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider the moving sphere meets, in collider creation order; one it overlaps at
  // the start is hit at distance 0 (point = origin, normal = −direction).
  static std::vector<RaycastHit> SphereSweep(Vector3 origin, float radius, Vector3 direction,
                                             float maxDistance = kInfinity, int mask = kDefaultRaycastLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Settings back to their start values; called with the engine's facades.
  static void Reset();
};

class Physics2D {
 public:
  Physics2D() = delete;
  static constexpr int kDefaultRaycastLayers = Physics::kDefaultRaycastLayers;

  static void SetLayerPairIgnored(int a, int b, bool ignore = true);
  static bool IsLayerPairIgnored(int a, int b);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);
  static Vector2 gravity();
  static void SetGravity(Vector2 g);

  static std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance = Physics::kInfinity,
                                             int mask = kDefaultRaycastLayers);
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                              float distance = Physics::kInfinity, int mask = kDefaultRaycastLayers);
  // The first collider (creation order) holding the point; null when none.
  static Collider2D* OverlapPoint(Vector2 point, int mask = kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int mask = kDefaultRaycastLayers);
  // The colliders a 3D ray passes through, each at the plane z of its node, nearest first.
  static std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float maxDistance = Physics::kInfinity,
                                                         int mask = kDefaultRaycastLayers);

  static void Reset();
};

}  // namespace engine
