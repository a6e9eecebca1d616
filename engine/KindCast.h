#pragma once
// KindCast<T>(p): dynamic_cast<T*>(p) for the engine's hot lookups. A dynamic_cast walks the
// object's class tree comparing type names, and a failed one walks all of it; the answer for
// each concrete type is the same every time, so it is worked out once per thread and kept
// (32 slots per target kind, indexed by a hash of the object's type).
// `From` must occur once in every object it is reached from (Component, Transform and the
// engine's interfaces do), so the step from it to T is one offset per concrete type.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

namespace detail {
struct KindSlot {
  const std::type_info* type = nullptr;
  std::ptrdiff_t offset = 0;
  bool is = false;
};
inline constexpr std::size_t kKindSlots = 32;
template <class T, class From>
inline thread_local KindSlot kindSlots[kKindSlots];
// Type records sit a few bytes apart, so their low bits alone crowd a few slots; a type
// finds its answer in its slot or the next one.
inline std::size_t KindSlotOf(const std::type_info* type) {
  return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 59);
}
}  // namespace detail

template <class T, class From>
T* KindCast(From* p) {
  static_assert(std::is_polymorphic_v<From>, "KindCast needs a polymorphic source");
  static_assert(detail::kKindSlots == 32, "the slot hash keeps five bits");
  if constexpr (std::is_base_of_v<T, From>) {
    return p;
  } else {
    if (!p) return nullptr;
    const std::type_info* type = &typeid(*p);
    auto* slots = detail::kindSlots<std::remove_cv_t<T>, std::remove_cv_t<From>>;
    const std::size_t at = detail::KindSlotOf(type);
    detail::KindSlot* slot = &slots[at];
    if (slot->type != type) {
      detail::KindSlot* next = &slots[(at + 1) % detail::kKindSlots];
      if (next->type == type) {
        slot = next;
      } else {
        if (slot->type) slot = next;  // the second place, overwriting what held it
        T* t = dynamic_cast<T*>(p);
        slot->type = type;
        slot->is = t != nullptr;
        slot->offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(p) : 0;
        return t;
      }
    }
    if (!slot->is) return nullptr;
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    return reinterpret_cast<T*>(const_cast<char*>(reinterpret_cast<Byte*>(p) + slot->offset));
  }
}

}  // namespace engine
