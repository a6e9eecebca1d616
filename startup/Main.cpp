#include "startup/Main.h"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/TransferCore.h"
#include "platform/android/Client.h"
#include "startup/LogFile.h"
#include "startup/MainHooks.h"
#include "startup/Util.h"

namespace hostcore {

namespace {

engine::Handle<Main> g_inst;

std::recursive_mutex g_syncRoot;
std::vector<CoroutineCommand> g_pendingCoroutineInfos;  // guarded by g_syncRoot
std::vector<std::function<void()>> g_pendingActions;    // guarded by g_syncRoot
// Entries in both lists, so the per-frame emptiness test needs no lock.
std::atomic<std::size_t> g_pendingCount{0};

// Never destroyed: the engine log may still deliver lines while statics are torn down.
LogFile& logFile() {
  static LogFile* file = new LogFile;
  return *file;
}

constexpr std::size_t kMaxKeptLines = 100;
std::mutex g_keptMutex;
std::vector<std::string> g_keptLines;  // guarded by g_keptMutex

}  // namespace

Main* Main::Inst() { return g_inst.get(); }

std::recursive_mutex& Main::SyncRoot() { return g_syncRoot; }

void Main::DelayRun(float seconds, std::function<void()> action) {
  std::lock_guard lock(g_syncRoot);
  g_pendingCoroutineInfos.push_back(CoroutineCommand{WaitSeconds(seconds), std::move(action)});
  g_pendingCount.fetch_add(1, std::memory_order_release);
}

void Main::PendingAction(std::function<void()> action) {
  std::lock_guard lock(g_syncRoot);
  g_pendingActions.push_back(std::move(action));
  g_pendingCount.fetch_add(1, std::memory_order_release);
}

std::size_t Main::PendingCount() { return g_pendingCount.load(std::memory_order_acquire); }

engine::Routine Main::WaitSeconds(float seconds) { co_await engine::WaitSeconds{seconds}; }

engine::Routine Main::RunCoroutineInfo(CoroutineCommand command) {
  try {
    co_await std::move(command.Enumerator);
  } catch (...) {
    // The routine stopped there, so its completion action does not run.
    Util::LogException(std::current_exception());
    co_return;
  }
  if (!command.OnComplete) co_return;
  try {
    command.OnComplete();
  } catch (...) {
    Util::LogException(std::current_exception());
  }
}

void Main::Awake() {
  g_inst = this;
  engine::Object::DontDestroyOnLoad(node());
  if (Util::hasLog.load()) StartLogCapture();
  engine::TransferCore::GlobalSetUp();  // the HTTP client's global set-up
}

void Main::KeepForLogFile(std::string line) {
  std::lock_guard lock(g_keptMutex);
  if (g_keptLines.size() < kMaxKeptLines) g_keptLines.push_back(std::move(line));
}

void Main::StartLogCapture() {
  // Reported before the handler exists, so the warning cannot feed a failing file.
  if (!logFile().Open(Util::logPath())) {
    engine::Log::Warning("Main: cannot create the log file " + Util::logPath());
  } else {
    std::lock_guard lock(g_keptMutex);
    for (const std::string& line : g_keptLines) logFile().AppendLine(line);
    g_keptLines.clear();
  }
  // One handler for the whole process, however many times a Main is created.
  static const engine::Log::Token token =
      engine::Log::Subscribe([](engine::LogLevel, std::string_view line) { logFile().AppendLine(std::string(line)); });
  (void)token;
}

void Main::Start() {
  if (!Util::CheckEnvironment()) return;
  Client::Init();
  if (auto& start = MainHooks::Get().gameManagerStart) start();
}

void Main::Update() {
  MainHooks& hooks = MainHooks::Get();
  if (hooks.dealMessage) hooks.dealMessage();
  if (engine::Input::GetKeyUp(engine::KeyCode::Escape) && hooks.scriptsStarted && hooks.scriptsStarted() &&
      hooks.onMenuBack)
    hooks.onMenuBack();
  Drain();
}

// Entries queued by the drain itself on this thread (the lock is re-entrant) are reached
// because each loop reads the list size again; only the entries processed are removed, so
// a routine queued by an action waits for the next frame instead of being lost. A throwing
// entry is logged and the drain goes on; nothing processed stays queued.
void Main::Drain() {
  if (g_pendingCount.load(std::memory_order_acquire) == 0) return;
  std::lock_guard lock(g_syncRoot);
  std::size_t routines = 0;
  for (; routines < g_pendingCoroutineInfos.size(); ++routines) {
    CoroutineCommand command = std::move(g_pendingCoroutineInfos[routines]);
    try {
      StartRoutine(RunCoroutineInfo(std::move(command)));
    } catch (...) {
      Util::LogException(std::current_exception());
    }
  }
  std::size_t actions = 0;
  for (; actions < g_pendingActions.size(); ++actions) {
    std::function<void()> action = std::move(g_pendingActions[actions]);
    if (!action) continue;
    try {
      action();
    } catch (...) {
      Util::LogException(std::current_exception());
    }
  }
  g_pendingActions.erase(g_pendingActions.begin(), g_pendingActions.begin() + static_cast<std::ptrdiff_t>(actions));
  g_pendingCoroutineInfos.erase(g_pendingCoroutineInfos.begin(),
                                g_pendingCoroutineInfos.begin() + static_cast<std::ptrdiff_t>(routines));
  g_pendingCount.fetch_sub(actions + routines, std::memory_order_release);
}

void Main::OnApplicationPause(bool paused) {
  MainHooks& hooks = MainHooks::Get();
  if (paused) {
    Util::Log("游戏暂停 一切停止");
    if (hooks.onPause) hooks.onPause();
  } else {
    Util::Log("游戏开始  万物生机");
    if (hooks.onResume) hooks.onResume();
  }
}

}  // namespace hostcore
