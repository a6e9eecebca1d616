#pragma once
// References to nodes and components that templates store by path, resolved relative to the
// node of the component that holds them: "" is that node, "Label" a child, "../Icon" a
// sibling, "../.." the grandparent. Resolved on first use and re-resolved once the node found
// is gone, so a reference survives instantiation and live copies. Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Reflection.h"

namespace engine {

// The node at `path` from `from`; null when a step finds nothing.
Node* ResolveNodePath(Node* from, std::string_view path);

struct NodeRef {
  std::optional<std::string> path;  // none: no reference
  Handle<Node> cached;

  NodeRef() = default;
  explicit NodeRef(std::string p) : path(std::move(p)) {}
  // A copy carries the path only: it resolves against its own holder.
  NodeRef(const NodeRef& o) : path(o.path) {}
  NodeRef& operator=(const NodeRef& o) {
    if (this != &o) {
      path = o.path;
      cached.reset();
    }
    return *this;
  }
  // Points at a live node directly (code-built screens).
  void Set(Node* node) {
    path.reset();
    cached = node;
  }
  Node* Get(const Component& holder) {
    if (Node* n = cached.get()) return n;
    if (!path) return nullptr;
    Node* n = ResolveNodePath(holder.node(), *path);
    cached = n;
    return n;
  }
};

template <class T>
struct ComponentRef {
  NodeRef node;
  Handle<T> cached;

  ComponentRef() = default;
  ComponentRef(const ComponentRef& o) : node(o.node) {}
  ComponentRef& operator=(const ComponentRef& o) {
    if (this != &o) {
      node = o.node;
      cached.reset();
    }
    return *this;
  }
  void Set(T* c) {
    cached = c;
    node.Set(c ? c->node() : nullptr);
  }
  T* Get(const Component& holder) {
    if (T* c = cached.get()) return c;
    Node* n = node.Get(holder);
    T* c = n ? n->GetComponent<T>() : nullptr;
    cached = c;
    return c;
  }
};

template <>
struct FieldCodec<NodeRef> {
  static bool From(const Json& j, NodeRef& v, const AssetResolver&) {
    if (j.IsNull()) return (v = NodeRef{}), true;
    if (!j.IsString()) return false;
    v = NodeRef{j.AsString()};
    return true;
  }
  static Json To(const NodeRef& v) { return v.path ? Json(*v.path) : Json(); }
};

template <class T>
struct FieldCodec<ComponentRef<T>> {
  static bool From(const Json& j, ComponentRef<T>& v, const AssetResolver& r) {
    ComponentRef<T> out;
    if (!FieldCodec<NodeRef>::From(j, out.node, r)) return false;
    v = out;
    return true;
  }
  static Json To(const ComponentRef<T>& v) { return FieldCodec<NodeRef>::To(v.node); }
};

}  // namespace engine
