#pragma once
// ScrollPageMark: one mark (a toggle copied from `togglePrefab` under `toggleGroup`'s node) per
// page of `scrollPage`, the current page's switched on; the other marks go off through the
// template toggle's group. Binds itself to the pager when its node is created. Main thread only.

#include <vector>

#include "engine/Behaviour.h"
#include "engine/ui/NodeRef.h"

namespace engine {
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace hostui {

class ScrollPage;

class ScrollPageMark : public engine::Behaviour {
 public:
  engine::ComponentRef<ScrollPage> scrollPage;
  engine::ComponentRef<engine::ToggleGroup> toggleGroup;
  engine::ComponentRef<engine::Toggle> togglePrefab;
  std::vector<engine::Handle<engine::Toggle>> toggleList;

  void OnScrollPageChanged(int pageCount, int pageIndex);
  engine::Toggle* CreateToggle(int index);

 protected:
  void Awake() override;
};

}  // namespace hostui
