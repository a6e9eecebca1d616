// Engine.EventSystem's event system, raycaster base and public delivery of an event kind by
// name ("click", "down", "beginDrag", ...) to one node or up its hierarchy.

#include <stdexcept>

#include "engine/Node.h"
#include "engine/ui/EventDelivery.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Raycaster.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {
namespace {

using engine::EventSystem;
using engine::Node;
using engine::PointerData;
using engine::Vector2;

engine::EventKind KindOf(std::string_view name) {
  auto kind = engine::EventKindFromName(name);
  if (!kind) throw std::invalid_argument("unknown event kind \"" + std::string(name) + "\"");
  return *kind;
}

// A fresh left-button record over the node when the script gives none.
std::shared_ptr<PointerData> DataFor(Node* node, std::shared_ptr<PointerData> data) {
  if (data) return data;
  auto p = std::make_shared<PointerData>();
  p->eligibleForClick = true;
  p->pointerPress = node;
  p->rawPointerPress = node;
  p->pointerEnter = node;
  return p;
}

bool Execute(Node* node, std::string_view kind, std::shared_ptr<PointerData> data) {
  return engine::EventDelivery::Execute(node, KindOf(kind), *DataFor(node, std::move(data)));
}
Node* ExecuteHierarchy(Node* node, std::string_view kind, std::shared_ptr<PointerData> data) {
  return engine::EventDelivery::ExecuteHierarchy(node, KindOf(kind), *DataFor(node, std::move(data)));
}
Node* GetHandler(Node* node, std::string_view kind) { return engine::EventDelivery::GetHandler(node, KindOf(kind)); }
bool CanHandle(Node* node, std::string_view kind) { return engine::EventDelivery::CanHandle(node, KindOf(kind)); }

std::vector<std::shared_ptr<engine::RaycastResult>> RaycastAll(EventSystem* es, PointerData* p) {
  std::vector<engine::RaycastResult> hits;
  if (p) es->RaycastAll(*p, hits);
  std::vector<std::shared_ptr<engine::RaycastResult>> out;
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(std::make_shared<engine::RaycastResult>(std::move(h)));
  return out;
}
void SetSelected(EventSystem* es, Node* node) { es->SetSelected(node); }
void Press(EventSystem* es, Vector2 at) { es->InjectPress(at); }
void Move(EventSystem* es, Vector2 at) { es->InjectMove(at); }
void Release(EventSystem* es, Vector2 at) { es->InjectRelease(at); }
void Wheel(EventSystem* es, Vector2 at, Vector2 delta) { es->InjectWheel(at, delta); }

}  // namespace

void RegisterEngineEventSystem(Binder& b) {
  b.BeginClass<EventSystem, engine::Behaviour>("EventSystem")
      .StaticGetter("current", &EventSystem::current)
      .Field("dragThreshold", &EventSystem::dragThreshold)
      .Getter("selected", &EventSystem::selected)
      .Method("SetSelected", &SetSelected)
      .Method("RaycastAll", &RaycastAll)
      .Method("GetPointerData", &EventSystem::GetPointerData)
      .Method("InjectPress", &Press)
      .Method("InjectMove", &Move)
      .Method("InjectRelease", &Release)
      .Method("InjectWheel", &Wheel);
}

void RegisterEngineRaycaster(Binder& b) {
  b.BeginClass<engine::Raycaster, engine::Behaviour>("Raycaster");
}

void RegisterEngineEventDelivery(Binder& b) {
  b.BeginClass<engine::EventDelivery>("EventDelivery")
      .Static("Execute", &Execute)
      .Static("ExecuteHierarchy", &ExecuteHierarchy)
      .Static("GetHandler", &GetHandler)
      .Static("CanHandle", &CanHandle);
}

}  // namespace script
