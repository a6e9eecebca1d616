#pragma once
// The kinds of component the UI layer looks for on every node it walks (event handlers,
// raycast filters, canvases and groups, rect transforms), answered from the component's
// dynamic type, which never changes, so a walk makes no cast per component it passes.
// Main thread only.

#include <cstdint>

namespace engine {

class Component;
class Node;

enum ComponentRole : std::uint16_t {
  kRoleBehaviour = 1u << 0,
  kRoleEventHandler = 1u << 1,
  kRoleRaycastFilter = 1u << 2,
  kRoleCanvas = 1u << 3,
  kRoleCanvasGroup = 1u << 4,
  kRoleRectTransform = 1u << 5,
  kRoleUiComponent = 1u << 6,
  kRoleGraphicRaycaster = 1u << 7,
};

// The roles of `c`'s type as it stands now (inside a constructor or destructor, the class
// whose body runs, as a cast there would answer).
std::uint16_t RolesOf(const Component& c);

// The first live component of `node` with every bit of `roles` (GetComponent without a cast
// per component).
Component* FirstWithRoles(const Node& node, std::uint16_t roles);

}  // namespace engine
