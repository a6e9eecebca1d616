#pragma once
// Marshalling of host objects: T* and shared_ptr<T> for every bound class. Engine objects are
// held weakly and read as nil once destroyed; objects handed over in a shared_ptr are co-owned
// by their proxy.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/Object.h"
#include "script_runtime/ClassRegistry.h"
#include "script_runtime/Stack.h"

namespace script {

// The bound class of T; throws when T was never bound (a host programming error).
template <class T>
ClassInfo& ClassOrThrow(lua_State* L) {
  ClassInfo* ci = ClassRegistry::Of<T>(L);
  if (!ci) throw std::logic_error(std::string("host type is not bound: ") + typeid(T).name());
  return *ci;
}

template <class T>
void PushObject(lua_State* L, T* obj, std::shared_ptr<void> owner = nullptr) {
  if (!obj) {
    lua_pushnil(L);
    return;
  }
  ClassInfo* cls = &ClassOrThrow<T>(L);
  ClassRegistry& reg = ClassRegistry::Current(L);
  if constexpr (std::is_base_of_v<engine::Object, T>) {
    engine::Object* o = obj;
    void* ptr = obj;
    ClassInfo* dyn = reg.Find(typeid(*o));
    if (dyn && dyn != cls && dyn->fromObject && dyn->IsA(cls)) {
      ptr = dyn->fromObject(o);
      cls = dyn;
    }
    reg.PushObject(L, ptr, cls, std::move(owner), o->link(), o);
  } else if constexpr (std::is_polymorphic_v<T>) {
    // A host object handed over through its base (a request's download handler) reaches
    // scripts as its own bound class; the most derived object's address is the pointer to it.
    void* ptr = obj;
    ClassInfo* dyn = reg.Find(typeid(*obj));
    if (dyn && dyn != cls && dyn->IsA(cls)) {
      ptr = dynamic_cast<void*>(obj);
      cls = dyn;
    }
    reg.PushObject(L, ptr, cls, std::move(owner), nullptr, dynamic_cast<const void*>(obj));
  } else {
    reg.PushObject(L, static_cast<void*>(obj), cls, std::move(owner), nullptr, obj);
  }
}

// The object at idx as T, or null (nil, another kind, or destroyed). Never raises.
template <class T>
T* ToObject(lua_State* L, int idx) {
  const Proxy* p = ClassRegistry::ToProxy(L, idx);
  if (!p) return nullptr;
  if (p->cls->type == typeid(T)) return static_cast<T*>(p->get());  // the common exact match
  ClassInfo* cls = ClassRegistry::Of<T>(L);
  return cls ? static_cast<T*>(ClassRegistry::Cast(p, cls)) : nullptr;
}

// Argument idx as T: nil gives null; a destroyed object or another kind raises.
template <class T>
T* CheckObject(lua_State* L, int idx, bool allowNil) {
  const Proxy* p = ClassRegistry::ToProxy(L, idx);
  if (p && p->cls->type == typeid(T) && p->alive()) return static_cast<T*>(p->ptr);  // the common exact match
  if (allowNil && lua_isnoneornil(L, idx)) return nullptr;
  ClassInfo* cls = ClassRegistry::Of<T>(L);
  const char* want = cls ? cls->name.c_str() : "host object";
  if (!p) ArgError(L, idx, want);
  if (!p->alive()) luaL_error(L, "bad argument #%d (%s has been destroyed)", idx, p->cls->name.c_str());
  void* ptr = cls ? ClassRegistry::Cast(p, cls) : nullptr;
  if (!ptr) ArgError(L, idx, want);
  return static_cast<T*>(ptr);
}

template <class T>
struct Stack<T*, std::enable_if_t<std::is_class_v<T>>> {
  using U = std::remove_const_t<T>;
  static void Push(lua_State* L, T* v) { PushObject<U>(L, const_cast<U*>(v)); }
  static bool Is(lua_State* L, int idx) { return lua_isnoneornil(L, idx) || ToObject<U>(L, idx) != nullptr; }
  static T* Get(lua_State* L, int idx) { return ToObject<U>(L, idx); }
  static T* Check(lua_State* L, int idx) { return CheckObject<U>(L, idx, true); }
  static const char* Name() { return "host object"; }
};

template <class T>
struct Stack<std::shared_ptr<T>> {
  static void Push(lua_State* L, const std::shared_ptr<T>& v) { PushObject<T>(L, v.get(), v); }
  static bool Is(lua_State* L, int idx) { return lua_isnoneornil(L, idx) || ToObject<T>(L, idx) != nullptr; }
  // Co-owns the object when its proxy does; otherwise answers a non-owning view.
  static std::shared_ptr<T> Get(lua_State* L, int idx) {
    T* obj = ToObject<T>(L, idx);
    if (!obj) return nullptr;
    const Proxy* p = ClassRegistry::ToProxy(L, idx);
    return std::shared_ptr<T>(p->owner, obj);
  }
  static std::shared_ptr<T> Check(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return nullptr;
    CheckObject<T>(L, idx, false);
    return Get(L, idx);
  }
  static const char* Name() { return "host object"; }
};

// A type object argument (a class table, as in node:AddComponent(Engine.Behaviour)).
template <>
struct Stack<const ClassInfo*> {
  static void Push(lua_State* L, const ClassInfo* v) {
    if (v) lua_rawgeti(L, LUA_REGISTRYINDEX, v->classRef);
    else lua_pushnil(L);
  }
  static bool Is(lua_State* L, int idx) { return ClassRegistry::TypeArg(L, idx) != nullptr; }
  static const ClassInfo* Get(lua_State* L, int idx) { return ClassRegistry::TypeArg(L, idx); }
  static const ClassInfo* Check(lua_State* L, int idx) { return CheckArg<const ClassInfo*>(L, idx); }
  static const char* Name() { return "type"; }
};

}  // namespace script
