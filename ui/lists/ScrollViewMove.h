#pragma once
// ScrollViewMove: slides a strip (`obj`, else the child "Container") by one `moveItem` width
// when a script asks, in about 1 ÷ `moveSpeed` seconds; a second command during a move is
// ignored. A running move advances every frame, so one begun on a zero frame time still
// ends. Main thread only.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/ui/NodeRef.h"

namespace engine {
class Transform;
}

namespace hostui {

class ScrollViewMove : public engine::Behaviour {
 public:
  float moveSpeed = 3;
  engine::NodeRef moveItem;
  engine::NodeRef obj;
  bool isMove = false, isRight = false, isLeft = false, isMoving = false;
  float moveTime = 0;
  float distance = 0;
  engine::Vector3 startPosition;

  void MoveRight() { Begin(true); }
  void MoveLeft() { Begin(false); }

  engine::Transform* moveItemTransform();
  void SetMoveItemTransform(engine::Transform* t);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Begin(bool right);
  bool ready_ = false;
};

}  // namespace hostui
