#pragma once
// Component: a part attached to a node. The node owns it; others hold Handle<Component>.
// Later layers subclass it (or Behaviour, for per-frame hooks). Main thread only.

#include <any>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Node;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  // The owning node; never null while the component is attached (always, until freed).
  Node* node() const { return node_; }
  Transform* transform() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;

  // Named messages for kinds whose receivers are known at run time only (script-driven
  // components): answers whether this component took the message. Declared receivers go
  // through Reflection instead.
  virtual bool ReceiveMessage(std::string_view /*message*/, const std::any& /*arg*/) { return false; }

 protected:
  // Called once the component is attached to its node, before any lifecycle hook;
  // the place to read node() in a component that is not a Behaviour.
  virtual void OnAttached() {}
  // Called when the component is destroyed (after Behaviour::OnDestroy for behaviours).
  virtual void OnDetached() {}
  // Called by AddComponent before this component joins `node`: adds the kinds this one
  // needs when the node lacks them (Node::AddComponent of each, so their needs come too).
  virtual void AddRequiredComponents(Node& /*node*/) {}
  void DestroyNow() override;

 private:
  friend class Node;
  friend class Kernel;
  friend class Behaviour;
  Node* node_ = nullptr;
  bool destroying_ = false;  // OnDestroy is running or has run
  // Set by Behaviour's constructor, so the kernel's lifecycle walks tell the kinds apart
  // without a dynamic cast (a failed one walks the whole class tree comparing type names).
  bool isBehaviour_ = false;
};

}  // namespace engine

// Node.h defines the templates above once Node is complete.
#include "engine/Node.h"
