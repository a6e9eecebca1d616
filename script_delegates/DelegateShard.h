#pragma once
// The registry's per-type entries and the rows' registration, split over several translation
// units (DelegateShard<K>.cpp, each instantiating every row whose number is K modulo
// kDelegateShards): instantiating all rows in one unit takes minutes and gigabytes to compile.
// Internal to script_delegates.

#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "script_delegates/DelegateFactory.h"
#include "script_delegates/DelegateObject.h"

namespace script {

// What the registry holds per type.
struct Creator {
  std::string displayName;
  AnyDelegate (*create)(const LuaFunction& func, const LuaTable& self, bool withSelf);
  AnyDelegate (*fromScript)(lua_State* L, int idx);
};
std::unordered_map<std::type_index, Creator>& Dict();

struct ConstructorRow {
  int row;
  const char* module;
  const char* name;
  lua_CFunction construct;
};

inline constexpr int kDelegateShards = 6;

// With `constructors` null: registers each row's creator and fills its hooks; otherwise appends
// each row's constructor. Rows come shard by shard, not in number order.
template <int Shard>
void RegisterDelegateShard(std::vector<ConstructorRow>* constructors);
template <>
void RegisterDelegateShard<0>(std::vector<ConstructorRow>*);
template <>
void RegisterDelegateShard<1>(std::vector<ConstructorRow>*);
template <>
void RegisterDelegateShard<2>(std::vector<ConstructorRow>*);
template <>
void RegisterDelegateShard<3>(std::vector<ConstructorRow>*);
template <>
void RegisterDelegateShard<4>(std::vector<ConstructorRow>*);
template <>
void RegisterDelegateShard<5>(std::vector<ConstructorRow>*);

inline void RegisterDelegateShards(std::vector<ConstructorRow>* constructors) {
  RegisterDelegateShard<0>(constructors);
  RegisterDelegateShard<1>(constructors);
  RegisterDelegateShard<2>(constructors);
  RegisterDelegateShard<3>(constructors);
  RegisterDelegateShard<4>(constructors);
  RegisterDelegateShard<5>(constructors);
}

}  // namespace script
