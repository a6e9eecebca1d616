/*
 * Turns the screen distance between drag begin and drag end into one short horizontal slide of the
 * strip. The pointer events only record positions and pick a target; Update does the moving, frame
 * by frame, while canMove is set. Nothing in this class moves the strip during the drag itself.
 * Start must have found a strip and an item width first, or EndDrag ignores the release.
 */
#include "ui/lists/BannerMove.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "ui/lists/ListNodes.h"

namespace hostui {

void BannerMove::Start() {
  if (!obj.Get(*this)) obj.Set(node()->FindChild("Container"));
  engine::RectTransform* item = RectOf(moveItem.Get(*this));
  itemWitgh = item ? item->sizeDelta().x : 0;
  canMove = false;
  // A zero width would make every snap NaN.
  ready_ = obj.Get(*this) && itemWitgh != 0;
  if (!ready_) LogRefusal("BannerMove", node(), "no \"Container\" strip or no moveItem width");
}

void BannerMove::BeginDrag(float screenX) {
  canMove = false;
  stratPosition = screenX;
  engine::Log::Info("start:" + NumberText(stratPosition));
}

void BannerMove::EndDrag(float screenX) {
  engine::Node* strip = obj.Get(*this);
  if (!ready_ || !strip) return;
  objstartPosition = strip->transform()->localPosition();
  endPosition = screenX;
  engine::Log::Info("end:" + NumberText(endPosition));
  // With items 100 wide, a drag of +30 gives distance -30 and one of +70 gives 30. To the left,
  // -30 gives -30 and -70 gives 30. Update adds the distance for a right drag and subtracts it for
  // a left one, so a negative distance goes back and a positive one goes on.
  const float r = std::fmod(endPosition - stratPosition, itemWitgh);  // the sign of the drag
  const float half = itemWitgh / 2;
  if (r > 0) {
    isRight = true;
    distance = std::fabs(r) <= half ? -r : itemWitgh - std::fabs(r);
  } else {
    isRight = false;
    distance = std::fabs(r) < half ? r : itemWitgh - std::fabs(r);
  }
  canMove = true;
}

void BannerMove::Update() {
  engine::Node* strip = obj.Get(*this);
  if (!canMove || !strip) return;
  // Progress runs from 0 to 1, so a full slide takes 1 ÷ moveSpeed seconds, 0.2 at the default 5.
  // The min makes the last step exactly 1, which the equality test below relies on.
  moveTime = std::min(moveTime + engine::Time::deltaTime() * moveSpeed, 1.0f);
  const float to = isRight ? objstartPosition.x + distance : objstartPosition.x - distance;
  engine::Vector3 p = strip->transform()->localPosition();
  p.x = Lerp(objstartPosition.x, to, moveTime);
  strip->transform()->SetLocalPosition(p);
  if (moveTime == 1) {
    canMove = false;
    moveTime = 0;
  }
}

engine::EventMask BannerMove::HandledEvents() const {
  return engine::EventBits(engine::EventKind::BeginDrag, engine::EventKind::EndDrag);
}

void BannerMove::OnEvent(engine::EventKind kind, engine::EventData& data) {
  auto* p = dynamic_cast<engine::PointerData*>(&data);
  if (!p) return;
  if (kind == engine::EventKind::BeginDrag) BeginDrag(p->position.x);
  else if (kind == engine::EventKind::EndDrag) EndDrag(p->position.x);
}

}  // namespace hostui
