#include "engine/ui/UiComponent.h"

#include "engine/Node.h"
#include "engine/SceneEpochs.h"
#include "engine/ui/ComponentRoles.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* UiComponent::rectTransform() const {
  // A component keeps its node, whose transform is only replaced by adding one, which moves
  // the component epoch.
  if (rectAt_ != ComponentEpoch()) {
    Transform* t = transform();
    rect_ = t && (RolesOf(*t) & kRoleRectTransform) ? static_cast<RectTransform*>(t) : nullptr;
    rectAt_ = ComponentEpoch();
  }
  return rect_;
}

void UiComponent::AddRequiredComponents(Node& node) { RequireRectTransform(node); }

void NotifyUiBelow(Node& node, void (UiComponent::*notify)()) {
  for (Component* c : node.components())
    if (auto* ui = KindCast<UiComponent>(c); ui && !ui->isDestroyed()) (ui->*notify)();
  for (Node* child : node.children()) NotifyUiBelow(*child, notify);
}

void RequireRectTransform(Node& node) {
  if (!KindCast<RectTransform>(node.transform())) node.AddComponent<RectTransform>();
}

}  // namespace engine
