// Engine.Random: the engine's one random service (see engine/Random.h for its mappings).

#include <cmath>

#include "engine/Random.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {
namespace {

// Whole numbers pick the integer form ([min, max)), anything else the float form ([min, max]).
int Range(lua_State* L) {
  StackCheck check(L, 1);
  const double a = luaL_checknumber(L, 1), b = luaL_checknumber(L, 2);
  const bool whole = a == std::floor(a) && b == std::floor(b) && std::fabs(a) < 2147483648.0 &&
                     std::fabs(b) < 2147483648.0;
  if (whole) lua_pushnumber(L, engine::Random::Range(static_cast<int>(a), static_cast<int>(b)));
  else lua_pushnumber(L, engine::Random::Range(static_cast<float>(a), static_cast<float>(b)));
  return check.Return();
}

void InitState(double seed) { engine::Random::InitState(static_cast<std::uint32_t>(static_cast<std::int64_t>(seed))); }
double Seed() { return engine::Random::seed(); }

}  // namespace

void RegisterEngineRandom(Binder& b) {
  using engine::Random;
  b.BeginClass<Random>("Random")
      .Static("InitState", &InitState)
      .RawStatic("Range", &Range)
      .StaticGetter("seed", &Seed)
      .StaticGetter("value", &Random::value)
      .StaticGetter("insideUnitCircle", &Random::insideUnitCircle)
      .StaticGetter("insideUnitSphere", &Random::insideUnitSphere)
      .StaticGetter("onUnitSphere", &Random::onUnitSphere);
}

}  // namespace script
