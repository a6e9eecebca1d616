// Engine.Node: scene nodes. AddComponent and GetComponent take a type object (a class table).

#include <any>
#include <vector>

#include "engine/Node.h"
#include "engine/Transform.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {
namespace {

engine::Node* NewNode(std::optional<std::string> name) { return engine::Node::New(name.value_or("New Node")); }
engine::Node* Find(std::string_view path) { return engine::Node::Find(path); }
void SetTag(engine::Node* n, std::string tag) { n->SetTag(std::move(tag)); }
std::string Tag(engine::Node* n) { return n->tag(); }
engine::Node* FindByTag(std::string tag) { return engine::Node::FindByTag(tag); }
std::vector<engine::Node*> FindAllByTag(std::string tag) { return engine::Node::FindAllByTag(tag); }

// A message argument as the receivers see it: plain kinds as themselves, the rest as a Value.
std::any MessageArg(const std::optional<Value>& v) {
  if (!v || v->isNil()) return {};
  if (auto* b = v->as<bool>()) return *b;
  if (auto* d = v->as<double>()) return *d;
  if (auto* s = v->as<std::string>()) return *s;
  if (auto* i = v->as<std::int64_t>()) return *i;
  return *v;
}
int SendByName(engine::Node* n, std::string name, std::optional<Value> arg, std::optional<bool> require) {
  return n->SendByName(name, MessageArg(arg), require.value_or(true));
}
int BroadcastByName(engine::Node* n, std::string name, std::optional<Value> arg, std::optional<bool> require) {
  return n->BroadcastByName(name, MessageArg(arg), require.value_or(true));
}

// node:AddComponent(Type): the node's component of that kind, added when missing.
int AddComponent(lua_State* L) {
  StackCheck check(L, 1);
  engine::Node* node = CheckObject<engine::Node>(L, 1, false);
  const ClassInfo* kind = Check<const ClassInfo*>(L, 2);
  return Guarded(L, [&] {
    engine::Component* c = nullptr;
    if (kind->fromObject) {
      c = node->GetComponentIf([&](const engine::Component& x) {
        return kind->fromObject(const_cast<engine::Component*>(&x)) != nullptr;
      });
    }
    if (!c) {
      if (!kind->addComponent) throw std::runtime_error("cannot add a component of kind " + kind->fullName);
      c = kind->addComponent(node);
    }
    PushObject<engine::Component>(L, c);
    return check.Return();
  });
}

// node:GetComponent(Type or type name): the first component of that kind, or nil.
int GetComponent(lua_State* L) {
  StackCheck check(L, 1);
  engine::Node* node = CheckObject<engine::Node>(L, 1, false);
  const ClassInfo* kind = lua_type(L, 2) == LUA_TSTRING
                              ? ClassRegistry::Current(L).FindByName(lua_tostring(L, 2))
                              : Check<const ClassInfo*>(L, 2);
  engine::Component* c = nullptr;
  if (kind && kind->fromObject) {
    c = node->GetComponentIf([&](const engine::Component& x) {
      return kind->fromObject(const_cast<engine::Component*>(&x)) != nullptr;
    });
  }
  PushObject<engine::Component>(L, c);
  return check.Return();
}

}  // namespace

void RegisterEngineNode(Binder& b) {
  b.BeginClass<engine::Node, engine::Object>("Node")
      .Static("New", &NewNode)
      .Static("Find", &Find)
      .Static("FindByTag", &FindByTag)
      .Static("FindAllByTag", &FindAllByTag)
      .Method("SendByName", &SendByName)
      .Method("BroadcastByName", &BroadcastByName)
      .Getter("activeSelf", &engine::Node::activeSelf)
      .Getter("activeInHierarchy", &engine::Node::activeInHierarchy)
      .Method("SetActive", &engine::Node::SetActive)
      .Getter("transform", &engine::Node::transform)
      .Property("layer", &engine::Node::layer, &engine::Node::SetLayer)
      .Property("tag", &Tag, &SetTag)
      .Raw("AddComponent", &AddComponent)
      .Raw("GetComponent", &GetComponent);
}

}  // namespace script
