/*
 * Converts the engine's value types to and from Lua tables, driven by one field list per type.
 * Push fills a table from the list and attaches the metatable cached in the state; Get reads the
 * same names back. CacheValueMetatables has to run before the first Push, which looks the
 * metatable up by the stored reference.
 */
#include "script_runtime/ValueStack.h"

#include <algorithm>

namespace script {
namespace {

// One named field of a value type; a type's fields are listed once, in table order.
template <class T, class M>
struct Member {
  const char* name;
  M T::*ptr;
};

// The field's type picks the overload. Bytes are clamped, then truncated: 300 gives 255, -5 gives
// 0, 12.9 gives 12.
void Convert(double v, float& out) { out = static_cast<float>(v); }
// NaN fails both comparisons and must not reach the cast: it reads as 0.
void Convert(double v, std::uint8_t& out) { out = v > 0 ? static_cast<std::uint8_t>(std::min(v, 255.0)) : 0; }

template <class T, class M, std::size_t N>
void PushFields(lua_State* L, const T& v, ValueKind kind, const Member<T, M> (&fields)[N]) {
  value::Begin(L, static_cast<int>(N));
  for (const auto& f : fields) value::Field(L, f.name, v.*f.ptr);
  value::End(L, kind);
}

template <class T, class M, std::size_t N>
T GetFields(lua_State* L, int idx, const Member<T, M> (&fields)[N]) {
  // value::Read pushes the key before its lookup, which would shift a relative index such as -1
  // onto the key.
  idx = AbsIndex(L, idx);
  T out;
  // The lookup is raw and an absent field reads as 0, so {r=1} becomes a Color whose g, b and a
  // are 0.
  for (const auto& f : fields) Convert(value::Read(L, idx, f.name), out.*f.ptr);
  return out;
}

using engine::Color;
using engine::Color32;
using engine::Quaternion;
using engine::Rect;
using engine::Vector2;
using engine::Vector4;

constexpr Member<Vector2, float> kVector2[] = {{"x", &Vector2::x}, {"y", &Vector2::y}};
constexpr Member<Vector4, float> kVector4[] = {{"x", &Vector4::x}, {"y", &Vector4::y}, {"z", &Vector4::z}, {"w", &Vector4::w}};
constexpr Member<Quaternion, float> kQuaternion[] = {
    {"x", &Quaternion::x}, {"y", &Quaternion::y}, {"z", &Quaternion::z}, {"w", &Quaternion::w}};
constexpr Member<Color, float> kColor[] = {{"r", &Color::r}, {"g", &Color::g}, {"b", &Color::b}, {"a", &Color::a}};
constexpr Member<Color32, std::uint8_t> kColor32[] = {
    {"r", &Color32::r}, {"g", &Color32::g}, {"b", &Color32::b}, {"a", &Color32::a}};
constexpr Member<Rect, float> kRect[] = {{"x", &Rect::x}, {"y", &Rect::y}, {"width", &Rect::width}, {"height", &Rect::height}};

}  // namespace

void CacheValueMetatables(LuaState& state) {
  // Same order as ValueKind, whose value indexes valueMeta: Color is 4 in both.
  static const char* const kGlobals[] = {"Vector2", "Vector3", "Vector4", "Quaternion", "Color", "Color32", "Rect"};
  lua_State* L = state.L();
  for (int i = 0; i < 7; ++i) {
    lua_getglobal(L, kGlobals[i]);
    // luaL_ref pops the global, keeping the stack level on each turn.
    state.valueMeta[i] = luaL_ref(L, LUA_REGISTRYINDEX);
  }
}

// The type name is pasted into both the ValueKind and the field list, so Rect needs
// ValueKind::Rect and kRect.
#define HALL_VALUE_FIELDS(Type)                                                                   \
  void Stack<engine::Type>::Push(lua_State* L, const engine::Type& v) {                           \
    PushFields(L, v, ValueKind::Type, k##Type);                                                    \
  }                                                                                                \
  engine::Type Stack<engine::Type>::Get(lua_State* L, int idx) { return GetFields(L, idx, k##Type); }

HALL_VALUE_FIELDS(Vector2)
HALL_VALUE_FIELDS(Vector4)
HALL_VALUE_FIELDS(Quaternion)
HALL_VALUE_FIELDS(Color)
HALL_VALUE_FIELDS(Color32)
HALL_VALUE_FIELDS(Rect)
#undef HALL_VALUE_FIELDS

}  // namespace script
