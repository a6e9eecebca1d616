// Loopback downloads from the HTTP peer in one run: a bare libcurl easy transfer into a file
// (the floor), ThreadDownloadFile (the worker writes the file), and DownloadFile with its
// handler (the main thread writes, frames stepped back to back); each reports its speed as a
// ratio of the floor's ("ratio_to_curl"). Then small BestHttpWWW GETs per second beside bare
// curl-multi GETs (32 at a time each).

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/TransferCore.h"
#include "net/BestHttpWWW.h"
#include "startup/DownloadFile.h"
#include "startup/ThreadDownloadFile.h"
#include "startup/Util.h"
#include "tools/httppeer/HttpPeer.h"

namespace {

// 256 MiB, or 268,435,456 bytes. The shift is done on a 64-bit value.
constexpr std::uint64_t kBig = std::uint64_t{256} << 20;
constexpr int kBatch = 32;

// Zero means the floor has not run, for example when a filter leaves it out; Report then omits the
// ratio instead of dividing by zero. multiGetsPerSecond works the same way for the small GETs.
double floorBytesPerSecond = 0;  // set by the floor's run, registered first
double multiGetsPerSecond = 0;

// Files go to memory when it can: the disk's own speed would drown what is measured.
std::filesystem::path Scratch() {
  std::error_code ec;
  const std::filesystem::path shm = "/dev/shm";
  // The error-code overload makes a missing /dev/shm count as false instead of throwing, and the
  // system's temporary directory is used. The process id in the name keeps runs side by side out
  // of each other's files.
  const auto base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
  return base / ("hall-http-bench-" + std::to_string(getpid()));
}

struct World {
  World() : dir(Scratch()) {
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    hostcore::Util::InitFolders();
    httppeer::HttpPeer::Reply big;
    big.generated = kBig;
    peer.Route("/big", big);
    peer.Route("/small", {200, std::string(512, 's')});
  }
  ~World() {
    std::error_code ec;
    // Passing an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
  engine::Engine engine;
  httppeer::HttpPeer peer;
};

World& W() {
  // Built on the first call and shared by all the benchmarks here, so they use one engine and one
  // peer, and the folder goes at process exit.
  static World w;
  return w;
}

size_t ToFile(char* data, size_t size, size_t count, void* file) {
  // fwrite returns whole items, so the product is the number of bytes stored. libcurl ends the
  // transfer with a write error when this differs from the number it handed over.
  return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

void Report(benchmark::State& state, double seconds, double bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["MiB_per_s"] = bytes / seconds / (1 << 20);
  // 1.0 means as fast as the floor and 0.5 half as fast. The floor's own run stores its speed
  // before calling Report, so it shows 1.
  if (floorBytesPerSecond > 0) state.counters["ratio_to_curl"] = bytes / seconds / floorBytesPerSecond;
}

void BM_BareCurlEasyToFile(benchmark::State& state) {
  World& w = W();
  engine::TransferCore::GlobalSetUp();
  const std::string path = (w.dir / "curl.bin").string();
  const std::string url = w.peer.Url("/big");
  double seconds = 0, bytes = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A new handle for each iteration means a new connection too, so connecting is part of the
    // floor's time.
    CURL* h = curl_easy_init();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &ToFile);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, f);
    // curl_easy_setopt is variadic and reads this option as a long, hence the L suffix.
    curl_easy_setopt(h, CURLOPT_BUFFERSIZE, 256L * 1024);
    curl_easy_perform(h);
    curl_easy_cleanup(h);
    // Closing flushes what stdio still buffers, so it comes before the clock is read and before
    // file_size looks at the file.
    std::fclose(f);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bytes += static_cast<double>(std::filesystem::file_size(path));
  }
  floorBytesPerSecond = bytes / seconds;
  Report(state, seconds, bytes);
}

void BM_ThreadDownloadFile(benchmark::State& state) {
  World& w = W();
  const std::string path = (w.dir / "thread.bin").string();
  double seconds = 0, bytes = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto d = hostcore::ThreadDownloadFile::Start(w.peer.Url("/big"), path);
    while (!d->isComplete()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    // The wait above polls with sleeps of at least 200 microseconds, so a time can include about
    // one such sleep after the download has finished.
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (d->error()) state.SkipWithError(d->error()->c_str());
    bytes += static_cast<double>(std::filesystem::file_size(path));
  }
  Report(state, seconds, bytes);
}

void BM_DownloadFileFramesBackToBack(benchmark::State& state) {
  World& w = W();
  const std::string path = (w.dir / "resumable.bin").string();
  const std::string url = w.peer.Url("/big");
  double seconds = 0, bytes = 0;
  for (auto _ : state) {
    // The previous iteration leaves its full .temp file behind; removing it before the clock
    // starts makes each download begin from nothing. On the first iteration there is none, which
    // remove accepts.
    std::filesystem::remove(path + ".temp");
    const auto start = std::chrono::steady_clock::now();
    auto request = hostcore::DownloadFile::StartDownload(url, path);
    while (!request->isDone()) w.engine.Step(0.016f);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!request->error().empty()) state.SkipWithError(request->error().c_str());
    // Disposal goes by URL, and each iteration uses the same one, so it comes before the next
    // StartDownload. The error is read first.
    hostcore::DownloadFile::Dispose(url);
    bytes += static_cast<double>(std::filesystem::file_size(path + ".temp"));
  }
  Report(state, seconds, bytes);
}

void BM_BareCurlMultiSmallGets(benchmark::State& state) {
  World& w = W();
  const std::string url = w.peer.Url("/small");
  std::string sink;
  // The unary plus turns the lambda into a plain function pointer, which the variadic
  // curl_easy_setopt needs. Returning the full size tells libcurl that the data was taken.
  auto drop = +[](char*, size_t size, size_t count, void*) -> size_t { return size * count; };
  // The multi handle owns the connection cache, so keeping it for the whole run lets later batches
  // reuse connections.
  CURLM* multi = curl_multi_init();
  double seconds = 0, gets = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<CURL*> handles;
    for (int i = 0; i < kBatch; ++i) {
      CURL* h = curl_easy_init();
      curl_easy_setopt(h, CURLOPT_URL, url.c_str());
      curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, drop);
      curl_multi_add_handle(multi, h);
      handles.push_back(h);
    }
    int running = kBatch;
    while (running > 0) {
      curl_multi_perform(multi, &running);
      // Sleeps until a socket is ready or 100 ms have passed, instead of spinning. It is skipped
      // once nothing runs, so the last batch member adds no idle wait.
      if (running > 0) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    for (CURL* h : handles) {
      // libcurl wants an easy handle taken out of its multi handle before it is cleaned up.
      curl_multi_remove_handle(multi, h);
      curl_easy_cleanup(h);
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gets += kBatch;
  }
  curl_multi_cleanup(multi);
  multiGetsPerSecond = gets / seconds;
  state.counters["gets_per_s"] = gets / seconds;
}

void BM_BestHttpWWWSmallGets(benchmark::State& state) {
  World& w = W();
  const std::string url = w.peer.Url("/small");
  double seconds = 0, gets = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<hostcore::BestHttpWWW>> batch;
    for (int i = 0; i < kBatch; ++i) {
      batch.push_back(std::make_shared<hostcore::BestHttpWWW>(url));
      batch.back()->Send();
    }
    // All 32 requests are sent before the first wait, so steps made for one request can move the
    // others along too, and later ones may already be done when their turn comes.
    for (auto& www : batch)
      while (!www->isDone()) w.engine.Step(0.016f);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gets += kBatch;
  }
  state.counters["gets_per_s"] = gets / seconds;
  if (multiGetsPerSecond > 0) state.counters["ratio_to_curl"] = gets / seconds / multiGetsPerSecond;
}

}  // namespace

// Benchmarks run in the order registered, so each curl floor comes before those that divide by its
// result. Iterations fixes the work: 5 * 256 MiB per download benchmark and 30 * 32 = 960 small
// GETs. UseRealTime bases rates on wall time, as much of the work and waiting happens off the main
// thread's CPU time.
BENCHMARK(BM_BareCurlEasyToFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ThreadDownloadFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_DownloadFileFramesBackToBack)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_BareCurlMultiSmallGets)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_BestHttpWWWSmallGets)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();

BENCHMARK_MAIN();
