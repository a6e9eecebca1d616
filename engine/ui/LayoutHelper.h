#pragma once
// LayoutHelper: the sizes any rect reports to layouts (its enabled LayoutInput components:
// the highest priority with an opinion wins, the largest value among equals), marking rects
// for a layout rebuild, and rebuilding a layout at once. Main thread only.

#include <functional>

#include "engine/ui/RectTransform.h"

namespace engine {

class LayoutInput;

class LayoutHelper {
 public:
  LayoutHelper() = delete;

  static float GetMinSize(const RectTransform& rect, int axis);
  static float GetPreferredSize(const RectTransform& rect, int axis);  // at least the minimum
  static float GetFlexibleSize(const RectTransform& rect, int axis);
  static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
  static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
  static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
  static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
  static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
  static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }
  // The three sizes on one axis in one pass over the rect's inputs (each as its own query
  // answers it), for layouts that ask all three of every child.
  struct AxisSizes {
    float min = 0, preferred = 0, flexible = 0;
  };
  static AxisSizes GetSizes(const RectTransform& rect, int axis);
  // The winning value of one property over the rect's inputs; `fallback` when none has one.
  static float GetLayoutProperty(const RectTransform& rect, const std::function<float(const LayoutInput&)>& property,
                                 float fallback);

  // Queues the outermost layout group above the rect (or the rect, when it has a layout
  // controller itself) for the registry's layout stage; nothing when no layout concerns it.
  static void MarkLayoutForRebuild(RectTransform& rect);
  // Runs the layout of the rect's subtree now.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  // The registry's layout stage for a queued rect.
  static void RunLayout(RectTransform& rect);

  // A controller setting a rect calls this: the driven-rect callback hears of it.
  static void NotifyDriven(RectTransform& rect);
  static void SetDrivenCallback(std::function<void(RectTransform*)> fn);
};

}  // namespace engine
