#pragma once
// UiComponent: the base of UI behaviours. It needs a RectTransform (AddComponent adds one)
// and hears what changes the rect it lives in: its own rect's size, its parent, the canvas
// above it, the canvas groups above it.
// Main thread only.

#include <cstdint>

#include "engine/Behaviour.h"

namespace engine {

class RectTransform;
class Transform;

class UiComponent : public Behaviour {
 public:
  // Active in hierarchy and enabled.
  virtual bool IsActive() const { return isActiveAndEnabled(); }
  // Null only when the node's transform is not a RectTransform (never after AddComponent).
  RectTransform* rectTransform() const;

  // Called by RectTransform and Canvas; subclasses override the hooks below.
  void NotifyRectDimensionsChanged() { OnRectTransformDimensionsChange(); }
  void NotifyParentChanged() { OnTransformParentChanged(); }
  void NotifyCanvasHierarchyChanged() { OnCanvasHierarchyChanged(); }
  void NotifyCanvasGroupChanged() { OnCanvasGroupChanged(); }

 protected:
  void AddRequiredComponents(Node& node) override;
  virtual void OnRectTransformDimensionsChange() {}
  virtual void OnTransformParentChanged() {}
  virtual void OnCanvasHierarchyChanged() {}
  virtual void OnCanvasGroupChanged() {}

 private:
  // What rectTransform() found at the structure epoch noted (a transform is replaced only by
  // adding a component, which moves the epoch).
  mutable RectTransform* rect_ = nullptr;
  mutable std::uint64_t rectAt_ = ~std::uint64_t{0};
};

// Adds a RectTransform to the node when its transform is a plain one.
void RequireRectTransform(Node& node);

// Calls `notify` on every live UI component of the node and of every node below it.
void NotifyUiBelow(Node& node, void (UiComponent::*notify)());

}  // namespace engine
