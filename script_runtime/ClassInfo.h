#pragma once
// What the runtime knows of one bound host class: its names, base, casts and Lua tables.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

struct lua_State;

namespace engine {
class Object;
class Node;
class Component;
}  // namespace engine

namespace script {

// One callable form of a method or constructor. `fn` holds the bound C++ callable.
struct Overload {
  int arity = 0;     // script arguments, self included for instance methods
  int required = 0;  // arity less trailing optional parameters
  bool (*match)(lua_State* L) = nullptr;
  int (*invoke)(lua_State* L, const Overload& self) = nullptr;
  alignas(16) unsigned char fn[32] = {};
};

// Every form registered under one name; a closure over it is the Lua entry point.
struct OverloadSet {
  std::string owner;  // script name of the class, for the error text
  std::string name;
  bool ctor = false;
  std::vector<Overload> forms;
};

// A variable: getter and/or setter over the object at index 1 (value at index 3 for set).
struct Accessor {
  std::string name;
  int (*get)(lua_State* L, const Accessor& a) = nullptr;
  int (*set)(lua_State* L, const Accessor& a) = nullptr;
  alignas(16) unsigned char getter[32] = {};
  alignas(16) unsigned char setter[32] = {};
};

struct ClassInfo {
  std::string name;      // as registered in its module ("Node")
  std::string fullName;  // with its module path ("Engine.Node")
  std::type_index type = typeid(void);
  ClassInfo* base = nullptr;
  void* (*toBase)(void*) = nullptr;                  // T* to Base*
  void* (*fromObject)(engine::Object*) = nullptr;    // dynamic cast, engine objects only
  engine::Object* (*toObject)(void*) = nullptr;      // upcast, engine objects only
  std::function<engine::Component*(engine::Node*)> addComponent;  // component kinds with a default constructor

  // Registry references of the Lua tables.
  int metatableRef = 0;  // instance metatable
  int methodsRef = 0;    // name -> function
  int gettersRef = 0;    // name -> light userdata Accessor*
  int getterFnsRef = 0;  // name -> C closure over the Accessor (the VM-side lookup)
  int settersRef = 0;
  int classRef = 0;      // the class table in its module
  int staticRef = 0;     // name -> Accessor* of static variables and constants

  std::unordered_map<std::string, std::unique_ptr<OverloadSet>> sets;
  std::unordered_map<std::string, std::unique_ptr<Accessor>> accessors;
  std::unordered_map<std::string, std::unique_ptr<Accessor>> statics;

  bool IsA(const ClassInfo* other) const {
    for (const ClassInfo* c = this; c; c = c->base)
      if (c == other) return true;
    return false;
  }
  bool isEngineObject() const { return toObject != nullptr; }
};

}  // namespace script
