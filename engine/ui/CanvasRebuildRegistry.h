#pragma once
// CanvasRebuildRegistry: the layout and graphic queues that UI elements join when they need
// rebuilding, drained once per frame at the rebuild phase (after LateUpdate) and on request
// (UpdateNow). An update runs the layout queue's stages (pre-layout, layout, post-layout;
// parents before children), then the graphic queue's (pre-render, late pre-render), then the
// canvases' draw order, then the will-render callback (Canvas::SetWillRenderCanvases).
// An element marked while its own queue is being run waits for the next update; queues hold
// weak handles, so an element destroyed meanwhile is skipped. Main thread only.

#include <cstdint>

namespace engine {

class Component;

enum class CanvasUpdate { Prelayout = 0, Layout = 1, PostLayout = 2, PreRender = 3, LatePreRender = 4 };

// What the queues hold. The element lives as long as its component; the registry holds the
// component weakly (an element that is its own component leaves the queues as it is
// destroyed, so no handle is kept for it).
class CanvasElement {
 public:
  virtual ~CanvasElement();
  virtual void Rebuild(CanvasUpdate stage) = 0;
  virtual void LayoutComplete() {}
  virtual void GraphicUpdateComplete() {}
  // The component whose life the element shares.
  virtual Component& elementComponent() = 0;

 private:
  friend class CanvasRebuildRegistry;
  std::uint8_t queued_ = 0;  // the registry's: which of its queues (or updates) hold this element
};

class CanvasRebuildRegistry {
 public:
  CanvasRebuildRegistry() = delete;

  // False when the element is queued already (or its component destroyed).
  static bool RegisterForLayoutRebuild(CanvasElement& element);
  static bool RegisterForGraphicRebuild(CanvasElement& element);
  static void Unregister(CanvasElement& element);
  static bool IsLayoutQueued(const CanvasElement& element);
  static bool IsGraphicQueued(const CanvasElement& element);

  static bool isRebuildingLayout();
  static bool isRebuildingGraphics();

  // One update now (nothing when an update is running already).
  static void UpdateNow();

  // Counts of the last update (tests and benchmarks).
  struct Stats {
    int layoutRebuilt = 0;
    int graphicsRebuilt = 0;
  };
  static Stats lastStats();

  // Puts the frame hook on the live engine (elements call it when they queue; a new or reset
  // engine gets it again at the next queueing).
  static void Install();

 private:
  static std::uint8_t& QueuedBits(CanvasElement& element) { return element.queued_; }
  static std::uint8_t QueuedBits(const CanvasElement& element) { return element.queued_; }
  static void Forget(CanvasElement& element);
  friend struct RebuildQueue;
  friend class CanvasElement;
};

}  // namespace engine
