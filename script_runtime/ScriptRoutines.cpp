/*
 * Lets Lua coroutines wait on engine time, frames, enumerators and async operations. Wait anchors
 * the coroutine in an Entry and starts Drive as an engine routine on the host behaviour; when the
 * wait ends, Drive calls Wake, which removes the anchor and resumes the coroutine. The Entry is
 * shared between waiting_ and the routine, so clearing its owner is what cuts a routine off from
 * this object. Stopped coroutines are recorded in a registry table that Wait consults first.
 */
#include "script_runtime/ScriptRoutines.h"

#include <cstring>
#include <limits>
#include <string>

#include "engine/AsyncOperation.h"
#include "engine/Enumerator.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "script_runtime/ClassRegistry.h"
#include "script_runtime/LuaState.h"
#include "script_runtime/ObjectStack.h"
#include "script_runtime/Runtime.h"

namespace script {

struct ScriptRoutines::Entry {
  ScriptRoutines* owner = nullptr;  // null once the state is gone
  LuaRef co;
  engine::RoutineId id = 0;
  bool armed = false;  // the coroutine has yielded and waits
  bool fired = false;  // the wait ended before the coroutine could yield
};

namespace {

constexpr const char* kStoppedKey = "hall.stopped";  // weak-keyed set of stopped coroutines

// Parameters are taken by value because they live in the routine's frame, which outlasts the Wait
// call that built them. The shared Entry therefore stays valid even after waiting_ drops it.
engine::Routine Drive(std::shared_ptr<ScriptRoutines::Entry> e, engine::AnyWait wait, int times,
                      std::shared_ptr<engine::Enumerator> enumerator,
                      void (*wake)(const std::shared_ptr<ScriptRoutines::Entry>&)) {
  if (enumerator) co_await engine::WaitWhile(std::move(enumerator));
  else
    for (int i = 0; i < times; ++i) co_await engine::AnyWait(wait);
  // Not armed means Drive got here while Wait was still inside StartRoutine, as zero frames
  // allows. The Lua coroutine is still running then and cannot be resumed, so only a flag is left
  // for Wait to read.
  if (!e->armed) {
    e->fired = true;
    co_return;
  }
  wake(e);
}

// A frame count from a script number: a double beyond int (or NaN) must not reach a cast.
int FrameCount(double n) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // NaN fails both comparisons and gives 0, as do negatives; 2.7 gives 2 and 1e12 gives the int
  // maximum.
  if (n >= kMax) return kMax;
  return n > 0 ? static_cast<int>(n) : 0;
}

// `idx` must be absolute: the table pushed first would shift a negative index.
bool IsStopped(lua_State* L, int idx) {
  lua_getfield(L, LUA_REGISTRYINDEX, kStoppedKey);
  lua_pushvalue(L, idx);
  lua_rawget(L, -2);
  const bool stopped = lua_toboolean(L, -1) != 0;
  lua_pop(L, 2);
  return stopped;
}

int IsDestroyed(lua_State* L) {
  StackCheck check(L, 1);
  const Proxy* p = ClassRegistry::ToProxy(L, 1);
  lua_pushboolean(L, p != nullptr && !p->alive());
  return check.Return();
}

int LogError(lua_State* L) {
  StackCheck check(L, 0);
  engine::Log::Error(luaL_checkstring(L, 1));
  return check.Return();
}

}  // namespace

// Engine routines may still hold entries after this object is gone; a null owner turns their wake
// into a no-op.
ScriptRoutines::~ScriptRoutines() {
  for (auto& [id, e] : waiting_) e->owner = nullptr;
}

void ScriptRoutines::Prune() {
  engine::Behaviour* h = host();
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (!h || !h->IsRoutineRunning(it->second->id)) {
      it->second->owner = nullptr;
      it = waiting_.erase(it);
    } else {
      ++it;
    }
  }
}

void ScriptRoutines::Install(lua_State* L) {
  lua_newtable(L);
  lua_setfield(L, LUA_REGISTRYINDEX, kStoppedKey);
  lua_getfield(L, LUA_REGISTRYINDEX, kStoppedKey);
  // Weak keys keep a stopped mark from holding its coroutine in memory.
  lua_newtable(L);
  lua_pushliteral(L, "k");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  lua_pop(L, 1);
  const luaL_Reg fns[] = {{"Wait", &Wait},           {"Resume", &Resume},      {"Stop", &Stop},
                          {"IsDestroyed", &IsDestroyed}, {"LogError", &LogError}, {nullptr, nullptr}};
  lua_newtable(L);
  luaL_register(L, nullptr, fns);
  lua_setglobal(L, "__hall_native");
}

// native.Wait(co, kind, arg) -> true when the coroutine must yield now.
int ScriptRoutines::Wait(lua_State* L) {
  StackCheck check(L, 1);
  luaL_checktype(L, 1, LUA_TTHREAD);
  const std::string kind = luaL_checkstring(L, 2);
  ScriptRoutines& self = LuaState::From(L).routines();
  if (IsStopped(L, 1)) {  // stopped from inside itself: it yields and is never resumed
    lua_pushboolean(L, 1);
    return check.Return();
  }
  engine::Behaviour* host = self.host();
  if (!host) return luaL_error(L, "Routine waits need a host behaviour (none is registered)");
  engine::AnyWait wait{engine::NextFrame{}};
  int times = 1;
  std::shared_ptr<engine::Enumerator> enumerator;
  if (kind == "seconds") wait.what = engine::WaitSeconds{static_cast<float>(luaL_checknumber(L, 3))};
  else if (kind == "realtime") wait.what = engine::WaitRealtime{static_cast<float>(luaL_checknumber(L, 3))};
  else if (kind == "frames") times = FrameCount(luaL_checknumber(L, 3));
  else if (kind == "fixed") wait.what = engine::WaitFixed{};
  else if (kind == "endofframe") wait.what = engine::EndOfFrame{};
  else if (kind == "operation") {
    // A host enumerator (a request object) is polled each frame until it is over.
    if (auto en = Stack<std::shared_ptr<engine::Enumerator>>::Get(L, 3)) {
      if (!en->MoveNext()) {
        lua_pushboolean(L, 0);
        return check.Return();
      }
      enumerator = std::move(en);
    } else {
      auto op = Stack<std::shared_ptr<engine::AsyncOperation>>::Check(L, 3);
      if (!op || op->isDone()) {
        lua_pushboolean(L, 0);
        return check.Return();
      }
      wait.what = op;
    }
  } else {
    return luaL_error(L, "unknown wait '%s'", kind.c_str());
  }
  auto e = std::make_shared<Entry>();
  e->owner = &self;
  e->co = LuaRef(L, 1);
  // Wake is private, so the free function Drive reaches it through this captureless lambda, which
  // converts to a plain function pointer.
  e->id = host->StartRoutine(Drive(e, wait, times, enumerator, [](const std::shared_ptr<Entry>& en) {
    if (en->owner) en->owner->Wake(en);
  }));
  if (e->fired) {
    lua_pushboolean(L, 0);
    return check.Return();
  }
  // From here on the end of the routine wakes the coroutine, so the entry is armed only once Wait
  // is sure to answer true.
  e->armed = true;
  self.waiting_[e->co.Identity()] = e;
  lua_pushboolean(L, 1);
  return check.Return();
}

void ScriptRoutines::Wake(const std::shared_ptr<Entry>& e) {
  LuaRef co = e->co;  // keeps the coroutine alive while it runs
  // Erase before resuming: the coroutine may wait again as it runs and store a new entry under the
  // same key, which a later erase would remove.
  waiting_.erase(co.Identity());
  lua_State* L = state_.L();
  co.Push(L);
  lua_State* thread = lua_tothread(L, -1);
  lua_pop(L, 1);
  if (thread && lua_status(thread) == LUA_YIELD) ResumeThread(thread, 0);
}

void ScriptRoutines::ResumeThread(lua_State* co, int nargs) {
  const int status = lua_resume(co, nargs);
  if (status == 0 || status == LUA_YIELD) {
    // Return values of a finished coroutine are discarded; a yielded one keeps its stack for the
    // next resume.
    if (status == 0) lua_settop(co, 0);
    return;
  }
  const char* msg = lua_tostring(co, -1);
  // A failed coroutine's stack is not unwound, so the traceback can still be read from it.
  luaL_traceback(co, co, msg ? msg : "(error object is not a string)", 0);
  engine::Log::Error(std::string("Routine error: ") + lua_tostring(co, -1));
  lua_settop(co, 0);
}

// native.Resume(co, ...): the first run of a coroutine started with Routine.Start.
int ScriptRoutines::Resume(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTHREAD);
  lua_State* co = lua_tothread(L, 1);
  const int nargs = lua_gettop(L) - 1;
  lua_xmove(L, co, nargs);  // the arguments move to the coroutine
  // Created after the move because lua_xmove pops the arguments: for Resume(co, a, b) the height
  // falls from 3 to 1, and the check must measure from 1.
  StackCheck check(L, 0);
  ResumeThread(co, nargs);
  return check.Return();
}

// native.Stop(co): cancels its wait and releases it; a later wait never resumes.
int ScriptRoutines::Stop(lua_State* L) {
  StackCheck check(L, 0);
  luaL_checktype(L, 1, LUA_TTHREAD);
  lua_getfield(L, LUA_REGISTRYINDEX, kStoppedKey);
  lua_pushvalue(L, 1);
  lua_pushboolean(L, 1);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  ScriptRoutines& self = LuaState::From(L).routines();
  auto it = self.waiting_.find(lua_topointer(L, 1));
  if (it != self.waiting_.end()) {
    std::shared_ptr<Entry> e = it->second;
    self.waiting_.erase(it);
    // Cleared before StopRoutine, so the routine cannot wake the coroutine even if no host is left
    // to stop it.
    e->owner = nullptr;
    if (engine::Behaviour* host = self.host()) host->StopRoutine(e->id);
  }
  return check.Return();
}

}  // namespace script
