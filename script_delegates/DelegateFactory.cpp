/*
 * Maps C++ callback types to the creators that turn script functions into delegates. Register
 * empties the shared map and has the shards fill it, so creation by type has to come after it. The
 * constructor rows are a separate sorted list, from which named constructors are bound into their
 * Lua modules. The operators installed on Lua functions let + and - take a plain function on the
 * left.
 */
#include "script_delegates/DelegateFactory.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "script_delegates/DelegateShard.h"
#include "script_runtime/Binder.h"

namespace script {

namespace {

// The table is in registration order, each number once.
constexpr int kRowNumbers[] = {
#define HALL_DELEGATE_NUMBER(N, ...) N,
    HALL_DELEGATE_ROWS(HALL_DELEGATE_NUMBER)
#undef HALL_DELEGATE_NUMBER
};
// Strict ascent rules out repeats and makes the two end checks bound all the numbers between. Gaps
// are allowed: 1, 3, 4 passes, 1, 3, 3 fails at i = 2.
constexpr bool RowsAscend() {
  for (std::size_t i = 1; i < std::size(kRowNumbers); ++i)
    if (kRowNumbers[i] <= kRowNumbers[i - 1]) return false;
  return kRowNumbers[0] >= 1 && kRowNumbers[std::size(kRowNumbers) - 1] <= 134;
}
static_assert(RowsAscend(), "delegate rows must ascend from 1 to 134 without repeats");

const std::vector<ConstructorRow>& Constructors() {
  // Built once, on first use; sorting by row makes the binding order independent of the order in
  // which shards add their rows.
  static const std::vector<ConstructorRow> rows = [] {
    std::vector<ConstructorRow> out;
    RegisterDelegateShards(&out);
    std::sort(out.begin(), out.end(), [](const ConstructorRow& a, const ConstructorRow& b) { return a.row < b.row; });
    return out;
  }();
  return rows;
}

std::string Demangle(const char* mangled) {
  int status = 0;
  // The returned text is allocated with malloc, hence the free below, which accepts null. On
  // failure the mangled name is used instead.
  char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && text ? text : mangled;
  std::free(text);
  return out;
}

const Creator& Lookup(const std::type_info& t) {
  auto it = Dict().find(t);
  // Throws, so the iterator below is never end().
  if (it == Dict().end()) DelegateFactory::ThrowNotRegistered(Demangle(t.name()));
  return it->second;
}

// The dotted module split into the names BeginModule opens one by one.
std::vector<std::string> ModuleSegments(const std::string& module) {
  // "a.b" gives "a" and "b"; an empty module gives no names, which leaves its rows in the root.
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < module.size()) {
    const std::size_t dot = module.find('.', start);
    const std::size_t end = dot == std::string::npos ? module.size() : dot;
    out.push_back(module.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

std::unordered_map<std::type_index, Creator>& Dict() {
  static std::unordered_map<std::type_index, Creator> dict;
  return dict;
}

void DelegateFactory::Init(LuaState& state) {
  Register();
  InstallFunctionOperators(state.L());
}

void DelegateFactory::Register() {
  Dict().clear();
  RegisterDelegateShards(nullptr);
  FillRowCallbackHooks();
}

AnyDelegate DelegateFactory::CreateDelegate(const std::type_info& t, const LuaFunction& func) {
  return Lookup(t).create(func, LuaTable(), false);
}

AnyDelegate DelegateFactory::CreateDelegate(const std::type_info& t, const LuaFunction& func, const LuaTable& self) {
  return Lookup(t).create(func, self, true);
}

AnyDelegate DelegateFactory::ToDelegate(const std::type_info& t, lua_State* L, int idx) {
  auto it = Dict().find(t);
  // Here an unregistered type is reported as an error of script argument idx, not through
  // ThrowNotRegistered as in Lookup.
  if (it == Dict().end()) {
    const std::string name = Demangle(t.name());
    ArgError(L, idx, name.c_str());
  }
  return it->second.fromScript(L, idx);
}

bool DelegateFactory::IsRegistered(const std::type_info& t) { return Dict().count(t) != 0; }

std::size_t DelegateFactory::RegisteredCount() { return Dict().size(); }

std::size_t DelegateFactory::RowCount() { return std::size(kRowNumbers); }

void DelegateFactory::RegisterConstructors(Binder& binder) {
  const std::string open = binder.ModulePath();
  // Only rows whose whole dotted path equals the open module are added; rows of a nested module
  // wait until that one is open.
  for (const ConstructorRow& row : Constructors())
    if (open == row.module) binder.Function(row.name, row.construct);
}

void DelegateFactory::RegisterAllConstructors(Binder& binder) {
  binder.BeginModule("");
  for (const ConstructorRow& row : Constructors()) {
    const auto segments = ModuleSegments(row.module);
    for (const std::string& s : segments) binder.BeginModule(s);
    binder.Function(row.name, row.construct);
    // Closes as many levels as this row opened, two for "a.b", so the next row starts from the
    // root again.
    for (std::size_t i = 0; i < segments.size(); ++i) binder.EndModule();
  }
  binder.EndModule();
}

void DelegateFactory::ThrowNotRegistered(const std::string& displayName) {
  throw ScriptError("Delegate " + displayName + " not register", "");
}

const std::shared_ptr<void>& DelegateFactory::DoNothingHolder() {
  // The holder is one shared object, so entries bound to it with the same method compare equal.
  static const std::shared_ptr<void> holder = std::make_shared<int>(0);
  return holder;
}

std::string DelegateFactory::JoinName(const char* module, const char* name) {
  const std::string m(module);
  return m.empty() ? std::string(name) : m + "." + name;
}

void ThrowResultKind(LuaCall& call, int idx, bool present, const char* expected) {
  // Read before End, after which idx need not refer to the result any more.
  const std::string found = present ? LuaTypeName(call.L(), idx) : "nil";
  call.End();
  throw ScriptError(std::string(expected) + " expected, got " + found, "");
}

namespace {

// `+` and `-` where the left operand is no callback: hand over to the callback on the right.
int ForwardToDelegate(lua_State* L, const char* event) {
  // nil + callback answers the callback itself, which settop leaves on top; nil - callback goes on
  // to the callback's own __sub.
  if (lua_isnil(L, 1) && std::string(event) == "__add") {
    lua_settop(L, 2);
    return 1;
  }
  if (!lua_getmetatable(L, 2)) ArgError(L, 2, "Delegate");
  // The mark tells a callback's metatable from that of any other value.
  lua_getfield(L, -1, kDelegateMark);
  if (!lua_toboolean(L, -1)) ArgError(L, 2, "Delegate");
  lua_getfield(L, -2, event);
  // The operands keep their order, so the handler sees the plain function as its left side.
  lua_pushvalue(L, 1);
  lua_pushvalue(L, 2);
  lua_call(L, 2, 1);
  return 1;
}

int FunctionAdd(lua_State* L) { return ForwardToDelegate(L, "__add"); }
int FunctionSub(lua_State* L) { return ForwardToDelegate(L, "__sub"); }

}  // namespace

void InstallFunctionOperators(lua_State* L) {
  StackCheck check(L, 0);
  // This function only carries the metatable to its type and is popped at the end.
  lua_pushcfunction(L, &FunctionAdd);
  lua_newtable(L);
  lua_pushcfunction(L, &FunctionAdd);
  lua_setfield(L, -2, "__add");
  lua_pushcfunction(L, &FunctionSub);
  lua_setfield(L, -2, "__sub");
  lua_setmetatable(L, -2);  // every function shares the one metatable of its type
  lua_pop(L, 1);
  check.Return();
}

}  // namespace script
