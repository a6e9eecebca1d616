#pragma once
// PageView: the pager scripts drive. After a drag it snaps to the nearest page (the release
// extrapolated by `sensitivity`), glides there in 1 ÷ `smooting` seconds, and reports a new
// page to `OnPageChanged`, then to the script function `func`. Page positions are fixed when
// the node is created, one view width apart and clamped to [0, 1]. Main thread only.

#include <vector>

#include "engine/Behaviour.h"
#include "engine/ui/EventHandler.h"
#include "script_delegates/DelegateTypes.h"
#include "script_runtime/LuaFunction.h"

namespace engine {
class PointerData;
class ScrollView;
}  // namespace engine

namespace hostui {

class PageView : public engine::Behaviour, public engine::EventHandler {
 public:
  std::vector<float> posList;
  int currentPageIndex = -1;
  script::Lang_Action_int OnPageChanged;
  script::LuaFunction func;
  float targethorizontal = 0;
  bool isDrag = false;
  bool stopMove = true;
  float smooting = 4;
  float sensitivity = 0;
  float startTime = 0;
  float startDragHorizontal = 0;

  void AddItemEventListener(script::LuaFunction fn) { func = std::move(fn); }
  void pageTo(int index);
  void SetPageIndex(int index);
  void OnBeginDrag(engine::PointerData* data);
  void OnEndDrag(engine::PointerData* data);

  engine::EventMask HandledEvents() const override;
  void OnEvent(engine::EventKind kind, engine::EventData& data) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  float Horizontal() const;
  engine::Handle<engine::ScrollView> rect_;
};

}  // namespace hostui
