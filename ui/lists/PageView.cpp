/*
 * Keeps a table of normalized scroll positions, one per page, and moves the scroll view among
 * them. Awake builds the table; a drag's end picks an entry and starts a glide that Update carries
 * out, while pageTo jumps at once. Both ways report through SetPageIndex. Without a usable scroll
 * view the table stays empty, and drags and page requests change nothing.
 */
#include "ui/lists/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "ui/lists/ListNodes.h"

namespace hostui {

void PageView::Awake() {
  engine::ScrollView* view = GetComponent<engine::ScrollView>();
  rect_ = view;
  engine::RectTransform* content = view ? view->content.Get(*view) : nullptr;
  engine::RectTransform* own = RectOf(node());
  if (!content || !own) return LogRefusal("PageView", node(), "no scroll view with a content on the node");
  const float c = content->rect().width, v = own->rect().width;
  const int n = content->node()->childCount();
  posList.assign(1, 0.0f);
  // A view 100 wide over a content 400 wide with 4 children gives 0, 0.33, 0.67 and 1. The ends
  // are fixed outside the loop, so fewer than three children give just 0 and 1.
  for (int i = 1; i <= n - 2; ++i) {
    // A content no wider than the view leaves nothing to scroll: its middle pages are 0.
    const float at = c - v > 0 ? v * static_cast<float>(i) / (c - v) : 0.0f;
    posList.push_back(std::clamp(at, 0.0f, 1.0f));
  }
  posList.push_back(1);
}

float PageView::Horizontal() const {
  engine::ScrollView* view = rect_.get();
  return view ? view->horizontalNormalizedPosition() : 0;
}

void PageView::Update() {
  engine::ScrollView* view = rect_.get();
  if (!view || isDrag || stopMove) return;
  startTime += engine::Time::deltaTime();
  const float t = startTime * smooting;
  // Each step starts from the position already reached while t grows, so the glide covers more
  // than a linear share and lands exactly on the target once t reaches 1.
  view->SetHorizontalNormalizedPosition(Lerp(Horizontal(), targethorizontal, t));
  if (t >= 1) stopMove = true;
}

void PageView::OnBeginDrag(engine::PointerData*) {
  isDrag = true;
  startDragHorizontal = Horizontal();
}

void PageView::OnEndDrag(engine::PointerData*) {
  if (posList.empty()) {
    isDrag = false;
    return;
  }
  float p = Horizontal();
  // Starting at 0.2 and releasing at 0.5 with sensitivity 0.5 gives 0.65, so with pages at 0,
  // 0.33, 0.67 and 1 the third is chosen. A tie keeps the lower page.
  p = std::clamp(p + (p - startDragHorizontal) * sensitivity, 0.0f, 1.0f);
  std::size_t k = 0;
  for (std::size_t i = 1; i < posList.size(); ++i)
    if (std::fabs(posList[i] - p) < std::fabs(posList[k] - p)) k = i;
  // The listeners run inside this call, before the new target and glide state are set.
  SetPageIndex(static_cast<int>(k));
  targethorizontal = posList[k];
  isDrag = false;
  startTime = 0;
  stopMove = false;
}

void PageView::SetPageIndex(int index) {
  // A repeated index is not reported again. The index starts at -1, so the first page chosen is
  // reported even when it is page 0.
  if (index == currentPageIndex) return;
  currentPageIndex = index;
  if (OnPageChanged) OnPageChanged(index);
  if (func) func.Call(index);
}

void PageView::pageTo(int index) {
  if (index < 0 || index >= static_cast<int>(posList.size())) return;
  if (engine::ScrollView* view = rect_.get()) view->SetHorizontalNormalizedPosition(posList[static_cast<std::size_t>(index)]);
  SetPageIndex(index);
}

engine::EventMask PageView::HandledEvents() const {
  return engine::EventBits(engine::EventKind::BeginDrag, engine::EventKind::EndDrag);
}

void PageView::OnEvent(engine::EventKind kind, engine::EventData& data) {
  auto* p = dynamic_cast<engine::PointerData*>(&data);
  if (kind == engine::EventKind::BeginDrag) OnBeginDrag(p);
  else if (kind == engine::EventKind::EndDrag) OnEndDrag(p);
}

}  // namespace hostui
