#include "engine/ui/LayoutHelper.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <deque>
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

// One layout input or controller of a node, with its behaviour side found once, so asking
// whether it is live costs no kind cast.
template <class T>
struct KindEntry {
  const Component* component;
  const Behaviour* behaviour;  // null when the component is not a behaviour
  T* kind;
};

template <class T>
bool Live(const KindEntry<T>& e) {
  return !e.component->isDestroyed() && (!e.behaviour || e.behaviour->isActiveAndEnabled());
}

// A node's layout inputs and controllers in component order, found once per component epoch
// (a list that moves its rows between parents keeps them): a run asks each row several times (min, preferred
// and flexible sizes on both axes, the walks, the marks). Whether each is live is asked at
// every query. Shared, so a caller keeps its list while a callback changes the hierarchy.
struct LayoutKinds {
  std::vector<KindEntry<LayoutInput>> inputs;
  std::vector<KindEntry<LayoutController>> controllers;
  std::vector<bool> groups;  // beside controllers: which are layout groups
};

std::shared_ptr<const LayoutKinds>& KindsSlot(const Node& n) {
  static std::uint64_t epoch = ~std::uint64_t{0};
  static std::unordered_map<const Node*, std::shared_ptr<const LayoutKinds>> kinds;
  // Before the map, a direct-mapped table of recent nodes (the map's values stay in place).
  struct Recent {
    const Node* node = nullptr;
    std::shared_ptr<const LayoutKinds>* slot = nullptr;
  };
  static std::array<Recent, 64> recent;
  if (epoch != ComponentEpoch()) {
    kinds.clear();
    recent.fill({});
    epoch = ComponentEpoch();
  }
  Recent& r = recent[(reinterpret_cast<std::uintptr_t>(&n) * 0x9E3779B97F4A7C15ull) >> 58];
  if (r.node == &n) return *r.slot;
  auto& slot = kinds[&n];
  r = {&n, &slot};
  if (!slot) {
    auto k = std::make_shared<LayoutKinds>();
    for (Component* c : n.components()) {
      const auto* b = KindCast<const Behaviour>(c);
      if (auto* in = KindCast<LayoutInput>(c)) k->inputs.push_back({c, b, in});
      if (auto* lc = KindCast<LayoutController>(c)) {
        k->controllers.push_back({c, b, lc});
        k->groups.push_back(KindCast<LayoutGroup>(lc) != nullptr);
      }
    }
    slot = std::move(k);
  }
  return slot;
}

// For queries whose callbacks may change the hierarchy: the caller shares the list.
std::shared_ptr<const LayoutKinds> KindsOf(const Node& n) { return KindsSlot(n); }

// For queries that run no outside code meanwhile: no count taken.
const LayoutKinds& KindsIn(const Node& n) { return *KindsSlot(n); }

// The live ones among `all`, taken before any is called (a call may switch another off or
// change the node's components), so a walk needs no count on the node's list.
template <class T>
class LiveOf {
 public:
  explicit LiveOf(const std::vector<KindEntry<T>>& all) {
    for (const auto& e : all)
      if (Live(e)) {
        if (n_ < kInline) inline_[n_] = e.kind;
        else more_.push_back(e.kind);
        ++n_;
      }
  }
  template <class Fn>
  void ForEach(Fn&& fn) const {
    for (std::size_t i = 0; i < n_; ++i) fn(i < kInline ? inline_[i] : more_[i - kInline]);
  }

 private:
  static constexpr std::size_t kInline = 8;
  T* inline_[kInline];
  std::vector<T*> more_;
  std::size_t n_ = 0;
};

bool HasGroup(const Node& n) {
  const LayoutKinds& k = KindsIn(n);
  for (std::size_t i = 0; i < k.controllers.size(); ++i)
    if (k.groups[i] && Live(k.controllers[i])) return true;
  return false;
}

bool HasLiveController(const Node& n) {
  for (const auto& e : KindsIn(n).controllers)
    if (Live(e)) return true;
  return false;
}

// Post-order (children first) or pre-order walk over the active rects of a subtree. Each
// level's children are copied before any is visited (the callbacks may change the hierarchy)
// into a buffer kept per depth, so a run allocates nothing once warm; a layout run from
// inside a callback goes on at the next depths.
struct WalkLevel {
  static std::deque<std::vector<Node*>>& Buffers() {
    static std::deque<std::vector<Node*>> buffers;
    return buffers;
  }
  static inline std::size_t depth = 0;

  std::vector<Node*>& children;
  explicit WalkLevel(const Node& n) : children(Take()) {
    for (const auto& child : n.childrenInPlace()) children.push_back(child.get());
  }
  ~WalkLevel() { --depth; }
  WalkLevel(const WalkLevel&) = delete;
  WalkLevel& operator=(const WalkLevel&) = delete;

 private:
  static std::vector<Node*>& Take() {
    auto& buffers = Buffers();
    if (buffers.size() <= depth) buffers.emplace_back();
    std::vector<Node*>& b = buffers[depth++];
    b.clear();
    return b;
  }
};

template <class Fn>
void Walk(Node& n, bool childrenFirst, const Fn& fn) {
  if (!n.activeInHierarchy() || !KindCast<RectTransform>(n.transform())) return;
  if (!childrenFirst) fn(n);
  if (n.childCount() > 0) {
    const WalkLevel level(n);
    for (Node* child : level.children) Walk(*child, childrenFirst, fn);
  }
  if (childrenFirst) fn(n);
}

void SetAxis(Node& root, int axis) {
  Walk(root, true, [axis](Node& n) {
    LiveOf<LayoutInput>(KindsIn(n).inputs).ForEach([axis](LayoutInput* in) {
      axis == 0 ? in->CalculateLayoutInputHorizontal() : in->CalculateLayoutInputVertical();
    });
  });
  Walk(root, false, [axis](Node& n) {
    const LiveOf<LayoutController> controllers(KindsIn(n).controllers);
    // Self controllers first: a group lays out inside the size its fitter gave it.
    for (int self = 1; self >= 0; --self)
      controllers.ForEach([axis, self](LayoutController* c) {
        if (c->controlsSelf() == bool(self)) axis == 0 ? c->SetLayoutHorizontal() : c->SetLayoutVertical();
      });
  });
}

}  // namespace

float LayoutHelper::GetLayoutProperty(const RectTransform& rect, const std::function<float(const LayoutInput&)>& property,
                                      float fallback) {
  if (!rect.node()) return fallback;
  float value = fallback;
  int best = INT_MIN;
  const auto k = KindsOf(*rect.node());
  for (const auto& e : k->inputs) {
    if (!Live(e)) continue;
    const int priority = e.kind->layoutPriority();
    if (priority < best) continue;
    const float v = property(*e.kind);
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

LayoutHelper::AxisSizes LayoutHelper::GetSizes(const RectTransform& rect, int axis) {
  AxisSizes out;
  if (!rect.node()) return out;
  // Per property: the highest priority with an opinion wins, the largest value among equals.
  struct Best {
    float value = 0;
    int priority = INT_MIN;
    void Offer(int p, float v) {
      if (p < priority || v < 0) return;
      if (p > priority) {
        value = v;
        priority = p;
      } else if (v > value) {
        value = v;
      }
    }
  } mn, pf, fx;
  for (const auto& e : KindsIn(*rect.node()).inputs) {
    if (!Live(e)) continue;
    const LayoutInput* in = e.kind;
    const int p = in->layoutPriority();
    if (axis == 0) {
      mn.Offer(p, in->minWidth());
      pf.Offer(p, in->preferredWidth());
      fx.Offer(p, in->flexibleWidth());
    } else {
      mn.Offer(p, in->minHeight());
      pf.Offer(p, in->preferredHeight());
      fx.Offer(p, in->flexibleHeight());
    }
  }
  out.min = mn.value;
  out.preferred = std::max(mn.value, pf.value);
  out.flexible = fx.value;
  return out;
}

float LayoutHelper::GetMinSize(const RectTransform& rect, int axis) {
  return axis == 0 ? GetLayoutProperty(rect, [](const LayoutInput& e) { return e.minWidth(); }, 0)
                   : GetLayoutProperty(rect, [](const LayoutInput& e) { return e.minHeight(); }, 0);
}

// The same answer as the minimum and preferred properties asked apart, in one pass.
float LayoutHelper::GetPreferredSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).preferred; }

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
