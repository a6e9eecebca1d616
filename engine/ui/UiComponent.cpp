#include "engine/ui/UiComponent.h"

#include "engine/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* UiComponent::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void UiComponent::AddRequiredComponents(Node& node) { RequireRectTransform(node); }

void RequireRectTransform(Node& node) {
  if (!dynamic_cast<RectTransform*>(node.transform())) node.AddComponent<RectTransform>();
}

}  // namespace engine
