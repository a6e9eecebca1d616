// A script callback fired through the delegate bridge against a raw lua_pcall loop doing the
// same work (error handler, function, arguments, protected call, result read, stack reset).
// Target: each adapter call within 1.3x of its raw loop.

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "script_delegates/DelegateFactory.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

using namespace script;

namespace {

struct Fixture {
  Fixture() {
    BindEngine(state);
    DelegateFactory::Init(state);
    state.DoString(
        "obj = {n = 0}\n"
        "function plain(v) end\n"
        "function withSelf(self, v) end\n"
        "function point(p) end\n"
        "function value() return 0.5 end\n");
  }
  // The function or table at a global name, held in the registry for the raw loop.
  int Ref(const char* name) {
    lua_getglobal(state.L(), name);
    return luaL_ref(state.L(), LUA_REGISTRYINDEX);
  }
  engine::Engine eng;
  LuaState state;
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void PushVector3(lua_State* L, int meta, float x, float y, float z) {
  lua_createtable(L, 0, 3);
  lua_pushnumber(L, x);
  lua_setfield(L, -2, "x");
  lua_pushnumber(L, y);
  lua_setfield(L, -2, "y");
  lua_pushnumber(L, z);
  lua_setfield(L, -2, "z");
  lua_rawgeti(L, LUA_REGISTRYINDEX, meta);
  lua_setmetatable(L, -2);
}

// One raw protected call: handler, function, `push` arguments, call, `read` results, reset.
template <class PushArgs, class Read>
void RawCall(lua_State* L, int fn, int nargs, int nresults, PushArgs push, Read read) {
  const int base = lua_gettop(L);
  LuaState::PushErrorHandler(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
  push();
  if (lua_pcall(L, nargs, nresults, base + 1) != 0) std::abort();
  read();
  lua_settop(L, base);
}

void BM_AdapterPlain(benchmark::State& st) {
  const auto d = DelegateFactory::CreateDelegate<Lang_Action_int>(Shared().state.GetFunction("plain"));
  for (auto _ : st) d(7);
}
void BM_RawPlain(benchmark::State& st) {
  lua_State* L = Shared().state.L();
  const int fn = Shared().Ref("plain");
  for (auto _ : st) RawCall(L, fn, 1, LUA_MULTRET, [&] { lua_pushnumber(L, 7); }, [] {});
}

void BM_AdapterWithSelf(benchmark::State& st) {
  Fixture& f = Shared();
  const auto d = DelegateFactory::CreateDelegate<Lang_Action_int>(f.state.GetFunction("withSelf"), f.state.GetTable("obj"));
  for (auto _ : st) d(7);
}
void BM_RawWithSelf(benchmark::State& st) {
  lua_State* L = Shared().state.L();
  const int fn = Shared().Ref("withSelf");
  const int self = Shared().Ref("obj");
  for (auto _ : st)
    RawCall(L, fn, 2, LUA_MULTRET, [&] {
      lua_rawgeti(L, LUA_REGISTRYINDEX, self);
      lua_pushnumber(L, 7);
    }, [] {});
}

void BM_AdapterVector3(benchmark::State& st) {
  const auto d = DelegateFactory::CreateDelegate<Tovrak_NotificationToLua_DelegateOnIsMousePointCollisionIndex>(
      Shared().state.GetFunction("point"));
  const engine::Vector3 p{1, 2, 3};
  for (auto _ : st) d(p);
}
void BM_RawVector3(benchmark::State& st) {
  lua_State* L = Shared().state.L();
  const int fn = Shared().Ref("point");
  const int meta = Shared().state.valueMeta[static_cast<int>(ValueKind::Vector3)];
  for (auto _ : st) RawCall(L, fn, 1, LUA_MULTRET, [&] { PushVector3(L, meta, 1, 2, 3); }, [] {});
}

void BM_AdapterFloatResult(benchmark::State& st) {
  const auto d = DelegateFactory::CreateDelegate<Tween_Core_Getter_float>(Shared().state.GetFunction("value"));
  for (auto _ : st) benchmark::DoNotOptimize(d());
}
void BM_RawFloatResult(benchmark::State& st) {
  lua_State* L = Shared().state.L();
  const int fn = Shared().Ref("value");
  float out = 0;
  for (auto _ : st) {
    RawCall(L, fn, 0, LUA_MULTRET, [] {}, [&] { out = static_cast<float>(luaL_checknumber(L, -1)); });
    benchmark::DoNotOptimize(out);
  }
}

}  // namespace

// Each raw loop first, so neither side of a pair pays the process's warm-up.
BENCHMARK(BM_RawPlain);
BENCHMARK(BM_AdapterPlain);
BENCHMARK(BM_RawWithSelf);
BENCHMARK(BM_AdapterWithSelf);
BENCHMARK(BM_RawVector3);
BENCHMARK(BM_AdapterVector3);
BENCHMARK(BM_RawFloatResult);
BENCHMARK(BM_AdapterFloatResult);
BENCHMARK_MAIN();
