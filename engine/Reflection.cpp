#include "engine/Reflection.h"

#include <array>
#include <cstdint>
#include <deque>

#include "engine/AudioSource.h"

namespace engine {

void DeclareControlFields();  // engine/ui/ControlFields.cpp
void DeclareUiCoreFields();   // engine/ui/UiCoreFields.cpp
void DeclareMeshFields();     // engine/MeshFilter.cpp
void DeclarePhysicsFields();  // engine/physics/PhysicsFields.cpp
void DeclareEffectFields();   // engine/EffectFields.cpp
void DeclareScrollerFields(); // engine/scroller/ScrollerFields.cpp
namespace {

struct Registry {
  std::deque<Reflection::Type> types;  // stable addresses
  std::uint64_t changes = 0;           // bumped by every Register, for TypeOf's cache
  bool builtinsDone = false;
};

Registry& R() {
  static Registry r;
  return r;
}

// The engine's own reflected components, declared on first use (a static initialiser in a
// static library could be dropped by the linker).
void EnsureBuiltins() {
  Registry& r = R();
  if (r.builtinsDone) return;
  r.builtinsDone = true;
  AudioSource::DeclareFields();
  DeclareUiCoreFields();
  DeclareControlFields();
  DeclareMeshFields();
  DeclarePhysicsFields();
  DeclareEffectFields();
  DeclareScrollerFields();
}

}  // namespace

bool ReadNumbers(const Json& j, size_t min, size_t max, float* out) {
  if (!j.IsArray() || j.size() < min || j.size() > max) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].IsNumber()) return false;
    out[i] = float(j[i].AsNumber());
  }
  return true;
}

Json WriteNumbers(std::initializer_list<float> values) {
  Json a = Json::Array();
  for (float v : values) a.Push(Json(double(v)));
  return a;
}

const Reflection::Field* Reflection::Type::FindField(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const Reflection::Message* Reflection::Type::FindMessage(std::string_view message) const {
  for (const Message& m : messages)
    if (m.name == message) return &m;
  return nullptr;
}

Reflection::Type& Reflection::Register(std::string name, std::type_index id) {
  Registry& r = R();
  ++r.changes;
  for (auto& t : r.types)
    if (t.id == id || t.name == name) {
      t.name = std::move(name);
      t.id = id;
      return t;
    }
  r.types.push_back(Type{std::move(name), id, {}, {}, {}});
  return r.types.back();
}

const Reflection::Type* Reflection::Find(std::string_view name) {
  EnsureBuiltins();
  for (const auto& t : R().types)
    if (t.name == name) return &t;
  return nullptr;
}

const Reflection::Type* Reflection::TypeOf(const Component& c) {
  EnsureBuiltins();
  const std::type_info& info = typeid(c);
  // Comparing type ids may compare their names, and a message walks every component of its
  // node, undeclared ones included, so answers are cached by the type's identity until the
  // next Register.
  struct Hit {
    const std::type_info* info = nullptr;
    const Type* type = nullptr;  // null: not declared
    std::uint64_t changes = 0;
  };
  thread_local std::array<Hit, 32> hits;
  Registry& r = R();
  Hit& hit = hits[(reinterpret_cast<std::uintptr_t>(&info) >> 4) % hits.size()];
  if (hit.info == &info && hit.changes == r.changes) return hit.type;
  const std::type_index id = info;
  const Type* found = nullptr;
  for (const auto& t : r.types)
    if (t.id == id) {
      found = &t;
      break;
    }
  hit = Hit{&info, found, r.changes};
  return found;
}

}  // namespace engine
