#pragma once
// EventSystem: once per frame, in its Update, turns the input stand-in's touches (or, with no
// touch, its mouse) into pointer events on the nodes the raycasters find. Order of one
// pointer's step:
//   press   -> enter/exit, down to the first handler upwards (else the press node is the
//              first click handler), potential drag to the drag node;
//   move    -> begin drag once past the threshold, then drag per step (a press node other
//              than the drag node gets up at once and loses its click);
//   release -> up, click (still eligible, same node; `dragging` still true), drop, end drag,
//              then `dragging` false;
//   wheel   -> scroll.
// Then the stand-in's typed text goes to the selected input field while it edits; else Return
// submits to the selected node.
// The injection entries run the same processing at once (tests, tools). Main thread only.

#include <map>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/ui/EventData.h"

namespace engine {

class EventSystem : public Behaviour {
 public:
  // The most recently enabled live event system; null when none.
  static EventSystem* current();

  int dragThreshold = 10;  // pixels
  // Submit (Return) reaches the selected node.
  Node* selected() const { return selected_.get(); }
  void SetSelected(Node* node, EventData* data = nullptr);

  // Every raycaster's hits at the pointer's position, front to back.
  void RaycastAll(const PointerData& pointer, std::vector<RaycastResult>& out) const;
  // The mouse (-1 left, -2 right, -3 middle) or touch pointer record; null when unknown.
  std::shared_ptr<PointerData> GetPointerData(int pointerId) const;

  // ---- injection: one pointer step processed now, as the mouse's left button by default ----
  void InjectPress(Vector2 position, PointerButton button = PointerButton::Left);
  void InjectMove(Vector2 position);
  void InjectRelease(Vector2 position, PointerButton button = PointerButton::Left);
  void InjectWheel(Vector2 position, Vector2 delta);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Step {
    bool pressed = false;
    bool released = false;
  };
  std::shared_ptr<PointerData>& Pointer(int id, PointerButton button);
  // Moves the pointer, raycasts and updates hover; answers the node now under the pointer.
  Node* Locate(PointerData& p, Vector2 position);
  void ProcessButton(PointerData& p, Step step);
  void ProcessPress(PointerData& p, Node* over);
  void ProcessRelease(PointerData& p, Node* over);
  void ProcessMove(PointerData& p);
  void ProcessDrag(PointerData& p);
  void ProcessScroll(PointerData& p, Vector2 delta);
  void UpdateHover(PointerData& p, Node* over);
  void DeselectIfChanged(Node* over, PointerData& p);
  void ProcessMouse();
  void ProcessTouches();
  void Inject(Vector2 position, PointerButton button, Step step, Vector2 wheel);

  std::map<int, std::shared_ptr<PointerData>> pointers_;
  Handle<Node> selected_;
  mutable std::vector<RaycastResult> hits_;
};

}  // namespace engine
