// Engine.AnimationCurve and Engine.CurveKey: keyed curves for components and scripts. Keys are
// values: reading `keys` gives copies, and a changed key takes effect through MoveKey.

#include "engine/AnimationCurve.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {
namespace {

using engine::AnimationCurve;
using engine::CurveKey;
using CurvePtr = std::shared_ptr<AnimationCurve>;
using KeyPtr = std::shared_ptr<CurveKey>;

// Reads its arguments by count, with no self in front: none gives a default key, two set time and
// value, four add the tangents. New(0.5, 2) leaves both tangents at CurveKey's own defaults.
int NewKey(lua_State* L) {
  StackCheck check(L, 1);
  const int n = lua_gettop(L);
  if (n != 0 && n != 2 && n != 4) return luaL_error(L, "invalid arguments to ctor method: Engine.CurveKey.New");
  auto key = std::make_shared<CurveKey>();
  if (n >= 2) {
    key->time = static_cast<float>(luaL_checknumber(L, 1));
    key->value = static_cast<float>(luaL_checknumber(L, 2));
  }
  if (n == 4) {
    key->inTangent = static_cast<float>(luaL_checknumber(L, 3));
    key->outTangent = static_cast<float>(luaL_checknumber(L, 4));
  }
  return Guarded(L, [&] {
    Push(L, key);
    return check.Return();
  });
}

// New(), or New(key, key, ...).
int NewCurve(lua_State* L) {
  StackCheck check(L, 1);
  std::vector<CurveKey> keys;
  for (int i = 1; i <= lua_gettop(L); ++i) {
    KeyPtr k = Stack<KeyPtr>::Check(L, i);
    if (!k) return luaL_error(L, "invalid arguments to ctor method: Engine.AnimationCurve.New");
    // Stores a copy, so later writes to the script's key don't reach the curve.
    keys.push_back(*k);
  }
  return Guarded(L, [&] {
    Push(L, std::make_shared<AnimationCurve>(std::move(keys)));
    return check.Return();
  });
}

int AddKey(AnimationCurve* c, const KeyPtr& k) { return k ? c->AddKey(*k) : -1; }
// Scripts see this as AddKey too; its own C++ name keeps &AddKey unambiguous at registration.
int AddTimeValue(AnimationCurve* c, float time, float value) { return c->AddKey(time, value); }
// A null key gives -1 without calling the engine, so the curve stays as it was; AddKey answers the
// same way.
int MoveKey(AnimationCurve* c, int index, const KeyPtr& k) { return k ? c->MoveKey(index, *k) : -1; }
// Turns the engine's false into an exception: index 7 with no such key gives
// "AnimationCurve.RemoveKey: no key 7".
void RemoveKey(AnimationCurve* c, int index) {
  if (!c->RemoveKey(index)) throw std::out_of_range("AnimationCurve.RemoveKey: no key " + std::to_string(index));
}
// Allocates a new copy of each key on every read, so a script that loops should read the list once
// into a local.
std::vector<KeyPtr> Keys(AnimationCurve* c) {
  std::vector<KeyPtr> out;
  for (const CurveKey& k : c->keys()) out.push_back(std::make_shared<CurveKey>(k));
  return out;
}
int PreWrap(AnimationCurve* c) { return static_cast<int>(c->preWrapMode()); }
int PostWrap(AnimationCurve* c) { return static_cast<int>(c->postWrapMode()); }
// Lets 1 and 2 through and turns the rest, such as 0, -1 or 7, into kHold, so the cast can't carry
// a script's arbitrary number into the engine.
engine::CurveWrap Wrap(int m) { return m == 1 || m == 2 ? static_cast<engine::CurveWrap>(m) : engine::CurveWrap::kHold; }
void SetPreWrap(AnimationCurve* c, int m) { c->SetPreWrapMode(Wrap(m)); }
void SetPostWrap(AnimationCurve* c, int m) { c->SetPostWrapMode(Wrap(m)); }

}  // namespace

void RegisterEngineCurveKey(Binder& b) {
  b.BeginClass<CurveKey>("CurveKey")
      .RawStatic("New", &NewKey)
      .Field("time", &CurveKey::time)
      .Field("value", &CurveKey::value)
      .Field("inTangent", &CurveKey::inTangent)
      .Field("outTangent", &CurveKey::outTangent);
}

void RegisterEngineAnimationCurve(Binder& b) {
  // The two AddKey entries share one script name and differ in arguments: a key, or a time and a
  // value.
  b.BeginClass<AnimationCurve>("AnimationCurve")
      .RawStatic("New", &NewCurve)
      .Method("Evaluate", &AnimationCurve::Evaluate)
      .Method("AddKey", &AddKey)
      .Method("AddKey", &AddTimeValue)
      .Method("MoveKey", &MoveKey)
      .Method("RemoveKey", &RemoveKey)
      .Getter("length", &AnimationCurve::length)
      .Getter("keys", &Keys)
      .Property("preWrapMode", &PreWrap, &SetPreWrap)
      .Property("postWrapMode", &PostWrap, &SetPostWrap);
}

}  // namespace script
