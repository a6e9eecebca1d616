#include "script_runtime/ValueStack.h"

#include <algorithm>

namespace script {
namespace {

float F(lua_State* L, int idx, const char* name) { return static_cast<float>(value::Read(L, idx, name)); }

std::uint8_t Byte(lua_State* L, int idx, const char* name) {
  const double v = value::Read(L, idx, name);
  return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

}  // namespace

void CacheValueMetatables(LuaState& state) {
  static const char* const kGlobals[] = {"Vector2", "Vector3", "Vector4", "Quaternion", "Color", "Color32", "Rect"};
  lua_State* L = state.L();
  for (int i = 0; i < 7; ++i) {
    lua_getglobal(L, kGlobals[i]);
    state.valueMeta[i] = luaL_ref(L, LUA_REGISTRYINDEX);
  }
}

void Stack<engine::Vector2>::Push(lua_State* L, const engine::Vector2& v) {
  value::Begin(L, 2);
  value::Field(L, "x", v.x);
  value::Field(L, "y", v.y);
  value::End(L, ValueKind::Vector2);
}
engine::Vector2 Stack<engine::Vector2>::Get(lua_State* L, int idx) {
  idx = AbsIndex(L, idx);
  return {F(L, idx, "x"), F(L, idx, "y")};
}

void Stack<engine::Vector4>::Push(lua_State* L, const engine::Vector4& v) {
  value::Begin(L, 4);
  value::Field(L, "x", v.x);
  value::Field(L, "y", v.y);
  value::Field(L, "z", v.z);
  value::Field(L, "w", v.w);
  value::End(L, ValueKind::Vector4);
}
engine::Vector4 Stack<engine::Vector4>::Get(lua_State* L, int idx) {
  idx = AbsIndex(L, idx);
  return {F(L, idx, "x"), F(L, idx, "y"), F(L, idx, "z"), F(L, idx, "w")};
}

void Stack<engine::Quaternion>::Push(lua_State* L, const engine::Quaternion& v) {
  value::Begin(L, 4);
  value::Field(L, "x", v.x);
  value::Field(L, "y", v.y);
  value::Field(L, "z", v.z);
  value::Field(L, "w", v.w);
  value::End(L, ValueKind::Quaternion);
}
engine::Quaternion Stack<engine::Quaternion>::Get(lua_State* L, int idx) {
  idx = AbsIndex(L, idx);
  return {F(L, idx, "x"), F(L, idx, "y"), F(L, idx, "z"), F(L, idx, "w")};
}

void Stack<engine::Color>::Push(lua_State* L, const engine::Color& v) {
  value::Begin(L, 4);
  value::Field(L, "r", v.r);
  value::Field(L, "g", v.g);
  value::Field(L, "b", v.b);
  value::Field(L, "a", v.a);
  value::End(L, ValueKind::Color);
}
engine::Color Stack<engine::Color>::Get(lua_State* L, int idx) {
  idx = AbsIndex(L, idx);
  return {F(L, idx, "r"), F(L, idx, "g"), F(L, idx, "b"), F(L, idx, "a")};
}

void Stack<engine::Color32>::Push(lua_State* L, const engine::Color32& v) {
  value::Begin(L, 4);
  value::Field(L, "r", v.r);
  value::Field(L, "g", v.g);
  value::Field(L, "b", v.b);
  value::Field(L, "a", v.a);
  value::End(L, ValueKind::Color32);
}
engine::Color32 Stack<engine::Color32>::Get(lua_State* L, int idx) {
  idx = AbsIndex(L, idx);
  return {Byte(L, idx, "r"), Byte(L, idx, "g"), Byte(L, idx, "b"), Byte(L, idx, "a")};
}

void Stack<engine::Rect>::Push(lua_State* L, const engine::Rect& v) {
  value::Begin(L, 4);
  value::Field(L, "x", v.x);
  value::Field(L, "y", v.y);
  value::Field(L, "width", v.width);
  value::Field(L, "height", v.height);
  value::End(L, ValueKind::Rect);
}
engine::Rect Stack<engine::Rect>::Get(lua_State* L, int idx) {
  idx = AbsIndex(L, idx);
  return {F(L, idx, "x"), F(L, idx, "y"), F(L, idx, "width"), F(L, idx, "height")};
}

}  // namespace script
