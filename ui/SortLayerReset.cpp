/*
 * Stores the order in both InitOrder and _lastOrder before touching the canvas, so the comparison
 * in Update finds them equal and does not apply the same order again next frame.
 */
#include "ui/SortLayerReset.h"

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"

namespace hostui {

void SortLayerReset::ResetSortLayer(int order) {
  InitOrder = order;
  _lastOrder = order;
  engine::Node* n = node();
  if (engine::Canvas* canvas = n->GetComponent<engine::Canvas>()) {
    canvas->SetSortingOrder(order);
    return;
  }
  engine::Canvas* canvas = n->AddComponent<engine::Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(order);
  if (!n->GetComponent<engine::GraphicRaycaster>()) n->AddComponent<engine::GraphicRaycaster>();
}

}  // namespace hostui
