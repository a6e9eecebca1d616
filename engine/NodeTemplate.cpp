#include "engine/NodeTemplate.h"

#include "engine/Behaviour.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Transform.h"

namespace engine {
namespace {

void Warn(const std::string& what) { Log::Warning("Instantiate: " + what); }

void ApplyLayer(Node& node, const Json& layer) {
  if (layer.IsNumber()) {
    int index = int(layer.AsNumber());
    if (index >= 0 && index < Layers::kCount) node.SetLayer(index);
    else Warn("layer " + std::to_string(index) + " is out of range");
  } else if (layer.IsString()) {
    int index = Layers::NameToLayer(layer.AsString());
    if (index >= 0) node.SetLayer(index);
    else Warn("unknown layer \"" + layer.AsString() + "\"");
  }
}

void ApplyTransform(Node& node, const Json& tree) {
  Transform* t = node.transform();
  const AssetResolver none;
  Vector3 v;
  if (FieldCodec<Vector3>::From(tree["position"], v, none)) t->SetLocalPosition(v);
  Quaternion q;
  if (FieldCodec<Quaternion>::From(tree["rotation"], q, none)) t->SetLocalRotation(q);
  if (FieldCodec<Vector3>::From(tree["scale"], v, none)) t->SetLocalScale(v);
}

void AddComponents(Node& node, const Json& list, const AssetResolver& resolve) {
  for (const Json& entry : list.items()) {
    const std::string& typeName = entry["type"].AsString();
    const Reflection::Type* type = Reflection::Find(typeName);
    if (!type) {
      Warn("unknown component type \"" + typeName + "\" on " + node.name());
      continue;
    }
    Component* c = type->add(node);
    if (!c) continue;
    for (const auto& [field, value] : entry["fields"].members()) {
      const Reflection::Field* f = type->FindField(field);
      if (!f) Warn(typeName + " has no field \"" + field + "\"");
      else if (!f->set(*c, value, resolve)) Warn(typeName + "." + field + ": value does not fit");
    }
    if (auto* b = dynamic_cast<Behaviour*>(c); b && entry["enabled"].IsBool()) b->SetEnabled(entry["enabled"].AsBool());
  }
}

// Fills `node` (inactive in hierarchy, so no hook runs yet) from `tree`.
void Build(Node& node, const Json& tree, const AssetResolver& resolve) {
  ApplyLayer(node, tree["layer"]);
  if (tree["tag"].IsString()) node.SetTag(tree["tag"].AsString());
  ApplyTransform(node, tree);
  AddComponents(node, tree["components"], resolve);
  for (const Json& childTree : tree["children"].items()) {
    Node* child = Node::New(childTree["name"].AsString("New Node"), &node);
    child->SetActive(childTree["active"].AsBool(true));
    Build(*child, childTree, resolve);
  }
}

void CopyComponents(Node& to, const Node& from) {
  for (Component* c : from.components()) {
    const Reflection::Type* type = Reflection::TypeOf(*c);
    if (dynamic_cast<Transform*>(c)) {
      // A plain transform's values are copied with the node; a rect transform takes its kind's
      // place in the copy and brings its own fields (anchors, pivot, size).
      if (!type) continue;
      Component* own = Reflection::TypeOf(*to.transform()) == type ? to.transform() : type->add(to);
      if (own) for (const auto& f : type->fields) f.copy(*own, *c);
      continue;
    }
    if (!type) {
      Warn("component of " + from.name() + " has no reflected type; not copied");
      continue;
    }
    Component* copy = type->add(to);
    if (!copy) continue;
    for (const auto& f : type->fields) f.copy(*copy, *c);
    auto* b = dynamic_cast<Behaviour*>(c);
    if (auto* nb = dynamic_cast<Behaviour*>(copy); b && nb) nb->SetEnabled(b->enabled());
  }
}

void CopyNode(Node& to, const Node& from) {
  to.SetLayer(from.layer());
  to.SetTag(from.tag());
  to.transform()->SetLocalPosition(from.transform()->localPosition());
  to.transform()->SetLocalRotation(from.transform()->localRotation());
  to.transform()->SetLocalScale(from.transform()->localScale());
  CopyComponents(to, from);
  for (Node* child : from.children()) {
    if (child->isDestroyed()) continue;
    Node* copy = Node::New(child->name(), &to);
    copy->SetActive(child->activeSelf());
    CopyNode(*copy, *child);
  }
}

// Puts a finished copy in place and wakes it: hooks run now if the place is active.
Node* Place(Node* root, Node* parent, bool active) {
  if (parent && !parent->isDestroyed()) root->SetParent(parent, false);
  root->SetActive(active);
  return root;
}

bool ValidateTree(const Json& tree, std::string& error) {
  if (!tree.IsObject()) return error = "node template: a node must be an object", false;
  if (tree.Has("name") && !tree["name"].IsString()) return error = "node template: name must be text", false;
  if (tree.Has("components") && !tree["components"].IsArray())
    return error = "node template: components must be an array", false;
  for (const Json& c : tree["components"].items())
    if (!c.IsObject() || !c["type"].IsString() || (c.Has("fields") && !c["fields"].IsObject()))
      return error = "node template: a component needs a type name and a fields object", false;
  if (tree.Has("children") && !tree["children"].IsArray())
    return error = "node template: children must be an array", false;
  for (const Json& child : tree["children"].items())
    if (!ValidateTree(child, error)) return false;
  return true;
}

}  // namespace

bool NodeTemplate::Validate(const Json& tree, std::string& error) { return ValidateTree(tree, error); }

std::shared_ptr<NodeTemplate> NodeTemplate::Decode(std::string name, std::string path, const std::string& text,
                                                   AssetResolver resolve, std::string& error) {
  Json tree;
  if (!Json::Parse(text, tree, error) || !Validate(tree, error)) return nullptr;
  return std::shared_ptr<NodeTemplate>(
      new NodeTemplate(std::move(name), std::move(path), std::move(tree), std::move(resolve)));
}

std::shared_ptr<NodeTemplate> NodeTemplate::FromTree(std::string name, Json tree, std::string& error) {
  if (!Validate(tree, error)) return nullptr;
  return std::shared_ptr<NodeTemplate>(new NodeTemplate(std::move(name), {}, std::move(tree), nullptr));
}

Node* NodeTemplate::Instantiate(Node* parent) const {
  Json named = tree_;
  if (!named["name"].IsString()) named.Set("name", Json(name()));
  return Spawn(named, parent, WithKept(resolve_, kept_));
}

void NodeTemplate::KeepReferences() { KeepReferencesOf(tree_, resolve_, kept_); }

void NodeTemplate::KeepReferencesOf(const Json& tree, const AssetResolver& resolve, KeptAssets& kept) {
  if (!resolve) return;
  for (const Json& entry : tree["components"].items()) {
    const Reflection::Type* type = Reflection::Find(entry["type"].AsString());
    if (!type) continue;
    for (const auto& [field, value] : entry["fields"].members()) {
      const Reflection::Field* f = type->FindField(field);
      if (!f || !f->asset || !value.IsString()) continue;
      auto key = std::make_pair(value.AsString(), *f->asset);
      if (kept.count(key)) continue;
      if (auto held = Asset::SharedFrom(resolve(key.first, key.second))) kept.emplace(std::move(key), std::move(held));
    }
  }
  for (const Json& child : tree["children"].items()) KeepReferencesOf(child, resolve, kept);
}

AssetResolver NodeTemplate::WithKept(const AssetResolver& resolve, const KeptAssets& kept) {
  return [&resolve, &kept](std::string_view name, AssetKind kind) -> Asset* {
    auto it = kept.find(std::make_pair(std::string(name), kind));
    if (it != kept.end() && !it->second->isDestroyed()) return it->second.get();
    return resolve ? resolve(name, kind) : nullptr;
  };
}

Node* NodeTemplate::Spawn(const Json& tree, Node* parent, const AssetResolver& resolve) {
  Node* root = Node::New(tree["name"].AsString("New Node"), nullptr);
  root->SetActive(false);
  Build(*root, tree, resolve);
  return Place(root, parent, tree["active"].AsBool(true));
}

Node* NodeTemplate::Clone(const Node& original, Node* parent) {
  Node* root = Node::New(original.name(), nullptr);
  root->SetActive(false);
  CopyNode(*root, original);
  return Place(root, parent, original.activeSelf());
}

Node* Instantiate(const Node* original, Node* parent) {
  return original && !original->isDestroyed() ? NodeTemplate::Clone(*original, parent) : nullptr;
}

}  // namespace engine
