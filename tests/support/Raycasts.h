#pragma once
// The names of the nodes the event system's raycasters find at a screen point, front to back,
// after the rebuild whose draw order the graphic raycasters read.

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/CanvasRebuildRegistry.h"
#include "engine/ui/EventSystem.h"

namespace halltest {

inline std::vector<std::string> HitNames(const engine::EventSystem& system, engine::Vector2 screen) {
  engine::CanvasRebuildRegistry::UpdateNow();
  engine::PointerData p;
  p.position = screen;
  std::vector<engine::RaycastResult> hits;
  system.RaycastAll(p, hits);
  std::vector<std::string> names;
  for (const auto& h : hits) names.push_back(h.node ? h.node->name() : "?");
  return names;
}

}  // namespace halltest
