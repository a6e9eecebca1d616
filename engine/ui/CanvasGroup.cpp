/*
 * Answers what alpha, interactivity and raycast blocking apply at a node by climbing its parents
 * through ForGroups. Setters ignore an unchanged value; a real change goes through Changed, which
 * marks the draw order dirty and notifies the UI below.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRoles.h"
#include "engine/ui/UiComponent.h"

namespace engine {

namespace {
// fn returns false to end the walk at once. A group that ignores its parents ends it only after
// its whole node, so other groups beside it still count.
template <class Fn>
void ForGroups(const Node& node, Fn&& fn) {
  for (const Node* n = &node; n; n = n->parent()) {
    bool stop = false;
    for (const auto& c : n->componentsInPlace()) {
      if (!(RolesOf(*c) & kRoleCanvasGroup) || c->isDestroyed()) continue;
      const auto* g = static_cast<const CanvasGroup*>(c.get());
      if (!g->isActiveAndEnabled()) continue;
      if (!fn(*g)) return;
      stop |= g->ignoreParentGroups();
    }
    if (stop) return;
  }
}
}  // namespace

void CanvasGroup::SetAlpha(float a) {
  if (a == alpha_) return;
  alpha_ = a;
  Changed();
}

void CanvasGroup::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  Changed();
}

void CanvasGroup::SetBlocksRaycasts(bool on) {
  if (on == blocksRaycasts_) return;
  blocksRaycasts_ = on;
  Changed();
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
  if (on == ignoreParentGroups_) return;
  ignoreParentGroups_ = on;
  Changed();
}

void CanvasGroup::Changed() {
  Canvas::MarkDrawOrderDirty();
  if (node()) NotifyUiBelow(*node(), &UiComponent::NotifyCanvasGroupChanged);
}

float CanvasGroup::AlphaAt(const Node& node) {
  float a = 1;
  ForGroups(node, [&](const CanvasGroup& g) {
    a *= g.alpha();
    return true;
  });
  return a;
}

bool CanvasGroup::InteractableAt(const Node& node) {
  bool on = true;
  // The assigned value is also the return value, so the first group that is not interactable sets
  // false and stops the climb.
  ForGroups(node, [&](const CanvasGroup& g) { return on = g.interactable(); });
  return on;
}

bool CanvasGroup::BlocksRaycastsAt(const Node& node) {
  bool on = true;
  ForGroups(node, [&](const CanvasGroup& g) { return on = g.blocksRaycasts(); });
  return on;
}

}  // namespace engine
