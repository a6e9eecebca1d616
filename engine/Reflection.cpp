#include "engine/Reflection.h"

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
  std::type_index id = typeid(c);
  for (const auto& t : R().types)
    if (t.id == id) return &t;
  return nullptr;
}

}  // namespace engine
