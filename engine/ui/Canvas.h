#pragma once
// Canvas: the root of a UI tree. A root canvas in screen-space overlay covers the screen,
// its rect being the screen divided by the scale factor (world units are pixels); in
// screen-space camera it stands at `planeDistance` in front of its camera (without one it
// acts as overlay) and fills its view; in world space its rect is its own. A nested canvas
// shares its root's scale; with override sorting it keeps its own sorting layer and order and
// starts its own draw order, otherwise its graphics draw within the enclosing one's.
// The draw order (each graphic's depth, inherited alpha and clip) is refreshed at each
// rebuild-registry update once something changed the hierarchy. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
 public:
  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode m);
  Camera* worldCamera() const { return worldCamera_.get(); }
  void SetWorldCamera(Camera* c);
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d);

  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool on);
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  int sortingLayerID() const { return sortingLayerID_; }
  void SetSortingLayerID(int id);
  std::string sortingLayerName() const;
  void SetSortingLayerName(std::string_view name);

  // The root's factor for a nested canvas; 1 by default (a scaler sets it).
  float scaleFactor() const;
  // Only a root canvas's factor counts; values <= 0 or not finite are refused.
  void SetScaleFactor(float f);
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }

  // No enabled canvas above it.
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // The canvas whose sorting this one's graphics use: itself when root or overriding.
  Canvas* sortingCanvas();
  // Sorting key of the sorting canvas: its layer's value, then its order.
  int sortingLayerValue();
  int effectiveSortingOrder();
  // Place of the sorting canvas in the draw order of all canvases (after UpdateDrawOrder).
  int renderOrder() const { return renderOrder_; }
  // The root's rect in screen pixels (the camera's pixel rect, or the screen).
  Rect pixelRect();

  // The nearest enabled canvas at or above the node; null when none.
  static Canvas* Of(const Node& node);
  // Enabled canvases in enabling order.
  static std::vector<Canvas*> enabledCanvases();

  // The rebuild registry calls these.
  static void RefreshRootRects();
  static void MarkDrawOrderDirty();
  static void UpdateDrawOrder();
  // The pre-render callback (one slot; its owner combines callbacks).
  static void SetWillRenderCanvases(std::function<void()> fn);
  static const std::function<void()>& willRenderCanvases();
  static void RaiseWillRenderCanvases();

  // Places the root's rect for its mode now.
  void ApplyRootRect();

 protected:
  void AddRequiredComponents(Node& node) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HierarchyChanged();

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Handle<Camera> worldCamera_;
  float planeDistance_ = 100;
  bool overrideSorting_ = false;
  int sortingOrder_ = 0;
  int sortingLayerID_ = 0;
  float scaleFactor_ = 1;
  float referencePixelsPerUnit_ = 100;
  int renderOrder_ = 0;
};

}  // namespace engine
