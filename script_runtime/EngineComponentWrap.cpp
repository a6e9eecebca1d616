// Engine.Component: what nodes carry.

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Transform.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {
namespace {

engine::Node* NodeOf(engine::Component* c) { return c->node(); }
engine::Transform* TransformOf(engine::Component* c) { return c->transform(); }

}  // namespace

void RegisterEngineComponent(Binder& b) {
  b.BeginClass<engine::Component, engine::Object>("Component")
      .Getter("node", &NodeOf)
      .Getter("transform", &TransformOf);
}

}  // namespace script
