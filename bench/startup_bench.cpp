// Start-up of a package of 100 lobby bundles: frames and wall time from the client's first
// frame to the scripts' Main.Start, with the release (fresh data folder) and without it
// (equal build stamp). One bundle opens per frame, so the frames are about the bundle count.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/BundleWriter.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "script_host/LuaLoader.h"
#include "script_host/LuaManager.h"
#include "script_runtime/LuaState.h"
#include "startup/GameManager.h"
#include "startup/Main.h"
#include "startup/MainHooks.h"
#include "startup/ResBuildTime.h"
#include "startup/ResourceManager.h"
#include "startup/Util.h"

namespace {

namespace fs = std::filesystem;
// Also sets the frame limit of a start-up: ten times this, 1,000 steps.
constexpr int kBundles = 100;

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  // The temporary stream is flushed and closed at the end of this statement, so the file is whole
  // when the function returns.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Bundle(const std::string& name, const std::string& file, const std::string& text) {
  std::vector<uint8_t> bytes;
  std::string error;
  engine::BundleWriter::Build({{"assets/" + name + "/" + file, std::vector<uint8_t>(text.begin(), text.end())}}, bytes,
                              error);
  // The bundle's own data begins at byte 128, behind a block of zero bytes; every .u3d file of the
  // package is laid out this way.
  return std::string(128, '\0') + std::string(bytes.begin(), bytes.end());
}

// A package folder: the lobby list, 100 asset bundles of 4 KiB text and the script bundle.
const fs::path& Package() {
  // Built once, on the first call, and shared by both benchmarks. The process id in the name keeps
  // parallel runs apart, and remove_all clears what an earlier process with the same id left.
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("hall-startup-bench-" + std::to_string(::getpid()));
    fs::remove_all(d);
    std::string list = "hall_lua.u3d=1\n";
    for (int i = 0; i < kBundles; ++i) {
      const std::string name = "ui" + std::to_string(i);
      list += name + ".u3d=4096,1\n";
      WriteFile(d / "pkg" / (name + ".u3d"), Bundle(name, "panel.txt", std::string(4096, 'a' + i % 26)));
    }
    // Init and Start are empty, so the time measured is the host's start-up and not script work.
    WriteFile(d / "pkg" / "hall_lua.u3d",
              Bundle("hall_lua", "main.lua", "return {Init = function() end, Start = function() end}"));
    WriteFile(d / "pkg" / "AssetsList.ini", list);
    return d;
  }();
  return dir;
}

void RunStartup(benchmark::State& state, bool release) {
  const fs::path data = Package() / "data";
  hostcore::Util::hasLog = false;
  long frames = 0;
  for (auto _ : state) {
    // Setup and teardown are kept out of the time; only the frame loop between them counts.
    state.PauseTiming();
    if (release) fs::remove_all(data);
    auto engine = std::make_unique<engine::Engine>();
    engine::Application::SetPersistentDataPath(data.string());
    engine::Application::SetStreamingAssetsPath((Package() / "pkg").string());
    hostcore::Util::InitFolders();
    // These are statics that outlive the engine, so each run resets them by hand. The hooks are
    // emptied first and then given the one start function, before the components are added.
    hostcore::GameManager::SetInst(nullptr);
    hostcore::LuaLoader::inst().Dispose();
    hostcore::MainHooks::Get() = {};
    hostcore::MainHooks::Get().gameManagerStart = &hostcore::GameManager::Start;
    engine::Node::New("Main")->AddComponent<hostcore::Main>();
    engine::Node::New("GameManager")->AddComponent<hostcore::LuaManager>();
    state.ResumeTiming();
    int n = 0;
    // The limit turns a start-up that never finishes into a reported error below instead of an
    // endless loop.
    while (!hostcore::LuaManager::isStartOk && n < 10 * kBundles) {
      engine->Step(1.0f / 30);
      ++n;
    }
    frames += n;
    state.PauseTiming();
    if (!hostcore::LuaManager::isStartOk) state.SkipWithError("the scripts did not start");
    // The script manager is closed and the bundles are unloaded while the engine still exists; the
    // engine goes last.
    hostcore::LuaManager::inst()->Close();
    hostcore::ResourceManager::UnloadHallAssetBundles();
    engine.reset();
    state.ResumeTiming();
  }
  // Divides the total by the iterations: 510 frames over 5 runs would show as 102.
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

void BM_StartupWithRelease(benchmark::State& state) { RunStartup(state, true); }
void BM_StartupStampEqual(benchmark::State& state) {
  RunStartup(state, false);  // the first iteration releases; every later one finds the stamp
}

BENCHMARK(BM_StartupWithRelease)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupStampEqual)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
