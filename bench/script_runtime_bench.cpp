// The binding runtime against the raw LuaJIT C API doing the same work (the floor):
// host -> script calls, script -> host method calls and property access, Vector3 marshalling,
// and registering 300 classes of 10 members each.

#include <benchmark/benchmark.h>

#include <utility>

#include "script_runtime/Bindings.h"

namespace {

using script::LuaState;

// ---- host -> script: a two-argument function ----

void BM_HostCallsScript_Runtime(benchmark::State& st) {
  LuaState s;
  s.DoString("function add(a, b) return a + b end");
  // Looked up once, so the loop times the call and not the search for a global.
  script::LuaFunction add = s.GetFunction("add");
  for (auto _ : st) add.Call(1.5, 2.5);
}
BENCHMARK(BM_HostCallsScript_Runtime);

// Message handler for lua_pcall: it gets the error at index 1 and returns it with a stack trace
// added. Level 1 starts the trace at the function that raised the error, leaving this handler out.
int Traceback(lua_State* L) {
  luaL_traceback(L, L, lua_tostring(L, 1), 1);
  return 1;
}

void BM_HostCallsScript_RawApi(benchmark::State& st) {
  LuaState s;
  lua_State* L = s.L();
  s.DoString("function add(a, b) return a + b end");
  lua_getglobal(L, "add");
  // luaL_ref pops the function and returns an integer key, so the loop fetches it without a lookup
  // by name.
  const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : st) {
    const int top = lua_gettop(L);
    // The handler has to lie below the function. From an empty stack it takes slot 1, the function
    // 2 and the arguments 3 and 4, which is why lua_pcall gets top + 1.
    lua_pushcfunction(L, &Traceback);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushnumber(L, 1.5);
    lua_pushnumber(L, 2.5);
    if (lua_pcall(L, 2, LUA_MULTRET, top + 1) != 0) st.SkipWithError("call failed");
    // Drops the handler together with the result or the error message, so the stack doesn't grow
    // from one iteration to the next.
    lua_settop(L, top);
  }
}
BENCHMARK(BM_HostCallsScript_RawApi);

// ---- script -> host: a method call and a property get/set on a bound object ----

struct Counter {
  double value = 0;
  double Add(double d) { return value += d; }
  double Value() const { return value; }
  void SetValue(double v) { value = v; }
};

constexpr int kLoop = 1000;

// The state must already have a global named obj. It is passed to the loop as a parameter, so the
// body reaches it as a local and no global lookup is timed.
void RunLoop(benchmark::State& st, LuaState& s, const char* body) {
  s.DoString(std::string("function loop(obj) for i = 1, ") + std::to_string(kLoop) + " do " + body + " end end");
  script::LuaFunction loop = s.GetFunction("loop");
  lua_getglobal(s.L(), "obj");
  script::LuaRef obj(s.L(), -1);
  // The reference was taken from the top of the stack before this pop, and the loop pushes the
  // object from it afterwards.
  lua_pop(s.L(), 1);
  for (auto _ : st) {
    script::LuaCall call(loop);
    call.Push(obj);
    call.Run();
  }
  st.SetItemsProcessed(st.iterations() * kLoop);
}

void BindCounter(LuaState& s) {
  script::Binder b(s);
  b.BeginModule("");
  b.BeginClass<Counter>("Counter").Ctor<>().Method("Add", &Counter::Add).Property("value", &Counter::Value,
                                                                                      &Counter::SetValue);
  b.EndModule();
  // Comes before the script below, which already needs Counter to be registered.
  b.Finish();
  s.DoString("obj = Counter.New()");
}

// The hand-written floor: a userdata with a method table and a key-comparing __index/__newindex.
const char* const kRawMeta = "bench.Counter";
// luaL_checkudata raises a Lua error unless argument 1 is a userdata with this metatable, so
// callers get a usable pointer or don't continue.
Counter* RawSelf(lua_State* L) { return static_cast<Counter*>(luaL_checkudata(L, 1, kRawMeta)); }
int RawAdd(lua_State* L) {
  lua_pushnumber(L, RawSelf(L)->Add(luaL_checknumber(L, 2)));
  return 1;
}
int RawIndex(lua_State* L) {
  Counter* c = RawSelf(L);
  const char* key = luaL_checkstring(L, 2);
  // Testing the first character spares most method names the full comparison.
  if (key[0] == 'v' && std::string_view(key) == "value") {
    lua_pushnumber(L, c->value);
    return 1;
  }
  // Any other key is looked up in the metatable's methods table: "Add" gives RawAdd, an unknown
  // name gives nil. The tables left below the result need no pop, since Lua takes only the
  // returned count from the top.
  lua_getmetatable(L, 1);
  lua_getfield(L, -1, "methods");
  lua_pushvalue(L, 2);
  lua_rawget(L, -2);
  return 1;
}
int RawNewIndex(lua_State* L) {
  Counter* c = RawSelf(L);
  if (std::string_view(luaL_checkstring(L, 2)) == "value") c->value = luaL_checknumber(L, 3);
  return 0;
}
// Leaves the userdata as global obj and the stack as it was. The userdata, metatable and method
// table are stacked in that order, and each later call pops one into the one below. Counter has a
// trivial destructor, so no __gc is set.
void BindRawCounter(LuaState& s, bool methodTableIndex) {
  lua_State* L = s.L();
  new (lua_newuserdata(L, sizeof(Counter))) Counter();
  luaL_newmetatable(L, kRawMeta);
  lua_newtable(L);
  lua_pushcfunction(L, &RawAdd);
  lua_setfield(L, -2, "Add");
  if (methodTableIndex) {
    // With a table here Lua finds Add without calling into C, but obj.value can't be read; the
    // property benchmark therefore passes false.
    lua_setfield(L, -2, "__index");  // methods only: the fastest form a hand binding takes
  } else {
    lua_setfield(L, -2, "methods");
    lua_pushcfunction(L, &RawIndex);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, &RawNewIndex);
    lua_setfield(L, -2, "__newindex");
  }
  lua_setmetatable(L, -2);
  lua_setglobal(L, "obj");
}

void BM_ScriptCallsMethod_Runtime(benchmark::State& st) {
  LuaState s;
  BindCounter(s);
  RunLoop(st, s, "obj:Add(1)");
}
BENCHMARK(BM_ScriptCallsMethod_Runtime);

void BM_ScriptCallsMethod_RawApi(benchmark::State& st) {
  LuaState s;
  BindRawCounter(s, true);
  RunLoop(st, s, "obj:Add(1)");
}
BENCHMARK(BM_ScriptCallsMethod_RawApi);

void BM_ScriptPropertyGetSet_Runtime(benchmark::State& st) {
  LuaState s;
  BindCounter(s);
  RunLoop(st, s, "obj.value = obj.value + 1");
}
BENCHMARK(BM_ScriptPropertyGetSet_Runtime);

void BM_ScriptPropertyGetSet_RawApi(benchmark::State& st) {
  LuaState s;
  BindRawCounter(s, false);
  RunLoop(st, s, "obj.value = obj.value + 1");
}
BENCHMARK(BM_ScriptPropertyGetSet_RawApi);

// ---- Vector3: push one and read it back ----

void BM_Vector3PushRead_Runtime(benchmark::State& st) {
  LuaState s;
  lua_State* L = s.L();
  engine::Vector3 v(1, 2, 3);
  for (auto _ : st) {
    // Each round pushes the vector read in the round before, then pops it, so the stack stays
    // level and the result is used.
    script::Stack<engine::Vector3>::Push(L, v);
    v = script::Stack<engine::Vector3>::Get(L, -1);
    lua_pop(L, 1);
  }
  benchmark::DoNotOptimize(v);
}
BENCHMARK(BM_Vector3PushRead_Runtime);

void BM_Vector3PushRead_RawApi(benchmark::State& st) {
  LuaState s;
  lua_State* L = s.L();
  lua_getglobal(L, "Vector3");
  const int meta = luaL_ref(L, LUA_REGISTRYINDEX);
  engine::Vector3 v(1, 2, 3);
  for (auto _ : st) {
    // Room for three named fields is reserved, so adding x, y and z doesn't make the table grow.
    lua_createtable(L, 0, 3);
    lua_pushnumber(L, v.x);
    lua_setfield(L, -2, "x");
    lua_pushnumber(L, v.y);
    lua_setfield(L, -2, "y");
    lua_pushnumber(L, v.z);
    lua_setfield(L, -2, "z");
    lua_rawgeti(L, LUA_REGISTRYINDEX, meta);
    lua_setmetatable(L, -2);
    // Each read pushes a value, so the table sinks one slot and its index goes from -1 to -3.
    lua_getfield(L, -1, "x");
    lua_getfield(L, -2, "y");
    lua_getfield(L, -3, "z");
    v = engine::Vector3(static_cast<float>(lua_tonumber(L, -3)), static_cast<float>(lua_tonumber(L, -2)),
                        static_cast<float>(lua_tonumber(L, -1)));
    // Three numbers and the table itself.
    lua_pop(L, 4);
  }
  benchmark::DoNotOptimize(v);
}
BENCHMARK(BM_Vector3PushRead_RawApi);

// ---- registering 300 classes of 10 members each ----

template <int N>
struct Bound {
  // N makes every instance a separate type, so the binder has to register 300 different classes
  // and not one class repeatedly.
  int a = N, b = 0;
  int M0() const { return a; }
  int M1(int x) const { return a + x; }
  void M2(int x) { b = x; }
  double M3(double x) const { return x * a; }
  std::string M4() const { return "m"; }
  int A() const { return a; }
  void SetA(int v) { a = v; }
  int B() const { return b; }
  void SetB(int v) { b = v; }
};

template <int N>
void BindOne(script::Binder& b) {
  using T = Bound<N>;
  // The constructor, five methods, two properties, a field and a constant make the ten members.
  // Field c and property a both reach the same variable, once directly and once through accessors.
  b.BeginClass<T>("Bound" + std::to_string(N))
      .template Ctor<>()
      .Method("M0", &T::M0)
      .Method("M1", &T::M1)
      .Method("M2", &T::M2)
      .Method("M3", &T::M3)
      .Method("M4", &T::M4)
      .Property("a", &T::A, &T::SetA)
      .Property("b", &T::B, &T::SetB)
      .Field("c", &T::a)
      .Constant("Id", N);
}

// In batches of 100: compilers cap fold expressions.
template <int Offset, int... N>
void BindBatch(script::Binder& b, std::integer_sequence<int, N...>) {
  (BindOne<Offset + N>(b), ...);
}
// The offsets shift each run of 0 to 99, giving Bound0 to Bound299 with no name used twice.
void BindMany(script::Binder& b) {
  BindBatch<0>(b, std::make_integer_sequence<int, 100>{});
  BindBatch<100>(b, std::make_integer_sequence<int, 100>{});
  BindBatch<200>(b, std::make_integer_sequence<int, 100>{});
}

void BM_Register300Classes_Runtime(benchmark::State& st) {
  for (auto _ : st) {
    // Creating and destroying the state is kept off the clock. Each iteration needs a new one, so
    // that the classes are registered into a state that doesn't have them yet.
    st.PauseTiming();
    auto s = std::make_unique<LuaState>();
    st.ResumeTiming();
    script::Binder b(*s);
    b.BeginModule("");
    BindMany(b);
    b.EndModule();
    b.Finish();
    st.PauseTiming();
    s.reset();
    st.ResumeTiming();
  }
}
BENCHMARK(BM_Register300Classes_Runtime)->Unit(benchmark::kMillisecond);

// One stub stands behind all ten names, since the benchmark registers the functions and never
// calls them.
int RawMember(lua_State* L) {
  lua_pushnumber(L, 1);
  return 1;
}

void BM_Register300Classes_RawApi(benchmark::State& st) {
  static const luaL_Reg members[] = {{"New", RawMember}, {"M0", RawMember}, {"M1", RawMember}, {"M2", RawMember},
                                     {"M3", RawMember},  {"M4", RawMember}, {"a", RawMember},  {"b", RawMember},
                                     {"c", RawMember},   {"Id", RawMember}, {nullptr, nullptr}};
  for (auto _ : st) {
    st.PauseTiming();
    auto s = std::make_unique<LuaState>();
    lua_State* L = s->L();
    st.ResumeTiming();
    for (int i = 0; i < 300; ++i) {
      const std::string name = "Raw" + std::to_string(i);
      luaL_newmetatable(L, name.c_str());
      lua_newtable(L);
      // With a null library name the functions go into the table on top of the stack. The pair of
      // null pointers ends the list.
      luaL_register(L, nullptr, members);
      lua_setfield(L, -2, "__index");
      // Only the stack slot goes; the registry keeps the metatable under its name.
      lua_pop(L, 1);
    }
    st.PauseTiming();
    s.reset();
    st.ResumeTiming();
  }
}
BENCHMARK(BM_Register300Classes_RawApi)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
