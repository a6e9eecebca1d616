#pragma once
// LayoutHelper: sizes any rect reports to layouts, marking rects for layout rebuild, and
// rebuilding a layout at once. Main thread only.

namespace engine {

class RectTransform;

class LayoutHelper {
 public:
  LayoutHelper() = delete;

  // Queues the outermost layout group above the rect (the rect itself when there is none)
  // for the registry's layout stage.
  static void MarkLayoutForRebuild(RectTransform& rect);
  // Runs the layout of the rect's subtree now: widths bottom-up, then set top-down, then
  // heights the same way.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  // The registry's layout stage for a queued rect.
  static void RunLayout(RectTransform& rect);
};

}  // namespace engine
