// GuideLayer (hole setters, Reset and the raycast test `Accepts(screenPoint, camera)`) and
// IgnoreRaycast (its raycast test, always false).

#include "engine/ui/Camera.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "ui/GuideLayer.h"

namespace hostcore {
namespace {

// Free function with the object first and a non-const camera pointer, which is passed on to the
// virtual test. A null camera is allowed: the screen point then counts as a world point.
bool GuideAccepts(hostui::GuideLayer* g, engine::Vector2 sp, engine::Camera* camera) { return g->Accepts(sp, camera); }
bool IgnoreAccepts(hostui::IgnoreRaycast* g, engine::Vector2 sp, engine::Camera* camera) { return g->Accepts(sp, camera); }

}  // namespace

void Tebrix_GuideLayerWrap::Register(script::Binder& b) {
  using hostui::GuideLayer;
  // The data fields are not bound here, so changes made through this binding go through the
  // setters, which update the material and the values of the tap test together.
  b.BeginClass<GuideLayer, engine::Behaviour>("GuideLayer")
      .Method("Reset", &GuideLayer::Reset)
      .Method("SetCircleShape", &GuideLayer::SetCircleShape)
      .Method("SetRectangleShape", &GuideLayer::SetRectangleShape)
      .Method("SetMultiCircle", &GuideLayer::SetMultiCircle)
      .Method("SetCenter", &GuideLayer::SetCenter)
      .Method("Accepts", &GuideAccepts);
}

void Tebrix_IgnoreRaycastWrap::Register(script::Binder& b) {
  b.BeginClass<hostui::IgnoreRaycast, engine::Behaviour>("IgnoreRaycast").Method("Accepts", &IgnoreAccepts);
}

}  // namespace hostcore
