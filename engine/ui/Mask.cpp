/*
 * Turns changes in a mask's state or size into dirty marks on the draw order and on graphics, and
 * answers hit tests against the mask's rect.
 */
#include "engine/ui/Mask.h"

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
void MarkGraphicsBelow(Node& node) {
  for (Graphic* g : node.GetComponentsInChildren<Graphic>()) g->SetMaterialDirty();
}
}  // namespace

void Mask::SetShowMaskGraphic(bool on) {
  if (on == showMaskGraphic_) return;
  showMaskGraphic_ = on;
  Canvas::MarkDrawOrderDirty();
  if (Graphic* g = node()->GetComponent<Graphic>()) g->SetMaterialDirty();
}

bool Mask::Accepts(Vector2 screenPoint, const Camera* camera) const {
  // An inactive mask refuses no hits, so points outside its rect still reach what lies below.
  if (!IsActive()) return true;
  const RectTransform* rt = rectTransform();
  // A mask without a rect accepts every point.
  return !rt || RectTransform::ContainsScreenPoint(*rt, screenPoint, camera);
}

void Mask::OnEnable() {
  Canvas::MarkDrawOrderDirty();
  MarkGraphicsBelow(*node());
}

void Mask::OnDisable() {
  Canvas::MarkDrawOrderDirty();
  MarkGraphicsBelow(*node());
}

void Mask::OnRectTransformDimensionsChange() { Canvas::MarkDrawOrderDirty(); }

}  // namespace engine
