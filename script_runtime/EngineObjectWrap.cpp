// Engine.Object: the base of nodes and components.

#include "engine/Object.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {
namespace {

void Destroy(engine::Object* obj, std::optional<float> seconds) { engine::Object::Destroy(obj, seconds.value_or(0)); }
void DestroyImmediate(engine::Object* obj) { engine::Object::DestroyImmediate(obj); }
void DontDestroyOnLoad(engine::Object* obj) { engine::Object::DontDestroyOnLoad(obj); }
std::string Name(engine::Object* o) { return o->name(); }
void SetName(engine::Object* o, std::string name) { o->SetName(std::move(name)); }
double InstanceId(engine::Object* o) { return static_cast<double>(o->instanceId()); }

}  // namespace

void RegisterEngineObject(Binder& b) {
  b.BeginClass<engine::Object>("Object")
      .Static("Destroy", &Destroy)
      .Static("DestroyImmediate", &DestroyImmediate)
      .Static("DontDestroyOnLoad", &DontDestroyOnLoad)
      .Property("name", &Name, &SetName)
      .Method("GetInstanceID", +[](engine::Object* o) { return InstanceId(o); });
}

}  // namespace script
