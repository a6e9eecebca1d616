/*
 * Keeps a process-wide registry of state behaviour types and builds instances from it by name. A
 * declaration goes through Register and fills in the maker and field setters; Make then finds the
 * type, creates an instance and applies the JSON members to it.
 */
#include "engine/StateBehaviour.h"

#include <deque>

namespace engine {

namespace {
// A deque: types stay where they are as others are declared.
std::deque<StateBehaviours::Type>& types() {
  static std::deque<StateBehaviours::Type> t;
  return t;
}
}  // namespace

// A name registered again gets its existing entry back, so pointers from Find stay valid.
StateBehaviours::Type& StateBehaviours::Register(std::string name) {
  for (Type& t : types())
    if (t.name == name) return t;
  Type& t = types().emplace_back();
  t.name = std::move(name);
  return t;
}

const StateBehaviours::Type* StateBehaviours::Find(std::string_view name) {
  for (const Type& t : types())
    if (t.name == name) return &t;
  return nullptr;
}

std::unique_ptr<StateBehaviour> StateBehaviours::Make(std::string_view type, const Json& fields, std::string& error,
                                                      std::string& warning) {
  const Type* t = Find(type);
  if (!t) {
    error = "unknown state behaviour type '" + std::string(type) + "'";
    return nullptr;
  }
  auto b = t->make();
  b->typeName_ = t->name;
  for (const Json::Member& m : fields.members()) {
    const Field* f = nullptr;
    for (const Field& x : t->fields)
      if (x.name == m.first) f = &x;
    // One bad member does not stop the others; the names collect as "a, b".
    if (!f || !f->set(*b, m.second)) warning += (warning.empty() ? "" : ", ") + m.first;
  }
  return b;
}

}  // namespace engine
