// Engine.EventSystem's records: EventData, PointerData (as handlers get it), RaycastResult
// (copies) and the PointerButton enum.

#include "engine/Node.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Raycaster.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {
namespace {

using engine::Node;
using engine::PointerData;
using engine::RaycastResult;

std::shared_ptr<RaycastResult> Current(PointerData* p) { return std::make_shared<RaycastResult>(p->currentRaycast); }
std::shared_ptr<RaycastResult> Press(PointerData* p) { return std::make_shared<RaycastResult>(p->pressRaycast); }
template <engine::Handle<Node> PointerData::*M>
Node* NodeOf(PointerData* p) {
  return (p->*M).get();
}
Node* HitNode(RaycastResult* r) { return r->node.get(); }
engine::Raycaster* HitModule(RaycastResult* r) { return r->module.get(); }

}  // namespace

void RegisterEngineEventData(Binder& b) {
  b.BeginClass<engine::EventData>("EventData")
      .Getter("used", &engine::EventData::used)
      .Method("Use", &engine::EventData::Use)
      .Method("Reset", &engine::EventData::Reset);
}

void RegisterEnginePointerData(Binder& b) {
  b.BeginClass<PointerData, engine::EventData>("PointerData")
      .Ctor<>()
      .Field("pointerId", &PointerData::pointerId)
      .Field("button", &PointerData::button)
      .Field("position", &PointerData::position)
      .Field("delta", &PointerData::delta)
      .Field("pressPosition", &PointerData::pressPosition)
      .Field("scrollDelta", &PointerData::scrollDelta)
      .Field("eligibleForClick", &PointerData::eligibleForClick)
      .Field("dragging", &PointerData::dragging)
      .Field("useDragThreshold", &PointerData::useDragThreshold)
      .Field("clickCount", &PointerData::clickCount)
      .Field("clickTime", &PointerData::clickTime)
      .Getter("currentRaycast", &Current)
      .Getter("pressRaycast", &Press)
      .Getter("pointerEnter", &NodeOf<&PointerData::pointerEnter>)
      .Getter("pointerPress", &NodeOf<&PointerData::pointerPress>)
      .Getter("rawPointerPress", &NodeOf<&PointerData::rawPointerPress>)
      .Getter("pointerDrag", &NodeOf<&PointerData::pointerDrag>)
      .Method("IsPointerMoving", &PointerData::IsPointerMoving)
      .Method("IsScrolling", &PointerData::IsScrolling);
}

void RegisterEngineRaycastResult(Binder& b) {
  b.BeginClass<RaycastResult>("RaycastResult")
      .Ctor<>()
      .Getter("node", &HitNode)
      .Getter("module", &HitModule)
      .Field("distance", &RaycastResult::distance)
      .Field("sortingLayer", &RaycastResult::sortingLayer)
      .Field("sortingOrder", &RaycastResult::sortingOrder)
      .Field("renderOrder", &RaycastResult::renderOrder)
      .Field("depth", &RaycastResult::depth)
      .Field("index", &RaycastResult::index)
      .Field("screenPosition", &RaycastResult::screenPosition)
      .Field("worldPosition", &RaycastResult::worldPosition)
      .Method("isValid", &RaycastResult::isValid);
}

void RegisterEnginePointerButton(Binder& b) {
  b.BeginEnum<engine::PointerButton>("PointerButton")
      .Value("Left", engine::PointerButton::Left)
      .Value("Right", engine::PointerButton::Right)
      .Value("Middle", engine::PointerButton::Middle)
      .End();
}

}  // namespace script
