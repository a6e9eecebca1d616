#pragma once
// The collision world behind Physics (3D) and Physics2D: registered colliders and bodies, the
// layer matrix, the contact pairs and the fixed-step pass. Internal to engine/physics.
// Main thread only.

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Shapes.h"

namespace engine::physics {

class CollisionWorld {
 public:
  // The 3D world, or the 2D one.
  static CollisionWorld& Of(bool flat);

  struct Proxy {
    ColliderBase* collider = nullptr;
    BodyBase* body = nullptr;
    Shape shape;
    Aabb box;
    std::int64_t id = 0;  // creation order
    int layer = 0;
    bool trigger = false;
  };

  void Add(ColliderBase& c);
  // Ends the collider's pairs without an exit.
  void Remove(ColliderBase& c);
  void AddBody(BodyBase& b);
  void RemoveBody(BodyBase& b);

  void SetIgnored(int a, int b, bool ignore);
  bool IsIgnored(int a, int b) const { return (ignored_[a] >> b) & 1u; }
  bool queriesHitTriggers = true;
  Vector3 gravity;

  // Every registered collider with its pose, taken again only when a transform, a layer, a
  // collider's setting, a body or the set of colliders changed since the last time.
  const std::vector<Proxy>& Refresh();
  void MarkDirty() { dirty_ = true; }
  // Calls visit(proxy) for each collider whose bounds, grown by `grow`, the ray meets within
  // `maxDistance`; visit answers the distance the search may still reach (nearest-hit searches
  // shrink it). Poses are refreshed first.
  template <class Visit>
  void Cast(Vector3 origin, Vector3 dir, float maxDistance, float grow, Visit&& visit);
  // One fixed step of dt seconds.
  void Step(float dt);
  // Settings back to their start values; pairs and registrations forgotten.
  void Reset();
  std::size_t pairCount() const { return pairs_.size(); }

 private:
  explicit CollisionWorld(bool flat);
  enum class Kind : std::uint8_t { None, Trigger, Collision };
  struct Key {
    std::int64_t a, b;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept {
      return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(k.a) * 0x9E3779B97F4A7C15ull ^
                                        static_cast<std::uint64_t>(k.b));
    }
  };
  struct Pair {
    Handle<ColliderBase> a, b;
    std::uint64_t serial = 0;  // when it began
    std::uint64_t stamp = 0;   // the last step it was seen in
    Kind kind = Kind::None;
  };
  enum class Phase : std::uint8_t { Exit, Enter, Stay };
  struct Message {
    Phase phase;
    std::uint64_t serial;
    Handle<ColliderBase> a, b;
    Kind kind;
  };

  struct TreeNode {
    Aabb box;
    std::uint32_t first = 0, count = 0;  // a leaf's proxies in tree order
    std::uint32_t right = 0;             // an inner node's second child (the first follows it)
  };
  void InstallHook();
  void BuildTree();
  std::uint32_t BuildTree(std::uint32_t begin, std::uint32_t end);
  Kind KindOf(const Proxy& a, const Proxy& b) const;
  void Deliver(std::vector<Message>& messages);
  void DeliverSide(const Message& m, ColliderBase& self, ColliderBase& other);

  bool flat_;
  std::uint32_t ignored_[32] = {};
  std::vector<ColliderBase*> colliders_;
  std::vector<Handle<BodyBase>> bodies_;
  std::vector<Proxy> proxies_;
  std::vector<std::uint32_t> order_;
  std::unordered_map<Key, Pair, KeyHash> pairs_;
  std::vector<Key> found_;
  std::uint64_t serial_ = 0;
  std::uint64_t step_ = 0;
  std::weak_ptr<int> hook_;
  bool dirty_ = true;
  bool treeValid_ = false;
  std::uint64_t epoch_ = 0;
  std::vector<TreeNode> tree_;
  std::vector<std::uint32_t> treeOrder_;
};

template <class Visit>
void CollisionWorld::Cast(Vector3 origin, Vector3 dir, float maxDistance, float grow, Visit&& visit) {
  Refresh();
  if (!treeValid_) BuildTree();
  if (tree_.empty()) return;
  const auto inv = [](float x) { return x == 0 ? std::numeric_limits<float>::infinity() : 1 / x; };
  const Vector3 invDir{inv(dir.x), inv(dir.y), inv(dir.z)};
  std::uint32_t stack[64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const TreeNode& n = tree_[stack[--top]];
    if (!RayMeetsAabb(origin, invDir, maxDistance, grow > 0 ? n.box.Grown(grow) : n.box)) continue;
    if (n.count > 0) {
      for (std::uint32_t i = n.first; i < n.first + n.count; ++i) maxDistance = visit(proxies_[treeOrder_[i]], maxDistance);
      continue;
    }
    // Median splits keep the depth near log2(count / 4), far below the stack's room.
    const std::uint32_t self = static_cast<std::uint32_t>(&n - tree_.data());
    stack[top++] = n.right;
    stack[top++] = self + 1;
  }
}

}  // namespace engine::physics
