#include "script_host/AnyValue.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "script_runtime/Value.h"

namespace hostcore {
namespace {

template <class T>
void PushAs(lua_State* L, const std::any& v) {
  script::Stack<T>::Push(L, std::any_cast<const T&>(v));
}

std::unordered_map<std::type_index, AnyValue::Pusher>& Pushers() {
  static std::unordered_map<std::type_index, AnyValue::Pusher> map = {
      {typeid(bool), &PushAs<bool>},
      {typeid(int), &PushAs<int>},
      {typeid(unsigned), &PushAs<unsigned>},
      {typeid(std::int16_t), &PushAs<std::int16_t>},
      {typeid(std::uint16_t), &PushAs<std::uint16_t>},
      {typeid(std::uint8_t), &PushAs<std::uint8_t>},
      {typeid(long), &PushAs<long>},
      {typeid(long long), &PushAs<long long>},
      {typeid(unsigned long), &PushAs<unsigned long>},
      {typeid(float), &PushAs<float>},
      {typeid(double), &PushAs<double>},
      {typeid(std::string), &PushAs<std::string>},
      {typeid(const char*), &PushAs<const char*>},
      {typeid(script::LuaFunction), &PushAs<script::LuaFunction>},
      {typeid(script::LuaTable), &PushAs<script::LuaTable>},
      {typeid(script::LuaRef), [](lua_State* L, const std::any& v) { std::any_cast<const script::LuaRef&>(v).Push(L); }},
      {typeid(script::LuaByteBuffer), &PushAs<script::LuaByteBuffer>},
      {typeid(std::vector<std::uint8_t>), &PushAs<std::vector<std::uint8_t>>},
      {typeid(ObjectArray), &PushAs<ObjectArray>},
      {typeid(std::shared_ptr<ObjectArray>), &PushAs<std::shared_ptr<ObjectArray>>},
      {typeid(script::Value), &PushAs<script::Value>},
      {typeid(engine::Vector3), &PushAs<engine::Vector3>},
  };
  return map;
}

}  // namespace

void AnyValue::Register(std::type_index type, Pusher pusher) { Pushers()[type] = pusher; }

void AnyValue::Push(lua_State* L, const std::any& v) {
  if (!v.has_value()) {
    lua_pushnil(L);
    return;
  }
  const auto it = Pushers().find(v.type());
  if (it == Pushers().end())
    throw std::invalid_argument(std::string("no script form for host type ") + v.type().name());
  it->second(L, v);
}

std::any AnyValue::Get(lua_State* L, int idx) {
  idx = script::AbsIndex(L, idx);
  switch (lua_type(L, idx)) {
    case LUA_TNONE:
    case LUA_TNIL:
      return {};
    case LUA_TBOOLEAN:
      return lua_toboolean(L, idx) != 0;
    case LUA_TNUMBER:
      return static_cast<double>(lua_tonumber(L, idx));
    case LUA_TSTRING:
      return script::Stack<std::string>::Get(L, idx);
    case LUA_TFUNCTION:
      return script::LuaFunction(L, idx);
    case LUA_TTABLE:
      return script::LuaTable(L, idx);
    default:
      break;
  }
  switch (script::int64::KindAt(L, idx)) {
    case script::int64::Kind::Signed:
      return static_cast<std::int64_t>(script::int64::Bits(L, idx));
    case script::int64::Kind::Unsigned:
      return static_cast<std::uint64_t>(script::int64::Bits(L, idx));
    case script::int64::Kind::None:
      break;
  }
  if (ObjectArray* array = script::HostArray<std::any>::At(L, idx)) return *array;
  return script::LuaRef(L, idx);
}

script::Value AnyValue::ToValue(lua_State* L, const std::any& v) {
  if (!v.has_value()) return {};
  if (const auto* value = std::any_cast<script::Value>(&v)) return *value;
  if (const auto* b = std::any_cast<bool>(&v)) return *b;
  if (const auto* d = std::any_cast<double>(&v)) return *d;
  if (const auto* s = std::any_cast<std::string>(&v)) return *s;
  if (const auto* f = std::any_cast<script::LuaFunction>(&v)) return *f;
  if (const auto* t = std::any_cast<script::LuaTable>(&v)) return *t;
  if (const auto* r = std::any_cast<script::LuaRef>(&v)) return script::Value::Opaque{*r};
  if (!L) return {};
  const int top = lua_gettop(L);
  Push(L, v);
  script::Value out = script::Stack<script::Value>::Get(L, -1);
  lua_settop(L, top);
  return out;
}

ObjectArray AnyValue::GetRange(lua_State* L, int first) {
  ObjectArray out;
  const int top = lua_gettop(L);
  for (int i = first; i <= top; ++i) out.push_back(Get(L, i));
  return out;
}

}  // namespace hostcore
