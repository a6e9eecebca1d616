// Engine.Canvas, Engine.RenderMode, Engine.CanvasGroup, Engine.SortingLayer: UI roots, their
// groups and the draw layers.

#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRebuildRegistry.h"
#include "engine/ui/SortingLayer.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {
namespace {

using engine::Canvas;
using engine::CanvasGroup;
using engine::SortingLayer;

void SetLayerName(Canvas* c, std::string name) { c->SetSortingLayerName(name); }
Canvas* Root(Canvas* c) { return c->rootCanvas(); }
engine::Rect PixelRect(Canvas* c) { return c->pixelRect(); }
int NameToID(std::string name) { return SortingLayer::NameToID(name); }
int LayerValueOfName(std::string name) { return SortingLayer::GetLayerValueFromName(name); }
int LayerCount() { return static_cast<int>(SortingLayer::layers().size()); }
void ForceUpdateCanvases() { engine::CanvasRebuildRegistry::UpdateNow(); }

}  // namespace

void RegisterEngineCanvas(Binder& b) {
  b.BeginClass<Canvas, engine::Behaviour>("Canvas")
      .Property("renderMode", &Canvas::renderMode, &Canvas::SetRenderMode)
      .Property("worldCamera", &Canvas::worldCamera, &Canvas::SetWorldCamera)
      .Property("planeDistance", &Canvas::planeDistance, &Canvas::SetPlaneDistance)
      .Property("overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting)
      .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder)
      .Property("sortingLayerID", &Canvas::sortingLayerID, &Canvas::SetSortingLayerID)
      .Property("sortingLayerName", &Canvas::sortingLayerName, &SetLayerName)
      .Property("scaleFactor", &Canvas::scaleFactor, &Canvas::SetScaleFactor)
      .Property("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit, &Canvas::SetReferencePixelsPerUnit)
      .Getter("isRootCanvas", &Canvas::isRootCanvas)
      .Getter("rootCanvas", &Root)
      .Getter("renderOrder", &Canvas::renderOrder)
      .Getter("pixelRect", &PixelRect)
      .Static("ForceUpdateCanvases", &ForceUpdateCanvases);
}

void RegisterEngineRenderMode(Binder& b) {
  b.BeginEnum<engine::RenderMode>("RenderMode")
      .Value("ScreenSpaceOverlay", engine::RenderMode::ScreenSpaceOverlay)
      .Value("ScreenSpaceCamera", engine::RenderMode::ScreenSpaceCamera)
      .Value("WorldSpace", engine::RenderMode::WorldSpace)
      .End();
}

void RegisterEngineCanvasGroup(Binder& b) {
  b.BeginClass<CanvasGroup, engine::Behaviour>("CanvasGroup")
      .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
      .Property("interactable", &CanvasGroup::interactable, &CanvasGroup::SetInteractable)
      .Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::SetBlocksRaycasts)
      .Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, &CanvasGroup::SetIgnoreParentGroups);
}

void RegisterEngineSortingLayer(Binder& b) {
  b.BeginClass<SortingLayer>("SortingLayer")
      .Static("NameToID", &NameToID)
      .Static("IDToName", &SortingLayer::IDToName)
      .Static("IsValid", &SortingLayer::IsValid)
      .Static("GetLayerValueFromID", &SortingLayer::GetLayerValueFromID)
      .Static("GetLayerValueFromName", &LayerValueOfName)
      .StaticGetter("count", &LayerCount);
}

}  // namespace script
