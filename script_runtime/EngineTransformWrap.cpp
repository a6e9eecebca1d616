// Engine.Transform: every node's place in the hierarchy.

#include "engine/Transform.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {
namespace {

using engine::Transform;

// Binds the node hierarchy to scripts: position, rotation and scale in world and local forms, plus
// parent, child and sibling access. Most entries point straight at Transform's methods, and three
// functions adapt the rest. SetParent passes on the engine's bool result and treats a missing
// keepWorld as true, so leaving it out is the same as passing true.
bool SetParent(Transform* t, Transform* parent, std::optional<bool> keepWorld) {
  return t->SetParent(parent, keepWorld.value_or(true));
}
// Drops the engine's bool so that the function has the shape of a property setter. It passes true,
// so assigning parent acts like SetParent with keepWorld left out; a script that wants false, or
// the result, has to call the method.
void AssignParent(Transform* t, Transform* parent) { t->SetParent(parent, true); }
// The path is a view, not a copy, so its text has to stay alive until Find returns.
Transform* Find(Transform* t, std::string_view path) { return t->Find(path); }

}  // namespace

void RegisterEngineTransform(Binder& b) {
  b.BeginClass<Transform, engine::Component>("Transform")
      .Property("position", &Transform::position, &Transform::SetPosition)
      .Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
      .Property("rotation", &Transform::rotation, &Transform::SetRotation)
      .Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation)
      .Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles)
      .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles)
      .Property("localScale", &Transform::localScale, &Transform::SetLocalScale)
      .Property("parent", &Transform::parent, &AssignParent)
      .Getter("childCount", &Transform::childCount)
      .Method("SetParent", &SetParent)
      .Method("Find", &Find)
      .Method("GetChild", &Transform::GetChild)
      .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
      .Method("SetSiblingIndex", &Transform::SetSiblingIndex)
      .Method("TransformPoint", &Transform::TransformPoint)
      .Method("InverseTransformPoint", &Transform::InverseTransformPoint);
}

}  // namespace script
