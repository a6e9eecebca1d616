#include "engine/ui/LayoutHelper.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Node.h"
#include "engine/SceneEpochs.h"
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
  auto* b = KindCast<const Behaviour>(c);
  return !b || b->isActiveAndEnabled();
}

// A node's layout inputs and controllers in component order, found once per structure epoch
// (components come and go only with it): a run asks each row several times (min, preferred
// and flexible sizes on both axes, the walks, the marks). Whether each is live is asked at
// every query. Shared, so a caller keeps its list while a callback changes the hierarchy.
struct LayoutKinds {
  std::vector<std::pair<const Component*, LayoutInput*>> inputs;
  std::vector<std::pair<const Component*, LayoutController*>> controllers;
  std::vector<bool> groups;  // beside controllers: which are layout groups
};

std::shared_ptr<const LayoutKinds> KindsOf(const Node& n) {
  static std::uint64_t epoch = ~std::uint64_t{0};
  static std::unordered_map<const Node*, std::shared_ptr<const LayoutKinds>> kinds;
  if (epoch != StructureEpoch()) {
    kinds.clear();
    epoch = StructureEpoch();
  }
  auto& slot = kinds[&n];
  if (!slot) {
    auto k = std::make_shared<LayoutKinds>();
    for (Component* c : n.components()) {
      if (auto* in = KindCast<LayoutInput>(c)) k->inputs.emplace_back(c, in);
      if (auto* lc = KindCast<LayoutController>(c)) {
        k->controllers.emplace_back(c, lc);
        k->groups.push_back(KindCast<LayoutGroup>(lc) != nullptr);
      }
    }
    slot = std::move(k);
  }
  return slot;
}

template <class T>
std::vector<T*> LiveOf(const std::vector<std::pair<const Component*, T*>>& all) {
  std::vector<T*> out;
  for (const auto& [c, t] : all)
    if (Live(c)) out.push_back(t);
  return out;
}

bool HasGroup(const Node& n) {
  const auto k = KindsOf(n);
  for (std::size_t i = 0; i < k->controllers.size(); ++i)
    if (k->groups[i] && Live(k->controllers[i].first)) return true;
  return false;
}

bool HasLiveController(const Node& n) {
  const auto k = KindsOf(n);
  for (const auto& [c, lc] : k->controllers)
    if (Live(c)) return true;
  return false;
}

// Post-order (children first) or pre-order walk over the active rects of a subtree.
void Walk(Node& n, bool childrenFirst, const std::function<void(Node&)>& fn) {
  if (!n.activeInHierarchy() || !KindCast<RectTransform>(n.transform())) return;
  if (!childrenFirst) fn(n);
  for (Node* child : n.children()) Walk(*child, childrenFirst, fn);
  if (childrenFirst) fn(n);
}

void SetAxis(Node& root, int axis) {
  Walk(root, true, [axis](Node& n) {
    for (LayoutInput* in : LiveOf(KindsOf(n)->inputs))
      axis == 0 ? in->CalculateLayoutInputHorizontal() : in->CalculateLayoutInputVertical();
  });
  Walk(root, false, [axis](Node& n) {
    const auto controllers = LiveOf(KindsOf(n)->controllers);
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
  const auto k = KindsOf(*rect.node());
  for (const auto& [c, in] : k->inputs) {
    if (!Live(c)) continue;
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
  if (HasLiveController(*n)) root = &rect;
  // Up through the groups: the outermost one lays this rect out.
  for (Node* up = n->parent(); up && HasGroup(*up); up = up->parent())
    if (auto* rt = KindCast<RectTransform>(up->transform())) root = rt;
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
