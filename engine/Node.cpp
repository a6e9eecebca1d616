/*
 * Keeps the scene tree. A node is owned by its parent's child list or, as a root, by the scene,
 * and it owns its components, the transform first. Changes to the tree, components or names are
 * counted in epochs that caches compare, while activation and destruction go through the Kernel.
 * Receivers of a message may destroy nodes or components, so delivery works on snapshots and
 * checks again before each call.
 */
#include "engine/Node.h"

#include <algorithm>
#include <atomic>
#include <span>

#include "engine/Behaviour.h"
#include "engine/Kernel.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Reflection.h"
#include "engine/Scene.h"
#include "engine/SceneEpochs.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// These counters only go up. A cache stores the value it was filled at and is stale once the two
// differ.
std::uint64_t structureEpoch = 0;
std::uint64_t componentEpoch = 0;
std::atomic<std::uint64_t> lookupEpoch{0};

// Splits "a/b/c" into its non-empty segments.
std::vector<std::string_view> Segments(std::string_view path) {
  std::vector<std::string_view> out;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    if (!seg.empty()) out.push_back(seg);
    // Without this stop the loop would not end: npos + 1 wraps to 0, so remove_prefix would remove
    // nothing.
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return out;
}

}  // namespace

std::uint64_t StructureEpoch() { return structureEpoch; }
void NoteStructureChange() { ++structureEpoch; }
std::uint64_t ComponentEpoch() { return componentEpoch; }
void NoteComponentChange() {
  ++componentEpoch;
  // A component change counts as a structure change too, so caches that watch only the structure
  // also go stale.
  ++structureEpoch;
}
// Atomic: objects (assets among them) may be renamed off the main thread.
std::uint64_t LookupEpoch() { return lookupEpoch.load(std::memory_order_relaxed); }
void NoteLookupChange() { lookupEpoch.fetch_add(1, std::memory_order_relaxed); }

Node::Node(std::string name) : Object(std::move(name)) {}
Node::~Node() = default;

Node* Node::New(std::string name, Node* parent) {
  Kernel& k = Kernel::Current();
  std::unique_ptr<Node> node(new Node(std::move(name)));
  Node* raw = node.get();
  auto t = std::make_unique<Transform>();
  t->node_ = raw;
  raw->transform_ = t.get();
  // The transform goes in first, and AddComponent relies on finding it at the front when it swaps
  // in another kind.
  raw->components_.push_back(std::move(t));
  if (parent && (parent->isDestroyed() || parent->destroying_)) {
    Log::Warning("Node '" + raw->name() + "' created under a destroyed node; made a root instead");
    parent = nullptr;
  }
  raw->parent_ = parent;
  raw->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
  (parent ? parent->children_ : k.scene().roots_).push_back(std::move(node));
  NoteComponentChange();
  return raw;
}

Node* Node::Find(std::string_view path) {
  Scene& scene = Scene::Active();
  if (path.find('/') == std::string_view::npos) {
    // Over the owned lists in place (the search runs no outside code, so nothing changes
    // under it): a lookup, such as each native message's receiver, copies no list.
    struct Search {
      static Node* In(const std::vector<std::unique_ptr<Node>>& nodes, std::string_view name) {
        for (const auto& n : nodes) {
          // Skipping an inactive node skips its whole subtree, where nothing can be active in the
          // hierarchy.
          if (!n || !n->activeInHierarchy()) continue;
          if (n->name() == name) return n.get();
          if (Node* hit = In(n->children_, name)) return hit;
        }
        return nullptr;
      }
    };
    return Search::In(scene.roots_, path);
  }
  auto segs = Segments(path);
  if (segs.empty()) return nullptr;
  // Roots may share a name, so a failed path goes on to the next one. Below a root the first child
  // of each name is final: if A has two children B and only the second holds C, "A/B/C" is not
  // found there.
  for (const auto& owned : scene.roots_) {
    Node* root = owned.get();
    if (!root || !root->activeInHierarchy() || root->name() != segs[0]) continue;
    Node* n = root;
    for (std::size_t i = 1; n && i < segs.size(); ++i) {
      Node* next = nullptr;
      for (const auto& c : n->children_)
        if (c->name() == segs[i]) {
          next = c.get();
          break;
        }
      n = next;
    }
    if (n && n->activeInHierarchy()) return n;
  }
  return nullptr;
}

void Node::SetLayer(int layer) {
  if (layer < 0 || layer >= Layers::kCount) {
    Log::Error("Node '" + name() + "': layer " + std::to_string(layer) + " is outside 0 to 31; layer kept");
    return;
  }
  if (layer_ != layer) Transform::NotePoseChange();
  layer_ = layer;
}

void Node::SetActive(bool on) {
  if (activeSelf_ == on || isDestroyed()) return;
  // Stored before the call, because the kernel is handed only the node.
  activeSelf_ = on;
  Kernel::Current().PropagateActive(this);
}

Node* Node::root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

// The list that owns this node, picked by the current `parent_`; callers change it in place.
std::vector<std::unique_ptr<Node>>& Node::Siblings() const {
  return parent_ ? parent_->children_ : Kernel::Current().scene().roots();
}

// Ownership passes to the caller, who must put the node into another list or it is freed with the
// returned pointer.
std::unique_ptr<Node> Node::Detach() {
  if (!parent_) return Kernel::Current().scene().DetachRoot(this);
  auto& list = parent_->children_;
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& n) { return n.get() == this; });
  std::unique_ptr<Node> owned = std::move(*it);
  list.erase(it);
  parent_ = nullptr;
  return owned;
}

bool Node::SetParent(Node* parent, bool keepWorld) {
  if (isDestroyed() || destroying_) return false;
  if (parent == parent_) return true;
  if (parent && (parent->isDestroyed() || parent->destroying_)) {
    Log::Error("SetParent: the new parent of '" + name() + "' is destroyed");
    return false;
  }
  // IsChildOf counts the node itself, so this also refuses making a node its own parent. A cycle
  // would leave the branch owned by itself and reached from no root.
  if (parent && parent->IsChildOf(this)) {
    Log::Error("SetParent: '" + parent->name() + "' is inside '" + name() + "'; a node cannot be its own ancestor");
    return false;
  }
  // World values are read before the move, as they depend on the old parent.
  Vector3 pos = transform_->position();
  Quaternion rot = transform_->rotation();
  Vector3 scale = transform_->lossyScale();
  auto owned = Detach();
  // Set before Siblings() is called, so that it returns the new parent's list, or the scene's
  // roots for null. The node becomes the last sibling.
  parent_ = parent;
  Transform::NotePoseChange();
  NoteStructureChange();
  Siblings().push_back(std::move(owned));
  if (keepWorld) {
    transform_->SetPosition(pos);
    transform_->SetRotation(rot);
    Vector3 ps = parent ? parent->transform_->lossyScale() : Vector3::one();
    // A parent scale of 0 cannot be divided out and gives 0. Otherwise a world scale of 6 under a
    // parent of 2 becomes a local 3.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    transform_->SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
  }
  bool active = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (active != activeInHierarchy_) Kernel::Current().PropagateActive(this);
  // Tested again, since the switch of activity above may have ended with this node destroyed.
  if (!isDestroyed()) transform_->OnParentChanged();
  return true;
}

Node* Node::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)].get() : nullptr;
}

std::vector<Node*> Node::children() const {
  std::vector<Node*> out;
  out.reserve(children_.size());
  for (const auto& c : children_) out.push_back(c.get());
  return out;
}

// Starts below this node and, unlike Find, also matches inactive nodes. An empty path gives null.
Node* Node::FindChild(std::string_view path) const {
  auto segs = Segments(path);
  if (segs.empty()) return nullptr;
  const Node* n = this;
  for (std::string_view seg : segs) {
    const Node* next = nullptr;
    for (const auto& c : n->children_)
      if (c->name() == seg) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    n = next;
  }
  return const_cast<Node*>(n);
}

// Depth first: a match inside the first child's subtree wins over a direct child that comes later.
// This node itself is not tested.
Node* Node::FindDescendant(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name() == name) return c.get();
    if (Node* hit = c->FindDescendant(name)) return hit;
  }
  return nullptr;
}

int Node::GetSiblingIndex() const {
  const auto& list = Siblings();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (isDestroyed()) return;
  auto& list = Siblings();
  int from = GetSiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  auto owned = std::move(list[static_cast<std::size_t>(from)]);
  list.erase(list.begin() + from);
  // With the node taken out first, `to` is its final place: moving A to 2 in A B C D leaves B C D,
  // then gives B C A D.
  list.insert(list.begin() + to, std::move(owned));
  NoteStructureChange();
  transform_->OnSiblingIndexChanged();
}

// A node counts as a child of itself; a null ancestor gives false.
bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

Component* Node::AddComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  if (isDestroyed() || destroying_) {
    Log::Warning("AddComponent on destroyed node '" + name() + "' ignored");
    return nullptr;
  }
  Component* raw = component.get();
  raw->node_ = this;
  NoteComponentChange();
  if (auto* t = dynamic_cast<Transform*>(raw)) {
    // A transform of another kind takes the old one's place, values and hierarchy kept.
    t->CopyLocalFrom(*transform_);
    std::unique_ptr<Component> old = std::move(components_.front());
    components_.front() = std::move(component);
    transform_ = t;
    // The old transform is marked and handed to the kernel rather than freed here.
    old->MarkDestroyed();
    Kernel::Current().Bury(std::move(old));
    raw->OnAttached();
    return raw;
  }
  // Kinds that need others (a UI graphic needs a rect transform) get them first.
  raw->AddRequiredComponents(*this);
  // Adding the required components may have destroyed the node; the new component is then freed on
  // return.
  if (isDestroyed() || destroying_) return nullptr;
  components_.push_back(std::move(component));
  // Noted a second time because the first came before the component was in the list, and a cache
  // filled in between would lack it.
  NoteComponentChange();
  raw->OnAttached();
  if (Behaviour* b = Behaviour::Of(raw)) Kernel::Current().Register(b);
  return raw;
}

// Hands ownership to the caller without marking the component destroyed; null when it is not on
// this node.
std::unique_ptr<Component> Node::TakeComponent(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(), [c](const auto& p) { return p.get() == c; });
  if (it == components_.end()) return nullptr;
  std::unique_ptr<Component> owned = std::move(*it);
  components_.erase(it);
  NoteComponentChange();
  return owned;
}

// Destroyed components can still be in the list and are passed over here, whereas components()
// returns them too.
Component* Node::GetComponentIf(const std::function<bool(const Component&)>& match) const {
  for (const auto& c : components_)
    if (!c->isDestroyed() && match(*c)) return c.get();
  return nullptr;
}

std::vector<Component*> Node::GetComponentsInChildrenIf(const std::function<bool(const Component&)>& match,
                                                        bool includeInactive) const {
  std::vector<Node*> nodes;
  CollectSubtree(nodes, includeInactive);
  std::vector<Component*> out;
  for (Node* n : nodes)
    for (const auto& c : n->components_)
      if (!c->isDestroyed() && match(*c)) out.push_back(c.get());
  return out;
}

std::vector<Component*> Node::components() const {
  std::vector<Component*> out;
  out.reserve(components_.size());
  for (const auto& c : components_) out.push_back(c.get());
  return out;
}

// Lists a parent before its children, and an inactive node cuts off its whole branch unless
// `includeInactive` is set.
void Node::CollectSubtree(std::vector<Node*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  out.push_back(const_cast<Node*>(this));
  for (const auto& c : children_) c->CollectSubtree(out, includeInactive);
}

void Node::DestroyNow() { Kernel::Current().DestroyNodeNow(this); }

// Searches active nodes only, root by root and parents before children, so the first match in that
// order wins.
Node* Node::FindByTag(std::string_view tag) {
  std::vector<Node*> nodes;
  for (Node* root : Scene::Active().Roots()) root->CollectSubtree(nodes, false);
  for (Node* n : nodes)
    if (n->tag_ == tag) return n;
  return nullptr;
}

std::vector<Node*> Node::FindAllByTag(std::string_view tag) {
  std::vector<Node*> nodes, out;
  for (Node* root : Scene::Active().Roots()) root->CollectSubtree(nodes, false);
  for (Node* n : nodes)
    if (n->tag_ == tag) out.push_back(n);
  return out;
}

int Node::Deliver(std::string_view message, const std::any& arg) {
  if (isDestroyed() || !activeInHierarchy_) return 0;
  int received = 0;
  // The node's memory outlives this call even if a receiver destroys it (freed at the end of
  // the frame), so its own link tells whether it still stands, with no handle to count.
  const ObjectLink& self = *link();
  // A snapshot, as receivers may add or destroy components; on the stack for the usual few.
  constexpr std::size_t kInline = 16;
  Component* inlineList[kInline];
  std::vector<Component*> heapList;
  std::span<Component* const> list;
  // Up to 16 components fit on the stack; a 17th moves the snapshot to the heap.
  if (components_.size() <= kInline) {
    for (std::size_t i = 0; i < components_.size(); ++i) inlineList[i] = components_[i].get();
    list = std::span<Component* const>(inlineList, components_.size());
  } else {
    heapList = components();
    list = heapList;
  }
  for (Component* c : list) {
    if (!self.alive) break;
    // A receiver earlier in the list may have destroyed this one, while components added during
    // delivery are not in the list at all.
    if (c->isDestroyed()) continue;
    try {
      const Reflection::Type* type = Reflection::TypeOf(*c);
      // A reflected message takes precedence and ReceiveMessage is tried only without one, so a
      // component counts at most once.
      if (const Reflection::Message* m = type ? type->FindMessage(message) : nullptr) {
        m->call(*c, arg);
        ++received;
      } else if (c->ReceiveMessage(message, arg)) {
        ++received;
      }
    } catch (const std::exception& e) {
      // A receiver that throws still counts, so the sender does not also report a missing
      // receiver, and the remaining components still get the message.
      ++received;
      Log::Error("Message '" + std::string(message) + "' to '" + name() + "' failed: " + e.what());
    }
  }
  return received;
}

int Node::SendByName(std::string_view message, const std::any& arg, bool requireReceiver) {
  const int received = Deliver(message, arg);
  if (received == 0 && requireReceiver)
    Log::Error("Message '" + std::string(message) + "' sent to '" + name() + "' has no receiver");
  return received;
}

int Node::BroadcastByName(std::string_view message, const std::any& arg, bool requireReceiver) {
  std::vector<Node*> nodes;
  CollectSubtree(nodes, false);
  // Handles, because a receiver on one node may destroy another that is still waiting; its handle
  // then gives null. Deliver also skips nodes switched off in the meantime.
  std::vector<Handle<Node>> handles(nodes.begin(), nodes.end());
  int received = 0;
  for (const Handle<Node>& h : handles)
    if (Node* n = h.get()) received += n->Deliver(message, arg);
  if (received == 0 && requireReceiver)
    Log::Error("Message '" + std::string(message) + "' broadcast from '" + name() + "' has no receiver");
  return received;
}

}  // namespace engine
