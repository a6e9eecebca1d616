#pragma once
// What the event system hands its handlers: the base event record, the pointer record it
// keeps per pointer across frames, and one raycast hit. Main thread only.

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Node;
class Camera;
class Raycaster;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// One node under a pointer, with what orders it against the others.
struct RaycastResult {
  Handle<Node> node;
  Handle<Raycaster> module;
  float distance = 0;
  int sortingLayer = 0;  // the layer's place in the sorting-layer list, not its id
  int sortingOrder = 0;
  int renderOrder = 0;   // its canvas's place among all canvases (later is in front)
  int depth = 0;         // draw order inside its canvas (later is in front)
  int index = 0;         // place in its raycaster's own answer
  Vector2 screenPosition;
  Vector3 worldPosition;

  bool isValid() const { return static_cast<bool>(node); }
  void Clear() { *this = RaycastResult{}; }
};

// Scripts may keep the record a handler got, so the event system hands out shared ones.
class EventData : public std::enable_shared_from_this<EventData> {
 public:
  virtual ~EventData() = default;
  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }

 private:
  bool used_ = false;
};

class PointerData : public EventData {
 public:
  int pointerId = -1;  // a touch's finger id; the mouse uses -1 (left), -2 (right), -3 (middle)
  PointerButton button = PointerButton::Left;
  Vector2 position;
  Vector2 delta;          // since the previous step
  Vector2 pressPosition;
  Vector2 scrollDelta;
  Handle<Camera> pressCamera;  // the camera of the press raycast; null for an overlay canvas

  RaycastResult currentRaycast;
  RaycastResult pressRaycast;
  Handle<Node> pointerEnter;     // the node the pointer is over
  Handle<Node> pointerPress;     // the node that took the press (down handler or click handler)
  Handle<Node> rawPointerPress;  // the node hit at the press, handler or not
  Handle<Node> pointerDrag;      // the node that takes the drag events
  Handle<Node> lastPress;
  std::vector<Handle<Node>> hovered;  // pointerEnter and its ancestors that got enter

  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  float clickTime = 0;
  int clickCount = 0;

  // This record when a shared_ptr owns it, else a copy that scripts may keep.
  std::shared_ptr<PointerData> Shared() {
    if (auto owner = weak_from_this().lock()) return std::shared_ptr<PointerData>(owner, this);
    return std::make_shared<PointerData>(*this);
  }
  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
  bool IsScrolling() const { return scrollDelta.x != 0 || scrollDelta.y != 0; }
  // The camera of the current raycast's module, or null.
  Camera* enterCamera() const;
};

}  // namespace engine
