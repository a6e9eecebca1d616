#pragma once
// Class<T>: declares a host class's script surface in the open module: constructors, static
// and instance functions with overloads, variables, constants, enums and metamethods.
// Re-opening a class merges entries into the same tables. Main thread only.

#include <string>
#include <type_traits>

#include "engine/Component.h"
#include "engine/Node.h"
#include "script_runtime/Binder.h"

namespace script {

// Shared, non-template parts of the class builder.
class ClassBuilderBase {
 protected:
  ClassBuilderBase(Binder& binder, ClassInfo& ci) : binder_(binder), ci_(ci) {}
  void AddForm(int tableRef, const std::string& name, Overload form, bool ctor);
  void AddRaw(int tableRef, const std::string& name, lua_CFunction fn);
  void AddClosure(int tableRef, const std::string& name, lua_CFunction fn, void* data);
  void AddAccessor(bool isStatic, const std::string& name, int (*get)(lua_State*, const Accessor&),
                   int (*set)(lua_State*, const Accessor&), const void* getter, std::size_t getterSize,
                   const void* setter, std::size_t setterSize);
  void SetMeta(const std::string& name, lua_CFunction fn);
  void PushClassTable();
  // Places the class table in the open module on first declaration.
  void Place(const std::string& name);

  Binder& binder_;
  ClassInfo& ci_;
};

template <class T, class Base = void>
class ClassBuilder : ClassBuilderBase {
 public:
  ClassBuilder(Binder& binder, const std::string& name)
      : ClassBuilderBase(binder, ClassRegistry::Current(binder.L()).Declare(typeid(T), name)) {
    if constexpr (!std::is_void_v<Base>) {
      static_assert(std::is_base_of_v<Base, T>, "Base must be a base class of T");
      ci_.base = ClassRegistry::Of<Base>(binder.L());
      if (!ci_.base) throw std::logic_error("base class is not bound before " + name);
      ci_.toBase = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
    }
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      ci_.toObject = [](void* p) -> engine::Object* { return static_cast<T*>(p); };
      ci_.fromObject = [](engine::Object* o) -> void* { return dynamic_cast<T*>(o); };
    }
    if constexpr (std::is_base_of_v<engine::Component, T> && std::is_default_constructible_v<T> &&
                  !std::is_abstract_v<T>) {
      ci_.addComponent = [](engine::Node* n) -> engine::Component* { return n->AddComponent<T>(); };
    }
    Place(name);
  }

  template <class... A>
  ClassBuilder& Ctor() {
    AddForm(ci_.classRef, "New", CtorInvoker<T, A...>::Make(), true);
    return *this;
  }
  // An instance method: a member function, or a function whose first parameter is the object.
  template <class F>
  ClassBuilder& Method(const std::string& name, F fn) {
    Overload form = MakeOverload(fn);
    if constexpr (!std::is_member_function_pointer_v<F>) form.invoke = &InvokeAsMethod<F>;
    AddForm(ci_.methodsRef, name, form, false);
    return *this;
  }
  template <class F>
  ClassBuilder& Static(const std::string& name, F fn) {
    AddForm(ci_.classRef, name, MakeOverload(fn), false);
    return *this;
  }
  // A hand-written entry point (self at index 1 when called as a method).
  ClassBuilder& Raw(const std::string& name, lua_CFunction fn) {
    AddRaw(ci_.methodsRef, name, fn);
    return *this;
  }
  ClassBuilder& RawStatic(const std::string& name, lua_CFunction fn) {
    AddRaw(ci_.classRef, name, fn);
    return *this;
  }
  // A hand-written entry point closed over `data` (a light userdata in upvalue 1).
  ClassBuilder& RawClosure(const std::string& name, lua_CFunction fn, void* data) {
    AddClosure(ci_.methodsRef, name, fn, data);
    return *this;
  }
  // A variable with hand-written accessors (either may be null); each finds `getData` or
  // `setData` at the start of its Accessor's getter or setter bytes. The getter sees
  // (self, key), the setter (self, key, value).
  ClassBuilder& RawVariable(const std::string& name, int (*get)(lua_State*, const Accessor&),
                            int (*set)(lua_State*, const Accessor&), const void* getData, const void* setData) {
    AddAccessor(false, name, get, set, &getData, sizeof getData, &setData, sizeof setData);
    return *this;
  }
  // A variable: getter (data member, const member function, or function of T*) and setter.
  template <class G, class S>
  ClassBuilder& Property(const std::string& name, G getter, S setter) {
    AddAccessor(false, name, &GetVia<T, G>, &SetVia<T, SetterValueT<S>, S>, &getter, sizeof(G), &setter,
                sizeof(S));
    return *this;
  }
  template <class G>
  ClassBuilder& Getter(const std::string& name, G getter) {
    AddAccessor(false, name, &GetVia<T, G>, nullptr, &getter, sizeof(G), nullptr, 0);
    return *this;
  }
  template <class S>
  ClassBuilder& Setter(const std::string& name, S setter) {
    AddAccessor(false, name, nullptr, &SetVia<T, SetterValueT<S>, S>, nullptr, 0, &setter, sizeof(S));
    return *this;
  }
  template <class M>
  ClassBuilder& Field(const std::string& name, M member) {
    return Property(name, member, member);
  }
  // A static variable over functions R() and void(V).
  template <class R, class V>
  ClassBuilder& StaticProperty(const std::string& name, R (*getter)(), void (*setter)(V)) {
    AddAccessor(true, name, &StaticGet<R (*)()>, setter ? &StaticSet<V> : nullptr, &getter, sizeof(getter),
                &setter, sizeof(setter));
    return *this;
  }
  template <class R>
  ClassBuilder& StaticGetter(const std::string& name, R (*getter)()) {
    AddAccessor(true, name, &StaticGet<R (*)()>, nullptr, &getter, sizeof(getter), nullptr, 0);
    return *this;
  }
  // A read-only constant on the class table.
  template <class V>
  ClassBuilder& Constant(const std::string& name, const V& v) {
    lua_State* L = binder_.L();
    lua_rawgeti(L, LUA_REGISTRYINDEX, ci_.staticRef);
    Stack<V>::Push(L, v);
    lua_setfield(L, -2, name.c_str());
    lua_pop(L, 1);
    return *this;
  }
  template <class E>
  EnumBuilder<E> BeginEnum(const std::string& name);
  // Instance metamethods (__eq, __tostring, __gc, __add, ...), replacing the defaults.
  ClassBuilder& Meta(const std::string& name, lua_CFunction fn) {
    SetMeta(name, fn);
    return *this;
  }
  Binder& End() { return binder_; }

 private:
  // A free function called as a method: its first argument must be a live T.
  template <class F>
  static int InvokeAsMethod(lua_State* L, const Overload& o) {
    CheckObject<T>(L, 1, false);
    return Invoker<F>::Invoke(L, o);
  }

 public:
  ClassInfo& info() { return ci_; }
};

template <class T, class Base>
ClassBuilder<T, Base> Binder::BeginClass(const std::string& name) {
  return ClassBuilder<T, Base>(*this, name);
}

}  // namespace script

#include "script_runtime/EnumBuilder.h"
