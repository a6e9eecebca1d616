/*
 * Keeps the registered colliders and bodies of one dimension and, once per fixed step, moves the
 * bodies, finds the touching pairs and tells the nodes about them. Refresh turns colliders into
 * proxies, a snapshot of pose and settings that both Step and the queries read. Step compares the
 * pairs found now with those remembered in pairs_ to choose between enter, stay and exit. The
 * messages are gathered first and delivered last, because hooks may change the very lists that
 * Step walks. The tree serves ray queries only and is rebuilt when a query needs it after a
 * refresh; Step uses a sorted sweep instead.
 */
#include "engine/physics/CollisionWorld.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"

namespace engine::physics {

CollisionWorld& CollisionWorld::Of(bool flat) {
  static CollisionWorld world3(false), world2(true);
  return flat ? world2 : world3;
}

// Reset supplies the start values, so a new world and a reset one begin alike.
CollisionWorld::CollisionWorld(bool flat) : flat_(flat) { Reset(); }

void CollisionWorld::Reset() {

  colliders_.clear();
  bodies_.clear();
  proxies_.clear();
  pairs_.clear();
  std::fill(std::begin(ignored_), std::end(ignored_), 0u);
  queriesHitTriggers = true;
  gravity = {0, -9.81f, 0};
  serial_ = step_ = 0;
  dirty_ = true;
  treeValid_ = false;
  tree_.clear();
  treeOrder_.clear();
  hook_.reset();
}

void CollisionWorld::InstallHook() {
  // The hook's closure owns the token, so hook_ expires when the engine lets go of that closure,
  // and the next registration installs a new one. With no current engine nothing is installed, and
  // later Add or AddBody calls try again.
  if (!hook_.expired() || !Engine::HasCurrent()) return;
  auto token = std::make_shared<int>(0);
  hook_ = token;
  Engine::Current().AddPhaseHook(Engine::Phase::kFixedPhysics,
                                 [this, token] { Step(Time::fixedDeltaTime()); });
}

void CollisionWorld::Add(ColliderBase& c) {
  // slot_ is the collider's index in colliders_, or negative when it is not registered; a second
  // Add does nothing.
  if (c.slot_ >= 0) return;
  InstallHook();
  c.slot_ = static_cast<std::int32_t>(colliders_.size());
  colliders_.push_back(&c);
  dirty_ = true;
}

void CollisionWorld::Remove(ColliderBase& c) {
  if (c.slot_ < 0) return;
  const std::size_t slot = static_cast<std::size_t>(c.slot_);
  // The last collider fills the gap, so removal needs no shifting but changes the order of
  // colliders_. If c is itself the last, it is swapped with itself, which is why its slot_ is set
  // to -1 only afterwards.
  colliders_[slot] = colliders_.back();
  colliders_[slot]->slot_ = static_cast<std::int32_t>(slot);
  colliders_.pop_back();
  c.slot_ = -1;
  dirty_ = true;
  const std::int64_t id = c.instanceId();
  // The pairs must go now: ids outlive disabling, so a collider enabled again before the next step
  // would otherwise continue its old contact with a stay instead of an enter.
  std::erase_if(pairs_, [id](const auto& kv) { return kv.first.a == id || kv.first.b == id; });
}

void CollisionWorld::AddBody(BodyBase& b) {
  InstallHook();
  bodies_.emplace_back(&b);
  dirty_ = true;
}

void CollisionWorld::RemoveBody(BodyBase& b) {
  // Handles that no longer resolve are swept out along the way.
  std::erase_if(bodies_, [&b](const Handle<BodyBase>& h) { return !h || h.get() == &b; });
  dirty_ = true;
}

void CollisionWorld::SetIgnored(int a, int b, bool ignore) {
  // The matrix is kept symmetric so IsIgnored may be asked in either order: for layers 3 and 5,
  // bit 5 of row 3 and bit 3 of row 5 change together. Both layers must lie in 0..31, as they
  // serve as index and shift.
  const std::uint32_t ba = 1u << b, bb = 1u << a;
  if (ignore) {
    ignored_[a] |= ba;
    ignored_[b] |= bb;
  } else {
    ignored_[a] &= ~ba;
    ignored_[b] &= ~bb;
  }
}

const std::vector<CollisionWorld::Proxy>& CollisionWorld::Refresh() {
  // The returned proxies hold raw pointers and stay valid only until the registrations change or
  // the next refresh, so callers use them at once.
  if (!dirty_ && epoch_ == Transform::poseEpoch() && proxies_.size() == colliders_.size()) return proxies_;
  dirty_ = false;
  epoch_ = Transform::poseEpoch();
  treeValid_ = false;
  proxies_.resize(colliders_.size());
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    ColliderBase* c = colliders_[i];
    Proxy& p = proxies_[i];
    p.collider = c;
    p.body = c->attachedBody();
    p.shape = c->WorldShape();
    p.box = p.shape.bounds();
    p.id = c->instanceId();
    p.layer = c->node()->layer();
    p.trigger = c->isTrigger();
  }
  return proxies_;
}

// Top down, split at the median of the longer side of the centres' bounds; four per leaf.
void CollisionWorld::BuildTree() {
  tree_.clear();
  treeOrder_.resize(proxies_.size());
  for (std::uint32_t i = 0; i < treeOrder_.size(); ++i) treeOrder_[i] = i;
  if (!proxies_.empty()) BuildTree(0, static_cast<std::uint32_t>(treeOrder_.size()));
  treeValid_ = true;
}

std::uint32_t CollisionWorld::BuildTree(std::uint32_t begin, std::uint32_t end) {
  // Nodes are reached by index because the recursion grows tree_ and may move its storage. The
  // first child is built straight after its parent and so sits at `at + 1`; only the second needs
  // storing.
  const std::uint32_t at = static_cast<std::uint32_t>(tree_.size());
  tree_.emplace_back();
  Aabb box = proxies_[treeOrder_[begin]].box;
  Vector3 lo = box.lo, hi = box.hi;
  Vector3 clo{1e30f, 1e30f, 1e30f}, chi{-1e30f, -1e30f, -1e30f};
  for (std::uint32_t i = begin; i < end; ++i) {
    const Aabb& b = proxies_[treeOrder_[i]].box;
    lo = {std::min(lo.x, b.lo.x), std::min(lo.y, b.lo.y), std::min(lo.z, b.lo.z)};
    hi = {std::max(hi.x, b.hi.x), std::max(hi.y, b.hi.y), std::max(hi.z, b.hi.z)};
    const Vector3 c = (b.lo + b.hi) * 0.5f;
    clo = {std::min(clo.x, c.x), std::min(clo.y, c.y), std::min(clo.z, c.z)};
    chi = {std::max(chi.x, c.x), std::max(chi.y, c.y), std::max(chi.z, c.z)};
  }
  tree_[at].box = {lo, hi};
  if (end - begin <= 4) {
    tree_[at].first = begin;
    tree_[at].count = end - begin;
    return at;
  }
  const Vector3 ext = chi - clo;
  const int axis = ext.x >= ext.y && ext.x >= ext.z ? 0 : ext.y >= ext.z ? 1 : 2;
  // The sum of the two ends is twice the centre, which sorts the same without halving.
  const auto key = [this, axis](std::uint32_t i) {
    const Aabb& b = proxies_[i].box;
    return axis == 0 ? b.lo.x + b.hi.x : axis == 1 ? b.lo.y + b.hi.y : b.lo.z + b.hi.z;
  };
  // Splitting by count, not position, ends the recursion even when all centres coincide: 10
  // proxies become 5 and 5, and each 5 becomes leaves of 2 and 3. Inner nodes keep count 0, which
  // is how Cast tells them from leaves.
  const std::uint32_t mid = begin + (end - begin) / 2;
  std::nth_element(treeOrder_.begin() + begin, treeOrder_.begin() + mid, treeOrder_.begin() + end,
                   [&key](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
  BuildTree(begin, mid);
  const std::uint32_t right = BuildTree(mid, end);
  tree_[at].right = right;
  return at;
}

CollisionWorld::Kind CollisionWorld::KindOf(const Proxy& a, const Proxy& b) const {
  if (IsIgnored(a.layer, b.layer)) return Kind::None;
  if (a.body && a.body == b.body) return Kind::None;  // parts of one body never meet
  // A trigger needs no body on either side, while a collision needs at least one; two bodiless
  // solid colliders are not a pair.
  if (a.trigger || b.trigger) return Kind::Trigger;
  return a.body || b.body ? Kind::Collision : Kind::None;
}

void CollisionWorld::Step(float dt) {
  ++step_;
  // Bodies first, so the poses below are where the bodies now are.
  std::erase_if(bodies_, [](const Handle<BodyBase>& h) { return !h; });
  // Walking a copy of the handles keeps the loop valid should bodies_ change meanwhile.
  const auto bodies = bodies_;
  for (const auto& h : bodies) {
    BodyBase* b = h.get();
    if (b && !b->isKinematic && b->node()->activeInHierarchy()) b->Advance(dt, gravity);
  }
  Refresh();
  // Sweep and prune along x: only pairs whose bounds overlap on x are looked at further.
  order_.resize(proxies_.size());
  for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  std::sort(order_.begin(), order_.end(),
            [this](std::uint32_t l, std::uint32_t r) { return proxies_[l].box.lo.x < proxies_[r].box.lo.x; });
  found_.clear();
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const Proxy& a = proxies_[order_[i]];
    for (std::size_t j = i + 1; j < order_.size(); ++j) {
      const Proxy& b = proxies_[order_[j]];
      // Boxes are sorted by their low x, so all later ones start beyond a as well. With a ending
      // at x = 2, one starting at 2 is still tested and one at 2.5 ends the loop.
      if (b.box.lo.x > a.box.hi.x) break;
      if (!a.box.Overlaps(b.box) || KindOf(a, b) == Kind::None || !Overlap(a.shape, b.shape)) continue;
      // The smaller id goes first, so a pair has the same key whichever side the sweep met first.
      found_.push_back(a.id < b.id ? Key{a.id, b.id} : Key{b.id, a.id});
    }
  }
  // Pairs that begin in one step begin in creation order.
  std::sort(found_.begin(), found_.end(), [](const Key& l, const Key& r) { return l.a != r.a ? l.a < r.a : l.b < r.b; });
  std::vector<Message> messages;
  std::unordered_map<std::int64_t, const Proxy*> byId;
  byId.reserve(proxies_.size());
  for (const Proxy& p : proxies_) byId.emplace(p.id, &p);
  for (const Key& k : found_) {
    const Proxy& pa = *byId[k.a];
    const Proxy& pb = *byId[k.b];
    const Kind kind = KindOf(pa, pb);
    auto it = pairs_.find(k);
    if (it != pairs_.end() && it->second.kind != kind) {
      pairs_.erase(it);  // a trigger flag flipped mid-contact: a new contact of the new kind
      it = pairs_.end();
    }
    if (it == pairs_.end()) {
      Pair p{pa.collider, pb.collider, ++serial_, step_, kind};
      messages.push_back({Phase::Enter, p.serial, p.a, p.b, kind});
      pairs_.emplace(k, std::move(p));
    } else {
      it->second.stamp = step_;
      messages.push_back({Phase::Stay, it->second.serial, it->second.a, it->second.b, kind});
    }
  }
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    Pair& p = it->second;
    // Pairs found in this step were stamped above; an older stamp means the two no longer touch or
    // no longer count.
    if (p.stamp == step_) {
      ++it;
      continue;
    }
    // Parted: an exit, unless the pair no longer counts at all (then it just ends).
    const auto fa = byId.find(it->first.a), fb = byId.find(it->first.b);
    // Asking KindOf again separates parting from a rule change: if the layers became ignored or a
    // trigger flag flipped, the pair ends silently.
    if (p.a && p.b && fa != byId.end() && fb != byId.end() && KindOf(*fa->second, *fb->second) == p.kind)
      messages.push_back({Phase::Exit, p.serial, p.a, p.b, p.kind});
    it = pairs_.erase(it);
  }
  // Phase's values set the order: exits, then enters, then stays, each group from the oldest
  // contact to the newest.
  std::sort(messages.begin(), messages.end(), [](const Message& l, const Message& r) {
    return l.phase != r.phase ? l.phase < r.phase : l.serial < r.serial;
  });
  // Must come last: hooks may add or remove colliders, which alters pairs_ and makes the proxies
  // out of date.
  Deliver(messages);
}

void CollisionWorld::Deliver(std::vector<Message>& messages) {
  for (const Message& m : messages) {
    ColliderBase* a = m.a.get();
    ColliderBase* b = m.b.get();
    if (!a || !b) continue;  // a hook destroyed one of them
    DeliverSide(m, *a, *b);
    // The first side's hooks may have destroyed either collider, so both handles are resolved
    // again.
    a = m.a.get();
    b = m.b.get();
    if (a && b) DeliverSide(m, *b, *a);
  }
}

namespace {

// The phase index follows the order of Phase: 0 exit, 1 enter, 2 stay.
const char* HookName(bool flat, bool trigger, int phase) {
  static const char* names[2][2][3] = {
      {{"OnCollisionExit", "OnCollisionEnter", "OnCollisionStay"}, {"OnTriggerExit", "OnTriggerEnter", "OnTriggerStay"}},
      {{"OnCollisionExit2D", "OnCollisionEnter2D", "OnCollisionStay2D"},
       {"OnTriggerExit2D", "OnTriggerEnter2D", "OnTriggerStay2D"}}};
  return names[flat][trigger][phase];
}

}  // namespace

void CollisionWorld::DeliverSide(const Message& m, ColliderBase& self, ColliderBase& other) {
  // The receivers are taken first, so a hook may destroy any node meanwhile.
  std::vector<Handle<Component>> receivers;
  Node* own = self.node();
  BodyBase* body = self.attachedBody();
  const auto collect = [&receivers](Node* n) {
    for (Component* c : n->components())
      if (dynamic_cast<ContactReceiver*>(c)) receivers.emplace_back(c);
  };
  collect(own);
  // With the body on a parent, both nodes hear of the contact, the collider's own first; when they
  // are the same node it is collected once.
  if (body && body->node() != own) collect(body->node());
  const bool trigger = m.kind == Kind::Trigger;
  const int phase = static_cast<int>(m.phase);
  Handle<ColliderBase> otherHandle(&other);
  BodyBase* otherBody = other.attachedBody();
  // Velocities are read before any hook runs, so a hook that changes one does not alter what later
  // receivers on this side see. A side without a body counts as still.
  const Vector3 selfV = body ? body->worldVelocity() : Vector3{};
  const Vector3 otherV = otherBody ? otherBody->worldVelocity() : Vector3{};
  Handle<Node> otherNode(otherBody ? otherBody->node() : other.node());
  for (const auto& h : receivers) {
    Component* c = h.get();
    ColliderBase* o = otherHandle.get();
    if (!c || !o) continue;
    auto* r = dynamic_cast<ContactReceiver*>(c);
    // The name is copied now because the hook may destroy the node before an error has to be
    // logged.
    const std::string where = c->node()->name();
    try {
      if (!flat_) {
        auto& oc = static_cast<Collider&>(*o);
        if (trigger) {
          if (m.phase == Phase::Enter) r->OnTriggerEnter(oc);
          else if (m.phase == Phase::Stay) r->OnTriggerStay(oc);
          else r->OnTriggerExit(oc);
        } else {
          // The velocity is the other's as seen from self: self moving at 2 and the other at -1
          // along x give -3, and the other side is told 3.
          Collision col{&oc, static_cast<RigidBody*>(otherBody), otherNode, otherV - selfV};
          if (m.phase == Phase::Enter) r->OnCollisionEnter(col);
          else if (m.phase == Phase::Stay) r->OnCollisionStay(col);
          else r->OnCollisionExit(col);
        }
      } else {
        auto& oc = static_cast<Collider2D&>(*o);
        if (trigger) {
          if (m.phase == Phase::Enter) r->OnTriggerEnter2D(oc);
          else if (m.phase == Phase::Stay) r->OnTriggerStay2D(oc);
          else r->OnTriggerExit2D(oc);
        } else {
          const Vector3 rel = otherV - selfV;
          Collision2D col{&oc, static_cast<RigidBody2D*>(otherBody), otherNode, {rel.x, rel.y}};
          if (m.phase == Phase::Enter) r->OnCollisionEnter2D(col);
          else if (m.phase == Phase::Stay) r->OnCollisionStay2D(col);
          else r->OnCollisionExit2D(col);
        }
      }
    } catch (const std::exception& e) {
      // A hook that throws a std::exception costs only its own call; the remaining receivers still
      // run.
      Log::Error(std::string(HookName(flat_, trigger, phase)) + " on " + where + ": " + e.what());
    }
  }
}

}  // namespace engine::physics
