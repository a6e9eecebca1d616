/*
 * Compares the node hit by the pointer's current raycast with the graphics found under its node,
 * afresh on each drag step, and forwards on a match.
 */
#include "ui/lists/ScrollViewDragEx.h"

#include "engine/Node.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"

namespace hostui {

void ScrollViewDragEx::OnDrag(engine::PointerData& p) {
  const engine::Node* hit = p.currentRaycast.node.get();
  if (!hit) return;
  for (engine::Graphic* g : node()->GetComponentsInChildren<engine::Graphic>(false))
    if (g->isActiveAndEnabled() && g->node() == hit) return ScrollView::OnDrag(p);
}

}  // namespace hostui
