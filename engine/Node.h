#pragma once
// Node: a scene node with a name, an active switch, a layer, a tag, a parent, ordered
// children and components (the first is always its Transform). The scene owns root nodes,
// nodes own their children and components; everyone else holds Handle<Node>.
// Main thread only.

#include <any>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/KindCast.h"
#include "engine/Object.h"

namespace engine {

class Transform;

class Node final : public Object {
 public:
  // Creates a node, active, under `parent` (null: a root of the active scene).
  // Needs a live Engine.
  static Node* New(std::string name = "New Node", Node* parent = nullptr);
  ~Node() override;

  // First active node whose path matches: "a/b/c" from a root ("/a/b" likewise), or a
  // plain name searched through the whole active scene (depth first). Null when none.
  static Node* Find(std::string_view path);

  // The first active node with the tag (depth first through the active scene); null when none.
  static Node* FindByTag(std::string_view tag);
  static std::vector<Node*> FindAllByTag(std::string_view tag);

  // Named messages: each live component of this node that receives `message` (a receiver
  // declared with Reflection's Message, or ReceiveMessage answering true) is called with
  // `arg`, in component order. An inactive node receives nothing. With requireReceiver, no
  // receiver at all is an error line naming the message. What a receiver throws is logged.
  // Answers how many received it.
  int SendByName(std::string_view message, const std::any& arg = {}, bool requireReceiver = true);
  // The same for this node and every active node below it, depth first.
  int BroadcastByName(std::string_view message, const std::any& arg = {}, bool requireReceiver = true);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  // SetActive for a caller switching nodes with no outside code between: a leaf without
  // behaviours (nothing hears it) has only its flags set, and noting the lookup change
  // (NoteLookupChange) is left to the caller, due before any outside code runs. Answers false,
  // doing nothing, for any other node or an unchanged switch (SetActive then does the rest).
  bool SetActiveUnnoted(bool on) {
    if (activeSelf_ == on || isDestroyed() || !QuietLeaf()) return false;
    activeSelf_ = on;
    SetActiveInHierarchyFromParent();
    return true;
  }
  int layer() const { return layer_; }
  // A layer outside 0..31 is refused (logged); the node keeps its layer.
  void SetLayer(int layer);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // Kept when the scene changes (DontDestroyOnLoad); meaningful for root nodes.
  bool surviveSceneChange() const { return survive_; }
  void SetSurviveSceneChange(bool on) { survive_ = on; }

  Transform* transform() const { return transform_; }
  Node* parent() const { return parent_; }
  Node* root();
  // keepWorld as in Transform::SetParent. Refuses (logs, answers false) a parent inside
  // this subtree or a destroyed parent.
  bool SetParent(Node* parent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Node* GetChild(int index) const;  // null when out of range
  // Children in order; a copy, so a callback may change the hierarchy meanwhile.
  std::vector<Node*> children() const;
  // The same in place, for walks that run no outside code.
  std::span<const std::unique_ptr<Node>> childrenInPlace() const { return children_; }
  // Direct child by name, or a path "a/b/c" below this node (inactive nodes included).
  Node* FindChild(std::string_view path) const;
  // First descendant (depth first, not this node) with the name, inactive included.
  Node* FindDescendant(std::string_view name) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped to the sibling range
  bool IsChildOf(const Node* ancestor) const;  // true for itself too

  // Adds a component constructed from args; Awake/OnEnable run now when the node is active.
  // A Transform subclass replaces the node's transform (local values and hierarchy kept).
  // Answers null on a destroyed node.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This node and its descendants, depth first; inactive nodes only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;  // this node, then its ancestors

  // Type-erased forms for bindings, whose types are known at run time only.
  Component* GetComponentIf(const std::function<bool(const Component&)>& match) const;
  std::vector<Component*> GetComponentsInChildrenIf(const std::function<bool(const Component&)>& match,
                                                    bool includeInactive = false) const;
  // All components in order (a copy).
  std::vector<Component*> components() const;
  // The same in place, for walks that run no outside code (an added component may move the
  // list under a walk that does).
  std::span<const std::unique_ptr<Component>> componentsInPlace() const { return components_; }

 protected:
  void DestroyNow() override;

 private:
  friend class Kernel;
  friend class Scene;
  friend class Component;
  friend class Transform;
  explicit Node(std::string name);
  // The list that owns this node: its parent's children or the scene's roots.
  std::vector<std::unique_ptr<Node>>& Siblings() const;
  std::unique_ptr<Node> Detach();  // out of its parent (or the roots), ownership to the caller
  std::unique_ptr<Component> TakeComponent(Component* c);
  // No children and no behaviour: a switch has only the node's own flags to set.
  bool QuietLeaf() const {
    if (!children_.empty()) return false;
    for (const auto& c : components_)
      if (c && c->isBehaviour_) return false;
    return true;
  }
  void SetActiveInHierarchyFromParent() {
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  }
  void CollectSubtree(std::vector<Node*>& out, bool includeInactive) const;
  int Deliver(std::string_view message, const std::any& arg);

  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool survive_ = false;
  bool destroying_ = false;
  Node* parent_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<Node>> children_;
};

// ---- templates ----

template <class T, class... Args>
T* Node::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* Node::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = KindCast<T>(c.get()); t && !c->isDestroyed()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = KindCast<T>(c.get()); t && !c->isDestroyed()) out.push_back(t);
  return out;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
  std::vector<Node*> nodes;
  CollectSubtree(nodes, includeInactive);
  for (Node* n : nodes)
    if (T* t = n->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
  std::vector<Node*> nodes;
  CollectSubtree(nodes, includeInactive);
  std::vector<T*> out;
  for (Node* n : nodes)
    for (T* t : n->GetComponents<T>()) out.push_back(t);
  return out;
}

template <class T>
T* Node::GetComponentInParent() const {
  for (const Node* n = this; n; n = n->parent_)
    if (T* t = n->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return node_->GetComponent<T>();
}

template <class T>
std::vector<T*> Component::GetComponents() const {
  return node_->GetComponents<T>();
}

}  // namespace engine
