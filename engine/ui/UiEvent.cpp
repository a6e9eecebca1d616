/*
 * Runs the calls a template stores on a UI event and converts them to and from JSON. Decoding
 * checks only the JSON shape; names of nodes, component types and methods are resolved by
 * reflection at each run, so a wrong name shows up as a warning then.
 */
#include "engine/ui/UiEvent.h"

#include <any>
#include <cmath>
#include <typeindex>

#include "engine/Log.h"

namespace engine {
namespace {

// The constant as the receiver reads it: a whole number as int, another as float, a string,
// a boolean; none for null.
std::any ArgOf(const Json& j) {
  if (j.IsBool()) return j.AsBool();
  // The bound keeps the cast to int in range: 2147483647 becomes an int, while 3000000000 and
  // -2147483648 fall through to float.
  if (j.IsInteger() && std::fabs(j.AsNumber()) < 2147483648.0) return static_cast<int>(j.AsNumber());
  if (j.IsNumber()) return static_cast<float>(j.AsNumber());
  if (j.IsString()) return j.AsString();
  return {};
}

}  // namespace

void RunStoredCalls(const Component* holder, std::vector<StoredCall>& calls) {
  if (!holder) return;
  for (StoredCall& call : calls) {
    const std::string what = call.type + "." + call.method;
    Node* target = call.target.Get(*holder);
    const Reflection::Type* type = Reflection::Find(call.type);
    const Reflection::Message* method = type ? type->FindMessage(call.method) : nullptr;
    if (!target || !method) {
      Log::Warning("UI event: no target for " + what);
      continue;
    }
    const std::type_index id = type->id;
    // Compares the exact dynamic type, so a component of a class derived from the named type does
    // not match.
    Component* c = target->GetComponentIf([id](const Component& k) { return std::type_index(typeid(k)) == id; });
    if (!c) {
      Log::Warning("UI event: " + target->name() + " has no " + call.type);
      continue;
    }
    method->call(*c, ArgOf(call.arg));
  }
}

bool DecodeStoredCalls(const Json& j, std::vector<StoredCall>& out) {
  if (!j.IsArray()) return false;
  // Filled aside and moved out at the end, so one malformed entry rejects the list and leaves
  // `out` unchanged.
  std::vector<StoredCall> calls;
  for (const Json& c : j.items()) {
    if (!c.IsObject() || !c["type"].IsString() || !c["method"].IsString()) return false;
    const Json& target = c["target"];
    if (!target.IsNull() && !target.IsString()) return false;
    calls.push_back(StoredCall{NodeRef(target.AsString("")), c["type"].AsString(), c["method"].AsString(), c["arg"]});
  }
  out = std::move(calls);
  return true;
}

Json EncodeStoredCalls(const std::vector<StoredCall>& calls) {
  Json a = Json::Array();
  for (const StoredCall& c : calls) {
    Json o = Json::Object();
    o.Set("target", Json(c.target.path.value_or("")));
    o.Set("type", Json(c.type));
    o.Set("method", Json(c.method));
    // A null argument is left out of the object.
    if (!c.arg.IsNull()) o.Set("arg", c.arg);
    a.Push(std::move(o));
  }
  return a;
}

}  // namespace engine
