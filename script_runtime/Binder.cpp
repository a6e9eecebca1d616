/*
 * Turns C++ declarations into entries of Lua tables, in the open module or in the tables of a
 * class. Open modules form a stack of registry references, and new names land in the innermost
 * one. Overloaded functions share one dispatcher whose upvalue is a bare pointer to an
 * OverloadSet, and accessors are reached by bare pointer too, so both must keep their address
 * while Lua can call them. The Push helpers and BeginEnumTable leave a value on the Lua stack; the
 * other methods balance it.
 */
#include "script_runtime/Binder.h"

#include <stdexcept>

namespace script {

// Forms are tried in declaration order and the first match wins, so a broad form hides a narrower
// one declared later. For an instance method the count includes self: arity 3 with required 2
// accepts self plus one or two arguments.
int DispatchOverloads(lua_State* L) {
  const auto* set = static_cast<const OverloadSet*>(lua_touserdata(L, lua_upvalueindex(1)));
  const auto& forms = set->forms;
  // A single form reads its arguments with Lua's usual argument errors.
  if (forms.size() == 1) return forms[0].invoke(L, forms[0]);
  const int n = lua_gettop(L);
  for (const Overload& o : forms) {
    if (n >= o.required && n <= o.arity && o.match(L)) return o.invoke(L, o);
  }
  if (set->ctor) return luaL_error(L, "invalid arguments to ctor method: %s.New", set->owner.c_str());
  return luaL_error(L, "invalid arguments to method: %s.%s", set->owner.c_str(), set->name.c_str());
}

void PushDispatcher(lua_State* L, OverloadSet* set) {
  lua_pushlightuserdata(L, set);
  lua_pushcclosure(L, &DispatchOverloads, 1);
}

Binder::Binder(LuaState& state) : state_(state) {}

Binder::~Binder() {
  for (const Module& m : modules_) luaL_unref(L(), LUA_REGISTRYINDEX, m.ref);
}

Binder& Binder::BeginModule(const std::string& name) {
  lua_State* L = this->L();
  if (name.empty()) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    modules_.push_back({luaL_ref(L, LUA_REGISTRYINDEX), ""});
    return *this;
  }
  PushModule();
  lua_getfield(L, -1, name.c_str());
  // Anything but a table under this name is replaced. setfield consumes a copy, so both branches
  // reach luaL_ref with the table on top.
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, name.c_str());
  }
  // "UI" opened inside "Engine" gets the path "Engine.UI"; inside the global table, whose path is
  // empty, it is just "UI".
  const std::string parent = ModulePath();
  modules_.push_back({luaL_ref(L, LUA_REGISTRYINDEX), parent.empty() ? name : parent + "." + name});
  lua_pop(L, 1);
  return *this;
}

Binder& Binder::EndModule() {
  if (modules_.empty()) throw std::logic_error("EndModule without an open module");
  luaL_unref(L(), LUA_REGISTRYINDEX, modules_.back().ref);
  modules_.pop_back();
  return *this;
}

void Binder::Finish() {
  if (!modules_.empty())
    throw std::logic_error("module '" + modules_.back().path + "' was opened and never closed");
}

void Binder::PushModule() {
  if (modules_.empty()) lua_pushvalue(L(), LUA_GLOBALSINDEX);
  else lua_rawgeti(L(), LUA_REGISTRYINDEX, modules_.back().ref);
}

std::string Binder::ModulePath() const { return modules_.empty() ? "" : modules_.back().path; }

Binder& Binder::Function(const std::string& name, lua_CFunction fn) {
  PushModule();
  lua_pushcfunction(L(), fn);
  lua_setfield(L(), -2, name.c_str());
  lua_pop(L(), 1);
  return *this;
}

// Declaring a name again in the same module adds a form to its existing set instead of replacing
// the function.
void Binder::AddModuleForm(const std::string& name, Overload form) {
  const std::string path = ModulePath();
  OverloadSet& set = state_.classes().ModuleSet(path + "." + name);
  set.owner = path.empty() ? "_G" : path;
  set.name = name;
  set.forms.push_back(form);
  PushModule();
  PushDispatcher(L(), &set);
  lua_setfield(L(), -2, name.c_str());
  lua_pop(L(), 1);
}

// The proxy stays empty because Lua calls __newindex only for absent keys; if it held the values
// itself, overwriting one would succeed. The values table is left on top for the caller to fill.
void BeginEnumTable(lua_State* L, const std::string& name) {
  // [holder] -> [holder, values]; the holder gets a proxy whose writes fail.
  lua_newtable(L);  // proxy
  lua_newtable(L);  // metatable
  lua_newtable(L);  // values
  lua_pushvalue(L, -1);
  lua_setfield(L, -3, "__index");
  lua_pushstring(L, name.c_str());
  lua_pushcclosure(
      L,
      [](lua_State* S) -> int {
        return luaL_error(S, "enum '%s' is read-only", lua_tostring(S, lua_upvalueindex(1)));
      },
      1);
  lua_setfield(L, -3, "__newindex");
  lua_insert(L, -3);           // [holder, values, proxy, meta]
  lua_setmetatable(L, -2);     // [holder, values, proxy]
  lua_pushstring(L, name.c_str());
  lua_insert(L, -2);           // [holder, values, name, proxy]
  // Raw, so that a class table can be the holder without its __newindex running.
  lua_rawset(L, -4);           // holder[name] = proxy
}

void ClassBuilderBase::PushClassTable() { lua_rawgeti(binder_.L(), LUA_REGISTRYINDEX, ci_.classRef); }

// If the name already holds this class table, nothing changes. Otherwise the table replaces what
// was there and the full name is rebuilt: "Node" in module "Engine" becomes "Engine.Node".
void ClassBuilderBase::Place(const std::string& name) {
  lua_State* L = binder_.L();
  binder_.PushModule();
  lua_getfield(L, -1, name.c_str());
  PushClassTable();
  const bool placed = lua_rawequal(L, -1, -2);
  if (!placed) {
    const std::string path = binder_.ModulePath();
    ci_.fullName = path.empty() ? name : path + "." + name;
    lua_setfield(L, -3, name.c_str());
    lua_pop(L, 2);
    return;
  }
  lua_pop(L, 3);
}

void ClassBuilderBase::AddForm(int tableRef, const std::string& name, Overload form, bool ctor) {
  lua_State* L = binder_.L();
  // A static and an instance function may share a name, so they need separate sets: "New" on the
  // class table is kept as "static.New".
  const std::string key = (tableRef == ci_.classRef ? "static." : "") + name;
  auto& slot = ci_.sets[key];
  if (!slot) slot = std::make_unique<OverloadSet>();
  slot->owner = ci_.fullName;
  slot->name = name;
  slot->ctor = ctor;
  slot->forms.push_back(form);
  lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
  lua_pushstring(L, name.c_str());
  PushDispatcher(L, slot.get());
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

void ClassBuilderBase::AddRaw(int tableRef, const std::string& name, lua_CFunction fn) {
  lua_State* L = binder_.L();
  lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
  lua_pushstring(L, name.c_str());
  lua_pushcfunction(L, fn);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

void ClassBuilderBase::AddClosure(int tableRef, const std::string& name, lua_CFunction fn, void* data) {
  lua_State* L = binder_.L();
  lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
  lua_pushstring(L, name.c_str());
  lua_pushlightuserdata(L, data);
  lua_pushcclosure(L, fn, 1);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

namespace {
// A getter as a function of the object, for the instance __index of the class.
int CallGetter(lua_State* L) {
  const auto* a = static_cast<const Accessor*>(lua_touserdata(L, lua_upvalueindex(1)));
  return a->get(L, *a);
}
}  // namespace

// The callables are copied as bytes, so they must be trivially copyable and fit the accessor's
// 32-byte buffers.
void ClassBuilderBase::AddAccessor(bool isStatic, const std::string& name, int (*get)(lua_State*, const Accessor&),
                                   int (*set)(lua_State*, const Accessor&), const void* getter,
                                   std::size_t getterSize, const void* setter, std::size_t setterSize) {
  lua_State* L = binder_.L();
  auto& slot = (isStatic ? ci_.statics : ci_.accessors)[name];
  if (!slot) slot = std::make_unique<Accessor>();
  slot->name = name;
  // A getter-only or setter-only re-declaration keeps the other half.
  if (get) {
    slot->get = get;
    std::memcpy(slot->getter, getter, getterSize);
  }
  if (set) {
    slot->set = set;
    std::memcpy(slot->setter, setter, setterSize);
  }
  auto place = [&](int ref) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushstring(L, name.c_str());
    lua_pushlightuserdata(L, slot.get());
    lua_rawset(L, -3);
    lua_pop(L, 1);
  };
  if (isStatic) {
    place(ci_.staticRef);
    return;
  }
  // C++ lookups need the bare accessor, while the class's Lua-side __index needs something it can
  // call with the object, so a getter goes into two tables.
  if (slot->get) {
    place(ci_.gettersRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ci_.getterFnsRef);
    lua_pushstring(L, name.c_str());
    lua_pushlightuserdata(L, slot.get());
    lua_pushcclosure(L, &CallGetter, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
  }
  if (slot->set) place(ci_.settersRef);
}

// A custom __gc replaces InstanceGc, and with it the call that destroys the Proxy.
void ClassBuilderBase::SetMeta(const std::string& name, lua_CFunction fn) {
  lua_State* L = binder_.L();
  lua_rawgeti(L, LUA_REGISTRYINDEX, ci_.metatableRef);
  lua_pushcfunction(L, fn);
  lua_setfield(L, -2, name.c_str());
  lua_pop(L, 1);
}

}  // namespace script
