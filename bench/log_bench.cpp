// Log append throughput: Util::Log through the engine log into outLog.txt, beside the bare
// file append it ends in (one write(2) per line under a lock) as the floor.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "startup/LogFile.h"
#include "startup/Main.h"
#include "startup/Util.h"

namespace {

const std::string kMessage = "GameManager: loaded bundle hall_common.u3d (42 assets) in 12 ms";

// The process id keeps simultaneous runs apart, while every call within one process gives the same
// path, so main can remove what the benchmarks wrote.
std::filesystem::path BenchFolder() {
  return std::filesystem::temp_directory_path() / ("log_bench-" + std::to_string(::getpid()));
}

void BM_UtilLogIntoOutLog(benchmark::State& state) {
  engine::Engine engine;
  engine::Application::SetPersistentDataPath(BenchFolder().string());
  hostcore::Util::InitFolders();
  engine::Node::New("Main")->AddComponent<hostcore::Main>();
  for (auto _ : state) hostcore::Util::Log(kMessage);
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kMessage.size() + 8));
}
BENCHMARK(BM_UtilLogIntoOutLog);

// Opens the append file on first use and hands the same object to later runs and to all threads.
// Initialisation of a function-local static is thread-safe, so when four threads start together
// one opens the file and the others wait.
hostcore::LogFile& SharedFile() {
  static hostcore::LogFile* file = [] {
    auto* f = new hostcore::LogFile;
    std::filesystem::create_directories(BenchFolder());
    f->Open((BenchFolder() / "append.txt").string());
    return f;
  }();
  return *file;
}

void BM_LogFileAppend(benchmark::State& state) {
  hostcore::LogFile& file = SharedFile();
  for (auto _ : state) file.AppendLine(kMessage);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogFileAppend)->Threads(1)->Threads(4);

}  // namespace

// Written out in place of BENCHMARK_MAIN so that the folder can be removed after the last
// benchmark; an unrecognised argument returns 1 before any benchmark runs.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(BenchFolder());
  return 0;
}
