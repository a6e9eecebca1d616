// Request/reply round trips against the loopback peer: through IO.Launcher.Request from a
// script (UiLoop drained every frame, frames stepped as fast as they go) beside the message
// library's own C++ round trip started from the main thread the same way (one request, wait
// for its answer, repeat). The script run reports its time per round trip as a ratio of the
// library's ("ratio_to_library"), and frames stepped per trip. Beside them: an idle frame of
// the same host, and the library's road with a pause before each request.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench/LoopThread.h"
#include "bench/ScriptHost.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "net/UiLoop.h"
#include "net/mom/Client.h"
#include "net/mom/DefaultDispatcher.h"
#include "script_host/LuaManager.h"
#include "script_host/LuaWrapCompatible.h"
#include "script_runtime/LuaState.h"
#include "startup/Main.h"
#include "startup/Util.h"
#include "tools/mompeer/Peer.h"

namespace {

using hallbench::LoopThread;

using Clock = std::chrono::steady_clock;

constexpr int kPayload = 64;
double libraryNsPerTrip = 0;  // set by the library's run, which is registered first

class Opened : public mom::DefaultDispatcher {
 public:
  void OnOpen(mom::Session&) override { open = true; }
  void OnPush(mom::Session&, std::span<const uint8_t>) override {}
  void OnClose(mom::Session&, mom::SessionCloseReason) override {}
  std::atomic<bool> open{false};
};

// The library's round trips; with `pauseNs` the waiter busies itself that long after each
// answer before the next request, as a script's road spends its callback, frame and request.
double LibraryRoundTrips(benchmark::State& state, std::int64_t pauseNs) {
  mompeer::Peer peer;
  LoopThread lt;
  auto opened = std::make_shared<Opened>();
  mom::Client::Config config;
  config.Host = "127.0.0.1";
  config.Port = peer.Port();
  config.AutoReconnectEnabled = false;
  config.Dispatcher = opened;
  auto client = mom::Client::Create(config, lt.loop);
  client->Start();
  while (!opened->open) std::this_thread::yield();
  const std::vector<uint8_t> payload(kPayload, 0x5A);
  std::atomic<int> answered{0};
  const auto start = Clock::now();
  for (auto _ : state) {
    const int before = answered.load();
    lt.loop.Perform([&] { client->GetSession()->Request(payload, [&](const mom::Result&) { ++answered; }); });
    while (answered.load() == before) std::this_thread::yield();
    if (pauseNs > 0) {
      const auto until = Clock::now() + std::chrono::nanoseconds(pauseNs);
      while (Clock::now() < until) {
      }
    }
  }
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                    static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  client->Stop();
  std::atomic<bool> stopped{false};
  lt.loop.Perform([&] { stopped = true; });
  while (!stopped) std::this_thread::yield();
  return ns;
}

void BM_LibraryRequestRoundTrip(benchmark::State& state) { libraryNsPerTrip = LibraryRoundTrips(state, 0); }
BENCHMARK(BM_LibraryRequestRoundTrip)->UseRealTime();

using Host = hallbench::ScriptHost;

// The network loop thread runs once per process, so the host and its connection are made on
// the first run and kept for the later runs of the benchmark.
Host& ConnectedHost() {
  static mompeer::Peer* peer = new mompeer::Peer;
  static Host* host = [] {
    auto* h = new Host("hall-launcher-bench");
    // A 1x1 screen: the frame's software clear of a full screen is no part of the road measured.
    engine::Screen::SetResolution(1, 1, false);
    h->Lua().DoString("opened, answered = 0, 0\n"
                      "payload = string.rep('Z', " + std::to_string(kPayload) + ")\n"
                      "local args = IO.LauncherArgs.New()\n"
                      "args.ConnectionStr = '127.0.0.1:" + std::to_string(peer->Port()) + "'\n"
                      "args.AutoReconnectEnabled = false\n"
                      "IO.Launcher.Start('bench', args, function(e) if e == 'OnOpen' then opened = 1 end end)\n"
                      "local function done() answered = answered + 1 end\n"
                      "function ask() IO.Launcher.Request('bench', payload, done) end",
                      "bench");
    while (h->Global("opened") == 0) h->Step();
    return h;
  }();
  return *host;
}

void BM_ScriptRequestRoundTrip(benchmark::State& state) {
  Host& host = ConnectedHost();
  lua_getglobal(host.Lua().L(), "ask");
  script::LuaFunction ask(host.Lua().L(), -1);
  lua_pop(host.Lua().L(), 1);
  const std::int64_t firstFrame = engine::Time::frameCount();
  const auto start = Clock::now();
  for (auto _ : state) {
    const int before = host.Global("answered");
    ask.Call();
    while (host.Global("answered") == before) host.Step();
  }
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                    static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  if (libraryNsPerTrip > 0) state.counters["ratio_to_library"] = ns / libraryNsPerTrip;
  state.counters["frames_per_trip"] = static_cast<double>(engine::Time::frameCount() - firstFrame) /
                                      static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScriptRequestRoundTrip)->UseRealTime();

// The fixed cost of a frame on the script's road: the same host and open connection, nothing
// to deliver. A reply waits for the next drain, so every microsecond here is on the road.
void BM_IdleFrame(benchmark::State& state) {
  Host& host = ConnectedHost();
  for (auto _ : state) host.Step();
}
BENCHMARK(BM_IdleFrame);

// The library's road with a pause between an answer and the next request (ns). A request that
// finds the loop thread still finishing the last reply needs no wake-up; past about a
// microsecond of pause the thread is asleep and its CPU halted, and the trip pays the wake-up,
// the step the script's road (over two microseconds from reply to request) always takes.
void BM_LibraryRoundTripAfterPause(benchmark::State& state) {
  const double ns = LibraryRoundTrips(state, state.range(0));
  if (libraryNsPerTrip > 0) state.counters["ratio_to_library"] = ns / libraryNsPerTrip;
}
BENCHMARK(BM_LibraryRoundTripAfterPause)->UseRealTime()->Arg(500)->Arg(1000)->Arg(2500);

}  // namespace

BENCHMARK_MAIN();
