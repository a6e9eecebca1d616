#pragma once
// HostCore.LuaManager: owns the one Lua state of the process. Creating its node opens and
// binds the state; InitStart (after the lobby's bundles are loaded) runs the alias script and
// the script entry and adds the per-frame driver; afterwards it gives the host lookup and call
// access to script globals. It is also the start-up code's ScriptStateOwner. Main thread only.

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "script_runtime/LuaFunction.h"
#include "script_runtime/LuaTable.h"
#include "startup/ScriptStateOwner.h"

namespace script {
class LuaState;
class FrameDriver;
}  // namespace script

namespace hostcore {

class LuaManager : public engine::Behaviour, public ScriptStateOwner {
 public:
  // The instance whose node exists; null before and after Close.
  static LuaManager* inst() { return inst_; }
  // True once the script entry has run; the back key is ignored before.
  static inline bool isStartOk = false;
  // Accept precompiled script chunks (off: LuaJIT does not verify bytecode). Read at creation.
  static inline bool allowBytecode = false;
  // The entry chunk InitStart runs.
  static constexpr const char* kEntryChunk = "local Main = require('Main') Main.Init() Main.Start()";

  ~LuaManager() override;

  script::LuaState* lua() const { return lua_.get(); }
  script::FrameDriver* loop() const { return loop_.get(); }

  // Starts the scripts. A script error is thrown as script::ScriptError; the driver is then
  // not added and isStartOk stays false.
  void InitStart();
  // Folder mode: points the module search path at AppConst::GamePath.
  void InitGameLuaPath();
  void DoFile(const std::string& fileName);
  // The function or table at a dotted global path; none without a state or when absent.
  static script::LuaFunction GetFunction(const std::string& path);
  static script::LuaTable GetTable(const std::string& path);
  std::optional<std::vector<std::any>> CallFunction(const std::string& path, std::vector<std::any> args) override;
  void LuaGC();
  void FullCollect() override { LuaGC(); }
  // Destroys the driver, clears the static script slots, disposes the state and both references.
  void Close();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Wires Main's frame, the script bundles of ResourceManager and the script events.
  static void InstallHostHooks();

  static inline LuaManager* inst_ = nullptr;
  std::unique_ptr<script::LuaState> lua_;
  engine::Handle<script::FrameDriver> loop_;
  std::optional<std::string> lastGameLuaPath_;
};

}  // namespace hostcore
