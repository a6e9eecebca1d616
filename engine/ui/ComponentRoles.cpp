/*
 * Replaces repeated casts with a bit mask worked out once per dynamic type. RolesOf looks the type
 * up in one table shared by the whole program, and a type met for the first time goes through
 * Classify and stays there. FirstWithRoles filters a node's components by those masks.
 */
#include "engine/ui/ComponentRoles.h"

#include <cstddef>
#include <typeinfo>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponent.h"

namespace engine {
namespace {

// The bits are independent, so one type may carry several. A new role needs its cast here as well
// as its bit in the enum.
std::uint16_t Classify(const Component& c) {
  std::uint16_t r = 0;
  if (dynamic_cast<const Behaviour*>(&c)) r |= kRoleBehaviour;
  if (dynamic_cast<const EventHandler*>(&c)) r |= kRoleEventHandler;
  if (dynamic_cast<const RaycastFilter*>(&c)) r |= kRoleRaycastFilter;
  if (dynamic_cast<const Canvas*>(&c)) r |= kRoleCanvas;
  if (dynamic_cast<const CanvasGroup*>(&c)) r |= kRoleCanvasGroup;
  if (dynamic_cast<const RectTransform*>(&c)) r |= kRoleRectTransform;
  if (dynamic_cast<const UiComponent*>(&c)) r |= kRoleUiComponent;
  if (dynamic_cast<const GraphicRaycaster*>(&c)) r |= kRoleGraphicRaycaster;
  return r;
}

// Open addressing on the address of the type's record; a type seen through two records (two
// shared objects) merely takes two slots. A program has some hundred component types.
class RoleTable {
 public:
  std::uint16_t Find(const Component& c) {
    const std::type_info* type = &typeid(c);
    // The probe ends because Grow keeps at least half of the slots empty.
    for (std::size_t i = Hash(type) & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.type == type) return s.roles;
      if (!s.type) {
        s = {type, Classify(c)};
        // Copied before Grow, which frees the storage that s refers to. With 256 slots the 129th
        // type triggers it, since 129 * 2 exceeds 256.
        const std::uint16_t roles = s.roles;
        if (++used_ * 2 > slots_.size()) Grow();
        return roles;
      }
    }
  }

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    std::uint16_t roles = 0;
  };
  static std::size_t Hash(const std::type_info* t) {
    const auto v = reinterpret_cast<std::uintptr_t>(t);
    return static_cast<std::size_t>((v >> 3) * 0x9E3779B97F4A7C15ull >> 20);
  }
  void Grow() {
    // Doubling keeps the size a power of two, which the mask relies on. Old types are distinct, so
    // the first empty slot will do and used_ stays as it is.
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (const Slot& s : old)
      if (s.type)
        for (std::size_t i = Hash(s.type) & mask_;; i = (i + 1) & mask_)
          if (!slots_[i].type) {
            slots_[i] = s;
            break;
          }
  }

  std::vector<Slot> slots_ = std::vector<Slot>(256);
  std::size_t mask_ = 255, used_ = 0;
};

}  // namespace

std::uint16_t RolesOf(const Component& c) {
  static RoleTable table;
  return table.Find(c);
}

// Passing 0 for the roles matches the first live component of whatever type.
Component* FirstWithRoles(const Node& node, std::uint16_t roles) {
  for (const auto& c : node.componentsInPlace())
    if ((RolesOf(*c) & roles) == roles && !c->isDestroyed()) return c.get();
  return nullptr;
}

}  // namespace engine
