/*
 * Overwrites the sorting order on each call, by one of two routes chosen by isUI; an existing
 * canvas is switched to override sorting just like an added one.
 */
#include "ui/UIDepth.h"

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Renderer.h"

namespace hostui {

void UIDepth::Apply() {
  engine::Node* n = node();
  if (isUI) {
    engine::Canvas* canvas = n->GetComponent<engine::Canvas>();
    if (!canvas) canvas = n->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
    return;
  }
  for (engine::Renderer* r : n->GetComponentsInChildren<engine::Renderer>()) r->SetSortingOrder(order);
}

}  // namespace hostui
