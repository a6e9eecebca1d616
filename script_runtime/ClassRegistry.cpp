/*
 * Keeps the bound classes of one Lua state and the proxies through which scripts hold host
 * objects. Declare builds a class's Lua tables, whose metamethods are the static functions at the
 * end and carry the ClassInfo as an upvalue where they need it. PushObject hands an object to Lua,
 * reusing the cached proxy for its identity; ToProxy and Cast lead back from a Lua value to a
 * typed pointer. Member lookup tries the class itself first and then its bases, so the nearest
 * declaration wins.
 */
#include "script_runtime/ClassRegistry.h"

#include <atomic>
#include <cstdio>

#include "script_runtime/LuaApi.h"
#include "script_runtime/LuaState.h"
#include "script_runtime/Runtime.h"

namespace script {
namespace {

// Numbers start at 1 and are not reused, so a registry built at the address of a destroyed one can
// still be told apart.
std::atomic<std::uint64_t> g_serial{0};

int NewRef(lua_State* L) { return luaL_ref(L, LUA_REGISTRYINDEX); }

void PushRef(lua_State* L, int ref) { lua_rawgeti(L, LUA_REGISTRYINDEX, ref); }

// Looks `key` (at index 2) up in the table of `ref`; leaves the value on top.
bool RawLookup(lua_State* L, int ref) {
  PushRef(L, ref);
  lua_pushvalue(L, 2);
  // Raw access keeps the metatable of a class table out of the lookup; otherwise searching a base
  // would start that base's own __index walk. On a miss the stack is back as it was.
  lua_rawget(L, -2);
  lua_remove(L, -2);
  if (!lua_isnil(L, -1)) return true;
  lua_pop(L, 1);
  return false;
}

// Popping first restores the layout accessors expect: self at 1, key at 2 and, for a write, the
// value at 3. The ClassInfo owns the accessor, so the pointer outlives the pop.
const Accessor* AccessorOnTop(lua_State* L) {
  const Accessor* a = static_cast<const Accessor*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return a;
}

}  // namespace

ClassRegistry::ClassRegistry(lua_State* L) : L_(L), serial_(++g_serial) {
  lua_newtable(L);
  lua_newtable(L);
  // Weak values: the cache does not keep a proxy alive, and once one is collected the next push
  // builds another.
  lua_pushliteral(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  cacheRef_ = NewRef(L);
}

ClassRegistry::~ClassRegistry() = default;

ClassRegistry& ClassRegistry::Current(lua_State* L) { return LuaState::From(L).classes(); }

ClassInfo* ClassRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// A full name wins at once; a short name counts only when unique. With "Engine.Node" and "UI.Node"
// bound, "Node" finds neither and gives null.
ClassInfo* ClassRegistry::FindByName(const std::string& name) const {
  ClassInfo* plain = nullptr;
  int plainCount = 0;
  for (const auto& c : classes_) {
    if (c->fullName == name) return c.get();
    if (c->name == name) {
      plain = c.get();
      ++plainCount;
    }
  }
  return plainCount == 1 ? plain : nullptr;
}

// A type already declared returns its existing record and `name` is ignored, which is what lets a
// class be reopened. The record is heap-allocated, so the ClassInfo pointers stored in closures
// stay valid as `classes_` grows.
ClassInfo& ClassRegistry::Declare(std::type_index type, const std::string& name) {
  if (ClassInfo* existing = Find(type)) return *existing;
  lua_State* L = L_;
  auto info = std::make_unique<ClassInfo>();
  ClassInfo* ci = info.get();
  ci->name = name;
  ci->fullName = name;
  ci->type = type;

  lua_newtable(L);
  ci->methodsRef = NewRef(L);
  lua_newtable(L);
  ci->gettersRef = NewRef(L);
  lua_newtable(L);
  ci->settersRef = NewRef(L);
  lua_newtable(L);
  ci->staticRef = NewRef(L);

  // Instance metatable: lookup walks methods, getters, then the base chain. Method lookup, the
  // hot path of every call, stays in the VM; the rest is the C fallback.
  lua_newtable(L);
  // The chunk runs once, in the lua_call below, with the methods table, the getter functions and
  // InstanceIndex as arguments; the function it returns becomes __index. It captures the tables
  // themselves, so members added later are seen without rebuilding it.
  luaL_loadstring(L,
                  "local methods, getters, fallback = ...\n"
                  "return function(o, k)\n"
                  "  local m = methods[k] if m ~= nil then return m end\n"
                  "  local g = getters[k] if g ~= nil then return g(o) end\n"
                  "  return fallback(o, k)\n"
                  "end");
  PushRef(L, ci->methodsRef);
  lua_newtable(L);
  // NewRef pops the copy; the original stays as the chunk's second argument.
  lua_pushvalue(L, -1);
  ci->getterFnsRef = NewRef(L);
  PushRef(L, ci->methodsRef);
  lua_pushlightuserdata(L, ci);
  lua_pushcclosure(L, &InstanceIndex, 2);
  lua_call(L, 3, 1);
  lua_setfield(L, -2, "__index");
  PushRef(L, ci->settersRef);
  lua_pushlightuserdata(L, ci);
  lua_pushcclosure(L, &InstanceNewIndex, 2);
  lua_setfield(L, -2, "__newindex");
  lua_pushcfunction(L, &InstanceEq);
  lua_setfield(L, -2, "__eq");
  lua_pushcfunction(L, &InstanceToString);
  lua_setfield(L, -2, "__tostring");
  lua_pushcfunction(L, &InstanceGc);
  lua_setfield(L, -2, "__gc");
  lua_pushstring(L, name.c_str());
  lua_setfield(L, -2, "__name");
  ci->metatableRef = NewRef(L);

  // Class table: statics and constants through its metatable, so constants stay read-only.
  lua_newtable(L);
  lua_newtable(L);
  lua_pushlightuserdata(L, ci);
  lua_pushcclosure(L, &ClassIndex, 1);
  lua_setfield(L, -2, "__index");
  lua_pushlightuserdata(L, ci);
  lua_pushcclosure(L, &ClassNewIndex, 1);
  lua_setfield(L, -2, "__newindex");
  lua_pushlightuserdata(L, ci);
  lua_pushcclosure(L, &ClassToString, 1);
  lua_setfield(L, -2, "__tostring");
  // Lets TypeArg recognise a class table passed as an argument and recover its ClassInfo.
  lua_pushlightuserdata(L, ci);
  lua_setfield(L, -2, "__class");
  lua_setmetatable(L, -2);
  ci->classRef = NewRef(L);

  byType_[type] = ci;
  classes_.push_back(std::move(info));
  return *ci;
}

OverloadSet& ClassRegistry::ModuleSet(const std::string& key) {
  auto& slot = moduleSets_[key];
  if (!slot) slot = std::make_unique<OverloadSet>();
  return *slot;
}

// `identity` is the cache key and may differ from `ptr`, since one object can have different
// addresses as different base types. A null object, an unknown class or a destroyed object is
// pushed as nil.
void ClassRegistry::PushObject(lua_State* L, void* ptr, const ClassInfo* cls, std::shared_ptr<void> owner,
                               std::shared_ptr<engine::ObjectLink> link, const void* identity) {
  if (!ptr || !cls || (link && !link->alive)) {
    lua_pushnil(L);
    return;
  }
  PushRef(L, cacheRef_);
  lua_pushlightuserdata(L, const_cast<void*>(identity));
  lua_rawget(L, -2);
  if (Proxy* p = ToProxy(L, -1); p && p->alive()) {
    if (p->cls->IsA(cls)) {
      // First seen by pointer, now handed over: the proxy co-owns it from here on.
      if (!p->owner) p->owner = std::move(owner);
      lua_remove(L, -2);
      return;
    }
    if (cls->IsA(p->cls)) {  // now known as a more derived kind: the same proxy learns it
      // The pointer must change together with the class, because Cast takes it to be the address
      // of a `cls` object. Scripts already holding this proxy gain the derived members through the
      // new metatable.
      p->ptr = ptr;
      p->cls = cls;
      if (!p->owner) p->owner = std::move(owner);
      PushRef(L, cls->metatableRef);
      lua_setmetatable(L, -2);
      lua_remove(L, -2);
      return;
    }
  }
  // Reached when the cache has no entry, a dead one, or a live one of an unrelated class. The new
  // proxy takes over the slot.
  lua_pop(L, 1);
  void* mem = lua_newuserdata(L, sizeof(Proxy));
  // Constructed before the metatable is attached, so that __gc cannot run on raw memory.
  Proxy* p = new (mem) Proxy();
  p->ptr = ptr;
  p->cls = cls;
  p->owner = std::move(owner);
  p->link = std::move(link);
  PushRef(L, cls->metatableRef);
  lua_setmetatable(L, -2);
  lua_pushlightuserdata(L, const_cast<void*>(identity));
  lua_pushvalue(L, -2);
  lua_rawset(L, -4);
  lua_remove(L, -2);
}

Proxy* ClassRegistry::ToProxy(lua_State* L, int idx) {
  // The size is checked before the magic number is read, so a smaller userdata from another
  // library is not read past its end.
  if (lua_type(L, idx) != LUA_TUSERDATA || lua_objlen(L, idx) != sizeof(Proxy)) return nullptr;
  Proxy* p = static_cast<Proxy*>(lua_touserdata(L, idx));
  return p->magic == Proxy::kMagic ? p : nullptr;
}

// The pointer is adjusted at each step, as a base may not start where the derived object does:
// with the base 16 bytes in, 0x1000 becomes 0x1010. Null means the object is gone or `to` is not
// among its classes.
void* ClassRegistry::Cast(const Proxy* p, const ClassInfo* to) {
  void* ptr = p->get();
  if (!ptr) return nullptr;
  for (const ClassInfo* c = p->cls; c; c = c->base) {
    if (c == to) return ptr;
    if (!c->toBase) return nullptr;
    ptr = c->toBase(ptr);
  }
  return nullptr;
}

std::map<std::string, int> ClassRegistry::CountProxies(lua_State* L, bool (*counts)(const Proxy&)) const {
  std::map<std::string, int> out;
  PushRef(L, cacheRef_);
  lua_pushnil(L);
  // lua_next needs the previous key on top, so only the value is popped in each round.
  while (lua_next(L, -2) != 0) {
    if (Proxy* p = ToProxy(L, -1); p && counts(*p)) ++out[p->cls->fullName];
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return out;
}

std::map<std::string, int> ClassRegistry::CountHeld(lua_State* L, bool destroyedOnly) const {
  if (!destroyedOnly) return CountProxies(L, [](const Proxy&) { return true; });
  return CountProxies(L, [](const Proxy& p) { return !p.alive(); });
}

std::map<std::string, int> ClassRegistry::CountLive(lua_State* L) const {
  return CountProxies(L, [](const Proxy& p) { return p.alive(); });
}

ClassInfo* ClassRegistry::TypeArg(lua_State* L, int idx) {
  if (!lua_istable(L, idx) || !lua_getmetatable(L, idx)) return nullptr;
  lua_getfield(L, -1, "__class");
  ClassInfo* ci = static_cast<ClassInfo*>(lua_touserdata(L, -1));
  lua_pop(L, 2);
  return ci;
}

// Reached only after the VM-side __index missed this class's own methods and getters.
int ClassRegistry::InstanceIndex(lua_State* L) {
  StackCheck check(L, 1);
  const ClassInfo* ci = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
  for (const ClassInfo* c = ci->base; c; c = c->base) {
    if (RawLookup(L, c->methodsRef)) {
      // Keep the base's method in this class's table: later calls find it in the VM path. A
      // later declaration on this class under the same name overwrites it.
      lua_pushvalue(L, 2);
      lua_pushvalue(L, -2);
      lua_rawset(L, lua_upvalueindex(1));
      return check.Return();
    }
    if (RawLookup(L, c->gettersRef)) {
      // Unlike a method, an inherited getter is not copied down, so it takes this C path on each
      // read.
      const Accessor* a = AccessorOnTop(L);
      return check.Leave(a->get(L, *a));
    }
  }
  lua_pushnil(L);
  return check.Return();
}

// All setters along the chain are tried before any getter is considered, so a class that
// redeclares only the getter still writes through its base's setter. The getters are then searched
// just to choose between the two error messages.
int ClassRegistry::InstanceNewIndex(lua_State* L) {
  StackCheck check(L, 0);
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  if (!lua_isnil(L, -1)) {
    const Accessor* a = AccessorOnTop(L);
    return check.Leave(a->set(L, *a));
  }
  lua_pop(L, 1);
  const ClassInfo* ci = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
  for (const ClassInfo* c = ci->base; c; c = c->base) {
    if (RawLookup(L, c->settersRef)) {
      const Accessor* a = AccessorOnTop(L);
      return check.Leave(a->set(L, *a));
    }
  }
  const char* key = lua_tostring(L, 2);
  for (const ClassInfo* c = ci; c; c = c->base) {
    if (RawLookup(L, c->gettersRef)) return luaL_error(L, "property '%s' of '%s' is read-only", key, ci->name.c_str());
  }
  return luaL_error(L, "field or property '%s' does not exist on '%s'", key ? key : "?", ci->name.c_str());
}

int ClassRegistry::InstanceEq(lua_State* L) {
  StackCheck check(L, 1);
  const Proxy* a = ToProxy(L, 1);
  const Proxy* b = ToProxy(L, 2);
  bool same = false;
  // Proxies sharing a link stay equal even after the object is destroyed. Without one, equal
  // addresses count only while both are alive, as a freed address may be used again.
  if (a && b) same = (a->link && a->link == b->link) || (a->ptr == b->ptr && a->alive() && b->alive());
  lua_pushboolean(L, same);
  return check.Return();
}

int ClassRegistry::InstanceToString(lua_State* L) {
  StackCheck check(L, 1);
  const Proxy* p = ToProxy(L, 1);
  if (!p || !p->alive()) {
    lua_pushliteral(L, "null");
    return check.Return();
  }
  if (p->cls->toObject) {
    const engine::Object* o = p->cls->toObject(p->ptr);
    lua_pushfstring(L, "%s (%s)", o->name().c_str(), p->cls->fullName.c_str());
  } else {
    lua_pushfstring(L, "%s: %p", p->cls->fullName.c_str(), p->ptr);
  }
  return check.Return();
}

int ClassRegistry::InstanceGc(lua_State* L) {
  StackCheck check(L, 0);
  // Lua frees only the memory block, so the destructor has to run here to release the proxy's
  // share in `owner`, which may be the last one.
  if (Proxy* p = ToProxy(L, 1)) p->~Proxy();
  return check.Return();
}

// Lua gets here only after a raw miss in the class's own table, so the walk starts with its
// statics and looks into class tables from the first base on. An unknown name reads as nil,
// whereas writing an unknown instance field is an error.
int ClassRegistry::ClassIndex(lua_State* L) {
  StackCheck check(L, 1);
  const ClassInfo* ci = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  for (const ClassInfo* c = ci; c; c = c->base) {
    if (RawLookup(L, c->staticRef)) {
      if (!lua_islightuserdata(L, -1)) return check.Return();  // a constant
      const Accessor* a = AccessorOnTop(L);
      if (!a->get) return luaL_error(L, "property '%s' of '%s' is write-only", lua_tostring(L, 2), ci->name.c_str());
      return check.Leave(a->get(L, *a));
    }
    if (c != ci) {  // statics of a base class are reached from the derived class table
      if (RawLookup(L, c->classRef)) return check.Return();
    }
  }
  lua_pushnil(L);
  return check.Return();
}

int ClassRegistry::ClassNewIndex(lua_State* L) {
  StackCheck check(L, 0);
  const ClassInfo* ci = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  for (const ClassInfo* c = ci; c; c = c->base) {
    if (RawLookup(L, c->staticRef)) {
      // A constant is not a light userdata, so it yields no accessor and ends in the read-only
      // error, also when it belongs to a base class.
      const Accessor* a = lua_islightuserdata(L, -1) ? AccessorOnTop(L) : nullptr;
      if (!a || !a->set) return luaL_error(L, "property '%s' of '%s' is read-only", lua_tostring(L, 2), ci->name.c_str());
      return check.Leave(a->set(L, *a));
    }
  }
  // Names that are no declared static become plain entries of the class table; this is also how
  // module functions reach a class table opened as a module. A raw write avoids calling this
  // function again.
  lua_rawset(L, 1);
  check.Leave(-2);  // the key and the value went into the table
  return 0;
}

int ClassRegistry::ClassToString(lua_State* L) {
  StackCheck check(L, 1);
  const ClassInfo* ci = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  lua_pushstring(L, ci->fullName.c_str());
  return check.Return();
}

}  // namespace script
