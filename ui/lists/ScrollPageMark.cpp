/*
 * Keeps a row of toggles in step with a pager. Awake hooks the pager's page-change callback; each
 * call then trims or extends the toggle list to the page count, with CreateToggle cloning the
 * template, and switches on the current page's toggle.
 */
#include "ui/lists/ScrollPageMark.h"

#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/lists/ListNodes.h"
#include "ui/lists/ScrollPage.h"

namespace hostui {

void ScrollPageMark::Awake() {
  ScrollPage* page = scrollPage.Get(*this);
  if (!page) return LogRefusal("ScrollPageMark", node(), "no pager to mark");
  // The callback lives in the pager and may outlast this object, so it holds a handle and does
  // nothing once that is empty.
  engine::Handle<ScrollPageMark> self(this);
  page->OnPageChanged = [self](int count, int index) {
    if (ScrollPageMark* m = self.get()) m->OnScrollPageChanged(count, index);
  };
}

engine::Toggle* ScrollPageMark::CreateToggle(int) {
  engine::Toggle* prefab = togglePrefab.Get(*this);
  engine::ToggleGroup* group = toggleGroup.Get(*this);
  if (!prefab || !group) {
    LogRefusal("ScrollPageMark", node(), "no mark template or no mark group");
    return nullptr;
  }
  engine::Node* copy = CloneKeepingWorld(*prefab->node(), group->node());
  if (!copy) return nullptr;
  copy->SetActive(true);
  // The clone keeps its world placement, so scale and position are reset relative to the group's
  // node.
  copy->transform()->SetLocalScale({1, 1, 1});
  copy->transform()->SetLocalPosition({0, 0, 0});
  return copy->GetComponent<engine::Toggle>();
}

void ScrollPageMark::OnScrollPageChanged(int pageCount, int pageIndex) {
  // Marks destroyed elsewhere are dropped first, so the size compared below counts only standing
  // ones.
  std::erase_if(toggleList, [](const engine::Handle<engine::Toggle>& t) { return !t; });
  while (static_cast<int>(toggleList.size()) < pageCount) {
    engine::Toggle* mark = CreateToggle(static_cast<int>(toggleList.size()));
    // Without this exit a failed clone would repeat the loop forever.
    if (!mark) break;
    toggleList.emplace_back(mark);
  }
  while (static_cast<int>(toggleList.size()) > pageCount) {
    engine::Toggle* last = toggleList.back().get();
    toggleList.pop_back();
    if (last) engine::Object::DestroyImmediate(last->node());
  }
  if (pageIndex >= 0 && pageIndex < static_cast<int>(toggleList.size()))
    if (engine::Toggle* t = toggleList[static_cast<std::size_t>(pageIndex)].get()) t->SetIsOn(true);
}

}  // namespace hostui
