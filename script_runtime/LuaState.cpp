#include "script_runtime/LuaState.h"

#include <atomic>
#include <cassert>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/ReadFile.h"
#include "script_runtime/AdapterMap.h"
#include "script_runtime/ClassRegistry.h"
#include "script_runtime/EmbeddedLua.h"
#include "script_runtime/LuaApi.h"
#include "script_runtime/NativeModules.h"
#include "script_runtime/ScriptError.h"
#include "script_runtime/ScriptRoutines.h"
#include "script_runtime/ValueStack.h"
#include "script_runtime/ScriptSource.h"
#include "script_runtime/Runtime.h"
#include "script_runtime/Stack.h"

namespace script {
namespace {

char kStateKey;
std::atomic<int> g_openStates{0};
LuaState* g_lastState = nullptr;  // the state From() answers while only one is open

int ErrorHandler(lua_State* L) {
  lua_settop(L, 1);
  std::string msg;
  if (const char* text = lua_tostring(L, 1)) {
    msg = text;
  } else if (luaL_callmeta(L, 1, "__tostring") && lua_isstring(L, -1)) {
    msg = lua_tostring(L, -1);
  } else {
    msg = std::string("(error object is a ") + LuaTypeName(L, 1) + " value)";
  }
  lua_settop(L, 1);
  StackCheck check(L, 1);
  luaL_traceback(L, L, msg.c_str(), 1);
  return check.Return();
}

std::string NotFound(LuaState& state, const std::string& name) {
  std::string text = "cannot open " + name + ": No such file or directory";
  if (state.source()) text += state.source()->FindFileError(name);
  return text;
}

// Reads a script through the state's source; pushes the chunk or nil and a message.
int LoadThroughSource(lua_State* L, const std::string& name) {
  LuaState& state = LuaState::From(L);
  bool isModule = false;
  std::optional<std::string> bytes;
  if (state.source()) bytes = state.source()->ReadFile(name, isModule);
  if (!bytes) {
    lua_pushstring(L, NotFound(state, name).c_str());
    return LUA_ERRFILE;
  }
  return LuaState::LoadBuffer(L, *bytes, ("@" + name).c_str());
}

int LuaLoadfile(lua_State* L) {
  StackCheck check(L, 1);
  const std::string name = luaL_checkstring(L, 1);
  if (LoadThroughSource(L, name) != 0) {
    lua_pushnil(L);
    lua_insert(L, -2);
    return check.Leave(2);
  }
  return check.Return();
}

int LuaDofile(lua_State* L) {
  const std::string name = luaL_checkstring(L, 1);
  lua_settop(L, 1);
  if (LoadThroughSource(L, name) != 0) return lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - 1;
}

int LuaLoadstring(lua_State* L) {
  StackCheck check(L, 1);
  size_t n = 0;
  const char* s = luaL_checklstring(L, 1, &n);
  const char* name = luaL_optstring(L, 2, s);
  if (LuaState::LoadBuffer(L, std::string_view(s, n), name) == 0) return check.Return();
  lua_pushnil(L);
  lua_insert(L, -2);
  return check.Leave(2);
}

// load(string or reader[, name]): the reader's pieces are joined first, so the bytecode
// check sees the whole chunk.
int LuaLoad(lua_State* L) {
  if (lua_type(L, 1) == LUA_TSTRING) return LuaLoadstring(L);
  StackCheck check(L, 1);
  luaL_checktype(L, 1, LUA_TFUNCTION);
  const char* name = luaL_optstring(L, 2, "=(load)");
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (;;) {
    lua_pushvalue(L, 1);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      break;
    }
    if (!lua_isstring(L, -1)) return luaL_error(L, "reader function must return a string");
    const bool empty = lua_objlen(L, -1) == 0;
    luaL_addvalue(&b);
    if (empty) break;
  }
  luaL_pushresult(&b);
  size_t n = 0;
  const char* s = lua_tolstring(L, -1, &n);
  const int status = LuaState::LoadBuffer(L, std::string_view(s, n), name);
  lua_remove(L, -2);  // the joined source
  if (status == 0) return check.Return();
  lua_pushnil(L);
  lua_insert(L, -2);
  return check.Leave(2);
}

// package.loaders[2] until the script loader installs its own: reads "a.b" as "a/b.lua".
int DefaultSearcher(lua_State* L) {
  StackCheck check(L, 0);
  std::string name = luaL_checkstring(L, 1);
  for (char& c : name)
    if (c == '.') c = '/';
  name += ".lua";
  LuaState& state = LuaState::From(L);
  if (!state.source()) return check.Return();
  bool isModule = false;
  std::optional<std::string> bytes = state.source()->ReadFile(name, isModule);
  if (!bytes) return check.Return();
  LuaState::LoadBuffer(L, *bytes, lua_tostring(L, 1));
  return check.Leave(1);
}

// Stands in the stock Lua-file searcher's place: the same package.path search, but the file
// goes through LoadBuffer so a precompiled chunk on disk is refused like any other.
int PathSearcher(lua_State* L) {
  StackCheck check(L, 0);
  const char* name = luaL_checkstring(L, 1);
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "searchpath");
  lua_pushstring(L, name);
  lua_getfield(L, -3, "path");
  if (!lua_isstring(L, -1)) {
    lua_pop(L, 3);
    return luaL_error(L, "'package.path' must be a string");
  }
  lua_call(L, 2, 2);  // file or nil, tried list
  if (lua_isnil(L, -2)) {
    lua_remove(L, -2);
    lua_remove(L, -2);  // package
    return check.Leave(1);
  }
  const std::string file = lua_tostring(L, -2);
  lua_pop(L, 3);
  const std::optional<std::string> bytes = engine::ReadWholeFile(file);
  if (!bytes) return luaL_error(L, "error loading module '%s' from file '%s'", name, file.c_str());
  if (LuaState::LoadBuffer(L, *bytes, ("@" + file).c_str()) != 0)
    return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, file.c_str(), lua_tostring(L, -1));
  return check.Leave(1);
}

}  // namespace

LuaState::LuaState(LuaStateOptions options) : options_(options), mainThread_(std::this_thread::get_id()) {
  L_ = luaL_newstate();
  if (!L_) throw std::runtime_error("cannot create the Lua state (out of memory)");
  lua_pushlightuserdata(L_, &kStateKey);
  lua_pushlightuserdata(L_, this);
  lua_rawset(L_, LUA_REGISTRYINDEX);
  ++g_openStates;
  g_lastState = this;
  refs_ = std::make_shared<RefRegistry>(L_);
  luaL_openlibs(L_);
  // The interpreter only: JIT traces cost memory and startup on phones and gain little here.
  if (sizeof(void*) == 8) luaJIT_setmode(L_, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
  classes_ = std::make_unique<ClassRegistry>(L_);
  adapters_ = std::make_unique<AdapterMap>();
  routines_ = std::make_unique<ScriptRoutines>(*this);
  ScriptRoutines::Install(L_);
  int64::Install(L_);
  InstallFileFunctions();
  InstallSearcherSlot();
  OpenNativeModules(L_);
  lua_settop(L_, 0);
  LoadLibrary();
  CacheValueMetatables(*this);
}

LuaState::~LuaState() { Close(); }

LuaState& LuaState::From(lua_State* L) {
  if (g_openStates.load(std::memory_order_relaxed) == 1 && g_lastState) return *g_lastState;
  lua_pushlightuserdata(L, &kStateKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  auto* state = static_cast<LuaState*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  assert(state && "lua_State without an owner");
  return *state;
}

void LuaState::AssertMainThread() const {
  assert(std::this_thread::get_id() == mainThread_ && "the Lua state is main thread only");
}

void LuaState::InstallFileFunctions() {
  lua_pushcfunction(L_, &LuaDofile);
  lua_setglobal(L_, "dofile");
  lua_pushcfunction(L_, &LuaLoadfile);
  lua_setglobal(L_, "loadfile");
  lua_pushcfunction(L_, &LuaLoadstring);
  lua_setglobal(L_, "loadstring");
  lua_pushcfunction(L_, &LuaLoad);
  lua_setglobal(L_, "load");
}

void LuaState::InstallSearcherSlot() {
  // package.loaders = {preload, <slot>, lua files on package.path (checked)}. Code comes from
  // the script bundles and the preloaded native modules only: the stock C searchers go, and
  // the default paths (the working folder, LUA_PATH, LUA_CPATH) are emptied.
  lua_getglobal(L_, "package");
  lua_pushliteral(L_, "");
  lua_setfield(L_, -2, "path");
  lua_pushliteral(L_, "");
  lua_setfield(L_, -2, "cpath");
  lua_getfield(L_, -1, "loaders");
  const int n = static_cast<int>(lua_objlen(L_, -1));
  for (int i = n; i >= 2; --i) {
    lua_pushnil(L_);
    lua_rawseti(L_, -2, i);
  }
  lua_pushcfunction(L_, &DefaultSearcher);
  lua_rawseti(L_, -2, 2);
  lua_pushcfunction(L_, &PathSearcher);
  lua_rawseti(L_, -2, 3);
  lua_pop(L_, 2);
}

void LuaState::SetSearcher(lua_CFunction searcher) {
  AssertMainThread();
  lua_getglobal(L_, "package");
  lua_getfield(L_, -1, "loaders");
  lua_pushcfunction(L_, searcher);
  lua_rawseti(L_, -2, 2);
  lua_pop(L_, 2);
}

int LuaState::LoadBuffer(lua_State* L, std::string_view bytes, const char* chunkName) {
  const bool allow = From(L).allowBytecode();
  if (!allow && !bytes.empty() && bytes[0] == LUA_SIGNATURE[0]) {
    lua_pushfstring(L, "%s: precompiled bytecode is not accepted (source text only)", chunkName);
    return LUA_ERRSYNTAX;
  }
  return luaL_loadbufferx(L, bytes.data(), bytes.size(), chunkName, allow ? "bt" : "t");
}

void LuaState::PushErrorHandler(lua_State* L) { lua_pushcfunction(L, &ErrorHandler); }

ScriptError LuaState::ErrorFromHandlerText(const std::string& text) {
  ScriptError plain = ScriptError::FromHandlerText(text);
  return ScriptError(plain.message(), plain.traceback(), TakeException(plain.message()));
}

void LuaState::RunChunkOnStack(int base, int loadStatus) {
  // [base+1] handler, [base+2] chunk or the load error
  if (loadStatus != 0) {
    std::string text = lua_tostring(L_, -1);
    lua_settop(L_, base);
    throw ScriptError(text, "");
  }
  if (lua_pcall(L_, 0, 0, base + 1) != 0) {
    std::string text = lua_isstring(L_, -1) ? lua_tostring(L_, -1) : "(error object is not a string)";
    lua_settop(L_, base);
    throw ErrorFromHandlerText(text);
  }
  lua_settop(L_, base);
}

void LuaState::DoString(std::string_view code, const std::string& chunkName) {
  AssertMainThread();
  const int base = lua_gettop(L_);
  PushErrorHandler(L_);
  RunChunkOnStack(base, LoadBuffer(L_, code, chunkName.c_str()));
}

void LuaState::DoFile(const std::string& name) {
  AssertMainThread();
  const int base = lua_gettop(L_);
  PushErrorHandler(L_);
  RunChunkOnStack(base, LoadThroughSource(L_, name));
}

namespace {
// Pushes the value at a dotted global path (nil when a step is missing).
void PushPath(lua_State* L, const std::string& path) {
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t dot = path.find('.', start);
    const std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!lua_istable(L, -1) && !lua_isuserdata(L, -1)) {
      lua_pop(L, 1);
      lua_pushnil(L);
      return;
    }
    lua_getfield(L, -1, part.c_str());
    lua_remove(L, -2);
    if (dot == std::string::npos) return;
    start = dot + 1;
  }
}

int PushPathEntry(lua_State* L) {
  const auto* path = static_cast<const std::string*>(lua_touserdata(L, 1));
  lua_pop(L, 1);
  PushPath(L, *path);
  return 1;
}

// PushPath in a protected call: a step may run an __index that raises (a strict global
// table, a destroyed host object), and the host calls this outside any protected call.
// A raising step reads as nil.
void PushPathProtected(lua_State* L, const std::string& path) {
  lua_pushcfunction(L, &PushPathEntry);
  lua_pushlightuserdata(L, const_cast<std::string*>(&path));
  if (lua_pcall(L, 1, 1, 0) != 0) {
    lua_pop(L, 1);
    lua_pushnil(L);
  }
}
}  // namespace

LuaFunction LuaState::GetFunction(const std::string& path) {
  if (!L_) return {};
  AssertMainThread();
  PushPathProtected(L_, path);
  LuaFunction out = lua_isfunction(L_, -1) ? LuaFunction(L_, -1) : LuaFunction();
  lua_pop(L_, 1);
  return out;
}

LuaTable LuaState::GetTable(const std::string& path) {
  if (!L_) return {};
  AssertMainThread();
  PushPathProtected(L_, path);
  LuaTable out = lua_istable(L_, -1) ? LuaTable(L_, -1) : LuaTable();
  lua_pop(L_, 1);
  return out;
}

void LuaState::Collect() {
  if (!L_) return;
  AssertMainThread();
  adapters_->Prune();
  routines_->Prune();
  refs_->Collect();
}

void LuaState::FullGC() {
  if (!L_) return;
  AssertMainThread();
  lua_gc(L_, LUA_GCCOLLECT, 0);
}

bool LuaState::StepGC(int kilobytes) {
  if (!L_) return false;
  return lua_gc(L_, LUA_GCSTEP, kilobytes) != 0;
}

void LuaState::Close() {
  if (!L_) return;
  AssertMainThread();
  adapters_->Clear();
  refs_->Detach();
  lua_close(L_);
  routines_.reset();
  L_ = nullptr;
  --g_openStates;
  if (g_lastState == this) g_lastState = nullptr;
}

void LuaState::LoadLibrary() {
  for (const EmbeddedScript& s : EmbeddedScripts()) DoString(s.source, std::string("@[runtime]/") + s.name);
}

}  // namespace script
