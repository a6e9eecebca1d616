#pragma once
// ScrollPage: snaps the horizontal scroll view on its node to pages, one per active child of
// the content, after every drag; a threshold that depends on the number of pages pushes the
// snap in the direction the view moved since the last snap. Glides by a fraction of the
// remaining distance each frame. `prePos` and `thresholdValue` belong to each pager, so
// pagers side by side do not bias each other. Main thread only.

#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ui/EventHandler.h"

namespace engine {
class ScrollView;
}

namespace hostui {

class ScrollPage : public engine::Behaviour, public engine::EventHandler {
 public:
  std::vector<float> pages;
  int currentPageIndex = -1;
  float smooting = 5;
  float targethorizontal = 0;
  bool isDrag = false;
  std::function<void(int pageCount, int pageIndex)> OnPageChanged;
  float startime = 0;
  float delay = 0.1f;
  float prePos = 0;
  float thresholdValue = 0;

  // The snap step, also run at every drag end.
  void Snap();

  engine::EventMask HandledEvents() const override;
  void OnEvent(engine::EventKind kind, engine::EventData& data) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void PageUpdate();
  engine::Handle<engine::ScrollView> rect_;
};

}  // namespace hostui
