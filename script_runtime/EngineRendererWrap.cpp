// Engine.Renderer: the base of scene renderers; its material is the renderer's own copy.

#include <memory>

#include "engine/Material.h"
#include "engine/ui/Renderer.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/BoundsStack.h"
#include "script_runtime/EngineBindings.h"

namespace script {
namespace {

using engine::Renderer;

// Exposes the engine's Renderer to scripts as a subclass of Component. State and sorting members
// are mostly bound straight to the engine's methods, while the small functions here adapt the name
// setter and the two material properties. A material leaves as a raw pointer and comes in as a
// shared_ptr, which is moved on to the renderer.
void SetLayerName(Renderer* r, std::string name) { r->SetSortingLayerName(name); }
engine::Material* Shared(Renderer* r) { return r->sharedMaterial(); }
void SetShared(Renderer* r, std::shared_ptr<engine::Material> m) { r->SetSharedMaterial(std::move(m)); }
// Reads through material(), while Shared above reads through sharedMaterial(); keep each getter
// paired with its matching setter, or a script would read one material and assign the other.
engine::Material* Own(Renderer* r) { return r->material(); }
void SetOwn(Renderer* r, std::shared_ptr<engine::Material> m) { r->SetMaterial(std::move(m)); }

}  // namespace

void RegisterEngineRenderer(Binder& b) {
  b.BeginClass<Renderer, engine::Component>("Renderer")
      .Property("enabled", &Renderer::enabled, &Renderer::SetEnabled)
      .Getter("isVisible", &Renderer::isVisible)
      .Getter("bounds", &Renderer::bounds)
      .Property("sortingLayerID", &Renderer::sortingLayerID, &Renderer::SetSortingLayerID)
      .Property("sortingLayerName", &Renderer::sortingLayerName, &SetLayerName)
      .Property("sortingOrder", &Renderer::sortingOrder, &Renderer::SetSortingOrder)
      .Property("sharedMaterial", &Shared, &SetShared)
      .Property("material", &Own, &SetOwn);
}

}  // namespace script
