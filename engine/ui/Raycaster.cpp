/*
 * Keeps one shared list of enabled raycasters in enabling order, and defines the comparison that
 * orders their hits front to back.
 */
#include "engine/ui/Raycaster.h"

#include <algorithm>

namespace engine {
namespace {

// Handles, so an engine torn down without disabling its raycasters leaves nothing dangling.
std::vector<Handle<Raycaster>>& Active() {
  static std::vector<Handle<Raycaster>> list;
  return list;
}

}  // namespace

std::vector<Raycaster*> Raycaster::All() {
  std::erase_if(Active(), [](const Handle<Raycaster>& h) { return !h; });
  std::vector<Raycaster*> out;
  out.reserve(Active().size());
  // The result is a separate vector, so raycasters enabled or disabled while a caller walks it do
  // not disturb the walk.
  for (const auto& h : Active()) out.push_back(h.get());
  return out;
}

void Raycaster::OnEnable() {
  Handle<Raycaster> self(this);
  // A raycaster already listed keeps its place and is not added twice.
  if (std::find(Active().begin(), Active().end(), self) == Active().end()) Active().push_back(self);
}

void Raycaster::OnDisable() {
  std::erase_if(Active(), [this](const Handle<Raycaster>& h) { return !h || h.get() == this; });
}

bool HitInFront(const RaycastResult& a, const RaycastResult& b) {
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  if (a.renderOrder != b.renderOrder) return a.renderOrder > b.renderOrder;
  if (a.depth != b.depth) return a.depth > b.depth;
  // From here the smaller value wins: distance 2 is in front of distance 5.
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.index < b.index;
}

}  // namespace engine
