// Engine.Camera and Engine.Ray: views of the scene and the rays through screen points.

#include <memory>
#include <vector>

#include "engine/ui/Camera.h"
#include "engine/ui/RenderTexture.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {
namespace {

using engine::Camera;
using engine::Ray;
using engine::Vector2;
using engine::Vector3;

std::shared_ptr<Ray> ScreenRay(Camera* c, Vector3 screen) {
  return std::make_shared<Ray>(c->ScreenPointToRay(Vector2(screen)));
}
std::shared_ptr<Ray> ViewportRay(Camera* c, Vector3 viewport) {
  return std::make_shared<Ray>(c->ViewportPointToRay(Vector2(viewport)));
}
engine::RenderTexture* Target(Camera* c) { return c->targetTexture(); }
void SetTarget(Camera* c, std::shared_ptr<engine::RenderTexture> t) { c->SetTargetTexture(std::move(t)); }
Camera* Main() { return Camera::main(); }
std::vector<Camera*> All() { return Camera::allCameras(); }
int AllCount() { return static_cast<int>(Camera::allCameras().size()); }
std::shared_ptr<Ray> NewRay(Vector3 origin, Vector3 direction) {
  return std::make_shared<Ray>(Ray{origin, direction.normalized()});
}

}  // namespace

void RegisterEngineCamera(Binder& b) {
  b.BeginClass<Camera, engine::Behaviour>("Camera")
      .Property("orthographic", &Camera::orthographic, &Camera::SetOrthographic)
      .Property("orthographicSize", &Camera::orthographicSize, &Camera::SetOrthographicSize)
      .Property("fieldOfView", &Camera::fieldOfView, &Camera::SetFieldOfView)
      .Property("nearClipPlane", &Camera::nearClipPlane, &Camera::SetNearClipPlane)
      .Property("farClipPlane", &Camera::farClipPlane, &Camera::SetFarClipPlane)
      .Property("depth", &Camera::depth, &Camera::SetDepth)
      .Property("cullingMask", &Camera::cullingMask, &Camera::SetCullingMask)
      .Property("backgroundColor", &Camera::backgroundColor, &Camera::SetBackgroundColor)
      .Property("rect", &Camera::rect, &Camera::SetRect)
      .Property("aspect", &Camera::aspect, &Camera::SetAspect)
      .Property("targetTexture", &Target, &SetTarget)
      .Getter("pixelRect", &Camera::pixelRect)
      .Getter("pixelWidth", &Camera::pixelWidth)
      .Getter("pixelHeight", &Camera::pixelHeight)
      .Method("ResetAspect", &Camera::ResetAspect)
      .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
      .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
      .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
      .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint)
      .Method("ScreenToViewportPoint", &Camera::ScreenToViewportPoint)
      .Method("ViewportToScreenPoint", &Camera::ViewportToScreenPoint)
      .Method("ScreenPointToRay", &ScreenRay)
      .Method("ViewportPointToRay", &ViewportRay)
      .StaticGetter("main", &Main)
      .StaticGetter("allCameras", &All)
      .StaticGetter("allCamerasCount", &AllCount);
}

void RegisterEngineRay(Binder& b) {
  b.BeginClass<Ray>("Ray")
      .Static("New", &NewRay)
      .Field("origin", &Ray::origin)
      .Field("direction", &Ray::direction)
      .Method("GetPoint", &Ray::GetPoint);
}

}  // namespace script
