#pragma once
// BannerMove: after a drag, snaps a strip (`obj`, else the child "Container") to an item
// boundary: the dragged distance modulo the item width is undone when it is at most half an
// item, else completed. A new drag stops a snap where it is; the next snap goes on from its
// progress. Main thread only.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/ui/EventHandler.h"
#include "engine/ui/NodeRef.h"

namespace hostui {

class BannerMove : public engine::Behaviour, public engine::EventHandler {
 public:
  engine::NodeRef moveItem;
  engine::NodeRef obj;
  float stratPosition = 0, endPosition = 0;
  bool canMove = false;
  float distance = 0;
  float moveTime = 0;
  float moveSpeed = 5;
  float itemWitgh = 0;
  bool isRight = false;
  engine::Vector3 objstartPosition;

  void BeginDrag(float screenX);
  void EndDrag(float screenX);

  engine::EventMask HandledEvents() const override;
  void OnEvent(engine::EventKind kind, engine::EventData& data) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool ready_ = false;
};

}  // namespace hostui
