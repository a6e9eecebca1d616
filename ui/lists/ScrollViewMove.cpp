/*
 * Slides a strip sideways by a fixed distance. Start measures that distance and finds the strip,
 * Begin records the starting position and direction, and Update interpolates between the two ends
 * until the move is over and its flags are cleared.
 */
#include "ui/lists/ScrollViewMove.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "ui/lists/ListNodes.h"

namespace hostui {

engine::Transform* ScrollViewMove::moveItemTransform() {
  engine::Node* n = moveItem.Get(*this);
  return n ? n->transform() : nullptr;
}

void ScrollViewMove::SetMoveItemTransform(engine::Transform* t) { moveItem.Set(t ? t->node() : nullptr); }

void ScrollViewMove::Start() {
  isMove = false;
  engine::RectTransform* step = RectOf(moveItem.Get(*this));
  if (!obj.Get(*this)) obj.Set(node()->FindChild("Container"));
  if (!step || !obj.Get(*this)) return LogRefusal("ScrollViewMove", node(), "no moveItem rect or no \"Container\" to move");
  distance = step->sizeDelta().x;
  ready_ = true;
}

void ScrollViewMove::Begin(bool right) {
  if (isMoving) return;
  engine::Node* strip = obj.Get(*this);
  if (!ready_ || !strip) return LogRefusal("ScrollViewMove", node(), "cannot move: no moveItem or no \"Container\"");
  startPosition = strip->transform()->localPosition();
  moveTime = engine::Time::deltaTime();
  isMove = isMoving = true;
  isRight = right;
  isLeft = !right;
}

void ScrollViewMove::Update() {
  engine::Node* strip = obj.Get(*this);
  if (!isMove || !strip) return;
  // With moveSpeed 3 and steady frames of 0.02 s, moveTime starts at 0.02 and gains 0.06 a frame,
  // so the 17th update reaches the cap of 1.
  moveTime = std::min(moveTime + engine::Time::deltaTime() * moveSpeed, 1.0f);
  // Moving right lowers x: from 100 with a distance of 50 the strip ends at 50, moving left at
  // 150.
  const float target = isRight ? startPosition.x - distance : startPosition.x + distance;
  engine::Vector3 p = strip->transform()->localPosition();
  p.x = Lerp(startPosition.x, target, moveTime);
  strip->transform()->SetLocalPosition(p);
  if (moveTime >= 1) isMove = isRight = isLeft = isMoving = false;
}

}  // namespace hostui
