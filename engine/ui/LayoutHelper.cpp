#include "engine/ui/LayoutHelper.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Node.h"
#include "engine/ui/CanvasRebuildRegistry.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {

std::function<void(RectTransform*)>& Driven() {
  static std::function<void(RectTransform*)> fn;
  return fn;
}

bool Live(const Component* c) {
  if (c->isDestroyed()) return false;
  auto* b = dynamic_cast<const Behaviour*>(c);
  return !b || b->isActiveAndEnabled();
}

template <class T>
std::vector<T*> LiveOn(const Node& n) {
  std::vector<T*> out;
  for (Component* c : n.components())
    if (auto* t = dynamic_cast<T*>(c); t && Live(c)) out.push_back(t);
  return out;
}

bool HasGroup(const Node& n) {
  for (LayoutController* c : LiveOn<LayoutController>(n))
    if (dynamic_cast<LayoutGroup*>(c)) return true;
  return false;
}

// Post-order (children first) or pre-order walk over the active rects of a subtree.
void Walk(Node& n, bool childrenFirst, const std::function<void(Node&)>& fn) {
  if (!n.activeInHierarchy() || !dynamic_cast<RectTransform*>(n.transform())) return;
  if (!childrenFirst) fn(n);
  for (Node* child : n.children()) Walk(*child, childrenFirst, fn);
  if (childrenFirst) fn(n);
}

void SetAxis(Node& root, int axis) {
  Walk(root, true, [axis](Node& n) {
    for (LayoutInput* in : LiveOn<LayoutInput>(n))
      axis == 0 ? in->CalculateLayoutInputHorizontal() : in->CalculateLayoutInputVertical();
  });
  Walk(root, false, [axis](Node& n) {
    auto controllers = LiveOn<LayoutController>(n);
    // Self controllers first: a group lays out inside the size its fitter gave it.
    for (int self = 1; self >= 0; --self)
      for (LayoutController* c : controllers)
        if (c->controlsSelf() == bool(self)) axis == 0 ? c->SetLayoutHorizontal() : c->SetLayoutVertical();
  });
}

}  // namespace

float LayoutHelper::GetLayoutProperty(const RectTransform& rect, const std::function<float(const LayoutInput&)>& property,
                                      float fallback) {
  if (!rect.node()) return fallback;
  float value = fallback;
  int best = INT_MIN;
  for (LayoutInput* in : LiveOn<LayoutInput>(*rect.node())) {
    const int priority = in->layoutPriority();
    if (priority < best) continue;
    const float v = property(*in);
    if (v < 0) continue;
    if (priority > best) {
      value = v;
      best = priority;
    } else if (v > value) {
      value = v;
    }
  }
  return value;
}

float LayoutHelper::GetMinSize(const RectTransform& rect, int axis) {
  return axis == 0 ? GetLayoutProperty(rect, [](const LayoutInput& e) { return e.minWidth(); }, 0)
                   : GetLayoutProperty(rect, [](const LayoutInput& e) { return e.minHeight(); }, 0);
}

float LayoutHelper::GetPreferredSize(const RectTransform& rect, int axis) {
  const float pref = axis == 0 ? GetLayoutProperty(rect, [](const LayoutInput& e) { return e.preferredWidth(); }, 0)
                               : GetLayoutProperty(rect, [](const LayoutInput& e) { return e.preferredHeight(); }, 0);
  return std::max(GetMinSize(rect, axis), pref);
}

float LayoutHelper::GetFlexibleSize(const RectTransform& rect, int axis) {
  return axis == 0 ? GetLayoutProperty(rect, [](const LayoutInput& e) { return e.flexibleWidth(); }, 0)
                   : GetLayoutProperty(rect, [](const LayoutInput& e) { return e.flexibleHeight(); }, 0);
}

void LayoutHelper::MarkLayoutForRebuild(RectTransform& rect) {
  Node* n = rect.node();
  if (!n || !n->activeInHierarchy()) return;
  RectTransform* root = nullptr;
  if (!LiveOn<LayoutController>(*n).empty()) root = &rect;
  // Up through the groups: the outermost one lays this rect out.
  for (Node* up = n->parent(); up && HasGroup(*up); up = up->parent())
    if (auto* rt = dynamic_cast<RectTransform*>(up->transform())) root = rt;
  if (root) CanvasRebuildRegistry::RegisterForLayoutRebuild(*root);
}

void LayoutHelper::ForceRebuildLayoutImmediate(RectTransform& rect) { RunLayout(rect); }

void LayoutHelper::RunLayout(RectTransform& rect) {
  Node* n = rect.node();
  if (!n || rect.isDestroyed()) return;
  SetAxis(*n, 0);
  SetAxis(*n, 1);
}

void LayoutHelper::NotifyDriven(RectTransform& rect) {
  if (auto fn = Driven()) fn(&rect);
}

void LayoutHelper::SetDrivenCallback(std::function<void(RectTransform*)> fn) { Driven() = std::move(fn); }

}  // namespace engine
