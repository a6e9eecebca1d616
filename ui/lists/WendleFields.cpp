// What templates may set on the lists, their cell markers and the input helpers. The prefab
// source travels as the list's "prefabName" and "poolSize" (setting either gives the list one).

#include <algorithm>

#include "engine/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "ui/input/PressHelpers.h"
#include "ui/input/TriggerUtilities.h"
#include "ui/lists/ResourceItem.h"
#include "ui/lists/WendleRect.h"

namespace hostui {
namespace {

using engine::BaseMember;
using engine::ScrollView;

// Creates the source on the first write, so setting one of its two values leaves the other at its
// default. A source already there is changed in place, which shows in whatever else holds the same
// pointer.
WendlePrefabSource& Source(WendleRect& l) {
  if (!l.prefabSource) l.prefabSource = std::make_shared<WendlePrefabSource>();
  return *l.prefabSource;
}

// One functor type is both getter and setter: the overload with one argument reads, the one with
// two writes. Reading takes a const list and never creates a source.
template <class T>
struct PrefabName {
  std::string operator()(const T& l) const { return l.prefabSource ? l.prefabSource->prefabName : std::string(); }
  void operator()(T& l, std::string v) const { Source(l).prefabName = std::move(v); }
};
template <class T>
struct PoolSize {
  // A list without a source reads as 1 and stays without one.
  int operator()(const T& l) const { return l.prefabSource ? l.prefabSource->poolSize : 1; }
  void operator()(T& l, int v) const { Source(l).poolSize = v; }
};
// The enum travels as an int, so templates need no knowledge of the C++ type.
template <class T>
struct Movement {
  int operator()(const T& l) const { return static_cast<int>(l.movementType); }
  // Numbers outside 0 to 2 are pulled to the nearer end before the cast: 5 is stored as 2 and −1
  // as 0.
  void operator()(T& l, int v) const { l.movementType = static_cast<ScrollView::MovementType>(std::clamp(v, 0, 2)); }
};
// The member pointer is a template argument, so the horizontal and vertical settings share this
// code and the functor carries no state.
template <class T, WendleRect::ScrollbarVisibility WendleRect::*M>
struct Visibility {
  int operator()(const T& l) const { return static_cast<int>(l.*M); }
  void operator()(T& l, int v) const { l.*M = static_cast<WendleRect::ScrollbarVisibility>(std::clamp(v, 0, 2)); }
};

// T is the concrete list, while the members named below belong to its bases. BaseMember<T> adapts
// a base's member pointer to T, and each list type gets its own full declaration.
template <class T>
void DeclareList(const char* name) {
  auto b = engine::Reflection::Declare<T>(name);
// `#field` turns the member's name into the property's name, so renaming a member also renames the
// key templates must use.
#define HALL_BASE(field, Class) b.Property(#field, BaseMember<T>(&Class::field), BaseMember<T>(&Class::field))
  HALL_BASE(content, ScrollView);
  HALL_BASE(viewport, ScrollView);
  HALL_BASE(horizontalScrollbar, ScrollView);
  HALL_BASE(verticalScrollbar, ScrollView);
  HALL_BASE(horizontal, ScrollView);
  HALL_BASE(vertical, ScrollView);
  HALL_BASE(elasticity, ScrollView);
  HALL_BASE(inertia, ScrollView);
  HALL_BASE(decelerationRate, ScrollView);
  HALL_BASE(scrollSensitivity, ScrollView);
  HALL_BASE(rubberScale, ScrollView);
  HALL_BASE(totalCount, WendleRect);
  HALL_BASE(BundleName, WendleRect);
  HALL_BASE(threshold, WendleRect);
  HALL_BASE(reverseDirection, WendleRect);
  HALL_BASE(horizontalScrollbarSpacing, WendleRect);
  HALL_BASE(verticalScrollbarSpacing, WendleRect);
#undef HALL_BASE
  // These go through functors because a plain member pointer does not fit: three are enums passed
  // as ints, and two live in the separate source object.
  b.Property("movementType", Movement<T>{}, Movement<T>{})
      .Property("prefabName", PrefabName<T>{}, PrefabName<T>{})
      .Property("poolSize", PoolSize<T>{}, PoolSize<T>{})
      .Property("horizontalScrollbarVisibility", Visibility<T, &WendleRect::horizontalScrollbarVisibility>{},
                Visibility<T, &WendleRect::horizontalScrollbarVisibility>{})
      .Property("verticalScrollbarVisibility", Visibility<T, &WendleRect::verticalScrollbarVisibility>{},
                Visibility<T, &WendleRect::verticalScrollbarVisibility>{});
}

}  // namespace

// A type's fields can be set by name only if they are listed here, so a new field that templates
// should set needs its own entry.
void DeclareWendleFields() {
  DeclareList<WendleVerticalRect>("WendleVerticalRect");
  DeclareList<WendleHorizontalRect>("WendleHorizontalRect");
  // Declared by name alone, with no fields offered to templates.
  engine::Reflection::Declare<InitOnStart>("InitOnStart");
  engine::Reflection::Declare<PoolObject>("PoolObject").Field("poolName", &PoolObject::poolName);
  engine::Reflection::Declare<RepeatPressEventTrigger>("RepeatPressEventTrigger")
      .Field("interval", &RepeatPressEventTrigger::interval)
      .Field("m_OnLongpress", &RepeatPressEventTrigger::m_OnLongpress)
      .Field("m_OnMoveexit", &RepeatPressEventTrigger::m_OnMoveexit);
  engine::Reflection::Declare<PassClickEvent>("PassClickEvent");
  engine::Reflection::Declare<DragEx>("DragEx");
  engine::Reflection::Declare<TouchTriggerUtility>("TouchTriggerUtility");
  engine::Reflection::Declare<CollisionTriggerUtility>("CollisionTriggerUtility");
}

}  // namespace hostui
