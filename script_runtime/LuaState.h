#pragma once
// The one Lua state of the process: LuaJIT with the standard libraries (compiler off on 64-bit),
// the native modules, the runtime's own Lua library, the searcher slot the script loader fills,
// the chunk runner and the deferred reference release. Main thread only, unless a method says
// otherwise; debug builds assert the thread.

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "script_runtime/LuaFunction.h"
#include "script_runtime/LuaTable.h"
#include "script_runtime/RefRegistry.h"
#include "script_runtime/ScriptError.h"

struct lua_State;
typedef int (*lua_CFunction)(lua_State* L);

namespace script {

class ScriptSource;
class ClassRegistry;
class AdapterMap;
class ScriptRoutines;

struct LuaStateOptions {
  // Script bundles are downloaded and LuaJIT does not verify bytecode: source text only unless set.
  bool allowBytecode = false;
};

class LuaState {
 public:
  explicit LuaState(LuaStateOptions options = {});
  ~LuaState();
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;

  // The owner of any thread of an open state.
  static LuaState& From(lua_State* L);

  lua_State* L() const { return L_; }
  bool IsOpen() const { return L_ != nullptr; }
  bool allowBytecode() const { return options_.allowBytecode; }

  // Where dofile, loadfile, DoFile and the default searcher read scripts. Not owned.
  void SetSource(ScriptSource* source) { source_ = source; }
  ScriptSource* source() const { return source_; }
  // Puts the script loader's searcher at package.loaders[2], after the preload searcher.
  void SetSearcher(lua_CFunction searcher);

  // Compiles `bytes` (source text, or bytecode when allowed) and pushes the chunk; on failure
  // pushes the message and answers a Lua status, as luaL_loadbuffer does. Any thread of the state.
  static int LoadBuffer(lua_State* L, std::string_view bytes, const char* chunkName);

  // Runs a chunk in a protected call with a traceback; the stack is left at its height.
  // Throws ScriptError with the Lua message and traceback.
  void DoString(std::string_view code, const std::string& chunkName = "chunk");
  // Reads a script through the source and runs it; a missing one throws ScriptError with
  // "cannot open {name}: No such file or directory" and the source's search text.
  void DoFile(const std::string& name);

  // The function or table at a dotted global path; none when nothing of that kind is there.
  LuaFunction GetFunction(const std::string& path);
  LuaTable GetTable(const std::string& path);

  // Releases deferred references and prunes the adapter map; the per-frame driver calls it.
  void Collect();
  void FullGC();
  // A small incremental GC step; answers true when a cycle finished.
  bool StepGC(int kilobytes);
  // Closes the state; references released later are dropped.
  void Close();

  RefRegistry& refs() { return *refs_; }
  ClassRegistry& classes() { return *classes_; }
  AdapterMap& adapters() { return *adapters_; }
  ScriptRoutines& routines() { return *routines_; }
  // Per-kind metatable references of the value types (Vector3, Color, ...).
  int valueMeta[8] = {};

  // Pushes the handler that appends a stack traceback to an error message. Any thread of the state.
  static void PushErrorHandler(lua_State* L);
  // A bound function that turned a host exception into a Lua error leaves it here with the
  // error's message, so the ScriptError raised at the protected call can carry it.
  void StashException(std::exception_ptr e, std::string message) {
    pendingException_ = std::move(e);
    pendingMessage_ = std::move(message);
  }
  // The stashed exception when the failed call's error is the one it raised (a script may
  // have caught that one and failed later for another reason); clears the stash.
  std::exception_ptr TakeException(const std::string& message) {
    std::exception_ptr e = std::exchange(pendingException_, nullptr);
    const std::string raised = std::exchange(pendingMessage_, std::string());
    return raised == message ? e : nullptr;
  }

  // The ScriptError of a failed protected call from its handler's text, with the host
  // exception behind it when there is one.
  ScriptError ErrorFromHandlerText(const std::string& text);

  void AssertMainThread() const;

 private:
  void InstallFileFunctions();
  void InstallSearcherSlot();
  void RunChunkOnStack(int base, int loadStatus);
  void LoadLibrary();

  LuaStateOptions options_;
  lua_State* L_ = nullptr;
  std::thread::id mainThread_;
  ScriptSource* source_ = nullptr;
  std::shared_ptr<RefRegistry> refs_;
  std::unique_ptr<ClassRegistry> classes_;
  std::unique_ptr<AdapterMap> adapters_;
  std::unique_ptr<ScriptRoutines> routines_;
  std::exception_ptr pendingException_;
  std::string pendingMessage_;
};

}  // namespace script
