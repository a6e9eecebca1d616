/*
 * Eases a scroll view towards the page chosen at the last snap. Every frame after the initial
 * delay, Update recounts the content's active children, rebuilds the evenly spaced page positions
 * if the count changed, and then moves unless a drag is on. Snap picks the page, at a drag's end
 * or after a recount, and reports a change.
 */
#include "ui/lists/ScrollPage.h"

#include <cmath>

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "ui/lists/ListNodes.h"

namespace hostui {

void ScrollPage::Start() {
  rect_ = GetComponent<engine::ScrollView>();
  if (!rect_) LogRefusal("ScrollPage", node(), "no scroll view on the node");
  startime = engine::Time::time();
}

void ScrollPage::Update() {
  engine::ScrollView* view = rect_.get();
  if (!view || engine::Time::time() < startime + delay) return;
  PageUpdate();
  if (isDrag || pages.empty()) return;
  // Each frame covers a fraction of the distance left, so the view slows as it nears the target
  // instead of arriving after a fixed time.
  view->SetHorizontalNormalizedPosition(
      Lerp(view->horizontalNormalizedPosition(), targethorizontal, engine::Time::deltaTime() * smooting));
}

void ScrollPage::PageUpdate() {
  engine::ScrollView* view = rect_.get();
  engine::RectTransform* content = view ? view->content.Get(*view) : nullptr;
  int n = 0;
  if (content)
    for (engine::Node* child : content->node()->children()) n += child->activeSelf() ? 1 : 0;
  if (n != static_cast<int>(pages.size())) {
    if (n > 0) {
      pages.assign(static_cast<std::size_t>(n), 0.0f);
      // Three pages give 0, 0.5 and 1. A single page stays at 0, and the loop is skipped, so
      // nothing is divided by zero.
      for (int i = 1; i < n; ++i) pages[static_cast<std::size_t>(i)] = static_cast<float>(i) / static_cast<float>(n - 1);
    }
    Snap();
  }
  switch (pages.size()) {
    case 2: thresholdValue = 0.5f; break;
    case 3: thresholdValue = 0.2f; break;
    case 4: thresholdValue = 0.11f; break;
    case 5:
    case 6: thresholdValue = 0.1f; break;
    default: thresholdValue = 0; break;
  }
}

void ScrollPage::Snap() {
  isDrag = false;
  engine::ScrollView* view = rect_.get();
  const float p = view ? view->horizontalNormalizedPosition() : 0;
  // The threshold favours the direction moved since the last snap. With pages 0, 0.5 and 1,
  // threshold 0.2 and a move from 0 to 0.1, page 0 scores 0.3 and page 1 scores 0.2, so page 1
  // wins though page 0 is nearer.
  const float b = p < prePos ? thresholdValue : -thresholdValue;
  prePos = p;
  if (pages.empty()) return;
  std::size_t k = 0;
  for (std::size_t i = 1; i < pages.size(); ++i)
    if (std::fabs(b + pages[i] - p) < std::fabs(b + pages[k] - p)) k = i;
  if (static_cast<int>(k) != currentPageIndex) {
    currentPageIndex = static_cast<int>(k);
    if (OnPageChanged) OnPageChanged(static_cast<int>(pages.size()), currentPageIndex);
  }
  targethorizontal = pages[k];
}

engine::EventMask ScrollPage::HandledEvents() const {
  return engine::EventBits(engine::EventKind::BeginDrag, engine::EventKind::EndDrag);
}

void ScrollPage::OnEvent(engine::EventKind kind, engine::EventData&) {
  if (kind == engine::EventKind::BeginDrag) isDrag = true;
  else if (kind == engine::EventKind::EndDrag) Snap();
}

}  // namespace hostui
