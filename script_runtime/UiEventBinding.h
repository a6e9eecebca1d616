#pragma once
// Script surface of UI events (AddListener, RemoveListener, RemoveAllListeners, Invoke,
// listenerCount) and of objects that live inside an engine object (a control's event): they
// reach scripts tied to their holder, so they read as destroyed once the holder is.
// Main thread only.

#include <string>

#include "engine/Object.h"
#include "engine/ui/NodeRef.h"
#include "engine/ui/UiEvent.h"
#include "script_runtime/Bindings.h"

namespace script {

// A part of an engine object, pushed with the holder's lifetime.
template <class T>
struct Held {
  T* ptr = nullptr;
  const engine::Object* holder = nullptr;
};

template <class T>
struct Stack<Held<T>> {
  static void Push(lua_State* L, const Held<T>& h) {
    if (!h.ptr || !h.holder || h.holder->isDestroyed()) {
      lua_pushnil(L);
      return;
    }
    ClassRegistry::Current(L).PushObject(L, h.ptr, &ClassOrThrow<T>(L), nullptr, h.holder->link(), h.ptr);
  }
  static bool Is(lua_State* L, int idx) { return Stack<T*>::Is(L, idx); }
  static Held<T> Get(lua_State* L, int idx) { return {Stack<T*>::Get(L, idx), nullptr}; }
  static Held<T> Check(lua_State* L, int idx) { return {Stack<T*>::Check(L, idx), nullptr}; }
  static const char* Name() { return "host object"; }
};

// A control's event as a script object tied to the control.
template <class C, class E, E C::*M>
Held<E> EventOf(C* c) {
  return {&(c->*M), c};
}

// A reference field read and written as the object it names.
template <class C, class T, engine::ComponentRef<T> C::*M>
T* RefGet(C* c) {
  return (c->*M).Get(*c);
}
template <class C, class T, engine::ComponentRef<T> C::*M>
void RefSet(C* c, T* v) {
  (c->*M).Set(v);
}

template <class C, class T, engine::ComponentRef<T> C::*M, class B>
void RefProperty(B& cls, const char* name) {
  cls.Property(name, &RefGet<C, T, M>, &RefSet<C, T, M>);
}

template <class... A>
struct UiEventSurface {
  using E = engine::UiEvent<A...>;
  // One listener per call; the function's registry slot is its identity for removal.
  static void AddListener(E* e, LuaFunction fn) {
    if (fn.IsNone()) return;
    const void* key = reinterpret_cast<const void*>(static_cast<std::intptr_t>(fn.Ref()));
    e->AddListener([fn](A... args) { fn.Call(args...); }, key);
  }
  static void RemoveListener(E* e, LuaFunction fn) {
    if (!fn.IsNone()) e->RemoveListeners(reinterpret_cast<const void*>(static_cast<std::intptr_t>(fn.Ref())));
  }
  static void Invoke(E* e, A... args) { e->Invoke(args...); }
  static void Declare(Binder& b, const std::string& name) {
    if (ClassRegistry::Of<E>(b.L())) return;
    b.BeginClass<E>(name)
        .Method("AddListener", &AddListener)
        .Method("RemoveListener", &RemoveListener)
        .Method("RemoveAllListeners", &E::RemoveAllListeners)
        .Method("Invoke", &Invoke)
        .Getter("listenerCount", &E::listenerCount);
  }
};

}  // namespace script
