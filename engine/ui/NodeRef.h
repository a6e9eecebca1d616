#pragma once
// References to nodes and components that templates store by path, resolved relative to the
// node of the component that holds them: "" is that node, "Label" a child, "../Icon" a
// sibling, "../.." the grandparent. Resolved on first use and re-resolved once the node found
// is gone, so a reference survives instantiation and live copies. Main thread only.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  // A move is the same reference in a new place (a growing vector): a direct target stays.
  NodeRef(NodeRef&&) noexcept = default;
  NodeRef& operator=(NodeRef&&) noexcept = default;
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
  ComponentRef(ComponentRef&&) noexcept = default;
  ComponentRef& operator=(ComponentRef&&) noexcept = default;
  void Set(T* c) {
    cached = c;
    node.Set(c ? c->node() : nullptr);
  }
  ComponentRef& operator=(T* c) {
    Set(c);
    return *this;
  }
  T* Get(const Component& holder) {
    if (T* c = cached.get()) return c;
    Node* n = node.Get(holder);
    T* c = n ? n->GetComponent<T>() : nullptr;
    cached = c;
    return c;
  }
};

// Component references in a list (templates store their paths). Assigning live components
// points each entry at one directly; copies carry the paths only, as each reference's do,
// and moves (the vector growing) keep the direct targets too.
template <class T>
struct ComponentRefList {
  std::vector<ComponentRef<T>> refs;

  ComponentRefList() = default;
  ComponentRefList& operator=(std::initializer_list<T*> components) {
    refs.clear();
    refs.reserve(components.size());
    for (T* c : components) refs.emplace_back().Set(c);
    return *this;
  }
  auto begin() { return refs.begin(); }
  auto end() { return refs.end(); }
  std::size_t size() const { return refs.size(); }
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

template <class T>
struct FieldCodec<ComponentRefList<T>> {
  static bool From(const Json& j, ComponentRefList<T>& v, const AssetResolver& r) {
    return FieldCodec<std::vector<ComponentRef<T>>>::From(j, v.refs, r);
  }
  static Json To(const ComponentRefList<T>& v) { return FieldCodec<std::vector<ComponentRef<T>>>::To(v.refs); }
};

}  // namespace engine
