#pragma once
// The per-state registry of bound host classes: names, base chain, upcasts, the Lua tables of
// each class, the weak cache that keeps one proxy per live object, and the instance and class
// metamethods. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "script_runtime/ClassInfo.h"
#include "script_runtime/Proxy.h"

struct lua_State;

namespace script {

class ClassRegistry {
 public:
  explicit ClassRegistry(lua_State* L);
  ~ClassRegistry();

  ClassInfo* Find(std::type_index type) const;
  // By full name ("Engine.Node") or, when unique, plain name ("Node").
  ClassInfo* FindByName(const std::string& name) const;
  // The class of `type`, created with its tables on first use. The class table is not yet
  // placed in a module; the class builder does that.
  ClassInfo& Declare(std::type_index type, const std::string& name);

  // The class of T in the state of L, cached per type. Null when T is not bound.
  template <class T>
  static ClassInfo* Of(lua_State* L) {
    static ClassInfo* cached = nullptr;
    static std::uint64_t serial = 0;
    ClassRegistry& reg = Current(L);
    if (serial != reg.serial_) {
      cached = reg.Find(typeid(T));
      if (cached) serial = reg.serial_;
    }
    return cached;
  }
  static ClassRegistry& Current(lua_State* L);

  // Pushes the proxy for an object, reusing the live one; nil for a null or destroyed object.
  void PushObject(lua_State* L, void* ptr, const ClassInfo* cls, std::shared_ptr<void> owner,
                  std::shared_ptr<engine::ObjectLink> link, const void* identity);
  // The proxy at idx, or null when the value is no host object.
  static Proxy* ToProxy(lua_State* L, int idx);
  // The proxy's object as `to` (walking the upcasts), or null when dead or not a `to`.
  static void* Cast(const Proxy* p, const ClassInfo* to);

  // Live proxies per class full name (the debug overlay counts what scripts hold).
  std::map<std::string, int> CountLive(lua_State* L) const;
  // Proxies scripts still hold per class full name: with `destroyedOnly`, only those whose
  // engine object was destroyed (references that keep a dead object's proxy alive).
  std::map<std::string, int> CountHeld(lua_State* L, bool destroyedOnly) const;
  // The class table behind a type object argument (a class table), or null.
  static ClassInfo* TypeArg(lua_State* L, int idx);

  const std::vector<std::unique_ptr<ClassInfo>>& classes() const { return classes_; }
  // The overload set of a module-level function, by its dotted name.
  OverloadSet& ModuleSet(const std::string& key);

 private:
  std::map<std::string, int> CountProxies(lua_State* L, bool (*counts)(const Proxy&)) const;
  static int InstanceIndex(lua_State* L);
  static int InstanceNewIndex(lua_State* L);
  static int InstanceEq(lua_State* L);
  static int InstanceToString(lua_State* L);
  static int InstanceGc(lua_State* L);
  static int ClassIndex(lua_State* L);
  static int ClassNewIndex(lua_State* L);
  static int ClassToString(lua_State* L);

  lua_State* L_;
  std::uint64_t serial_;
  int cacheRef_ = 0;
  std::vector<std::unique_ptr<ClassInfo>> classes_;
  std::unordered_map<std::type_index, ClassInfo*> byType_;
  std::unordered_map<std::string, std::unique_ptr<OverloadSet>> moduleSets_;
};

}  // namespace script
