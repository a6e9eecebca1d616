// Request/reply round trips against the loopback peer: through IO.Launcher.Request from a
// script (UiLoop drained every frame, frames stepped as fast as they go) beside the message
// library's own C++ round trip started from the main thread the same way (one request, wait
// for its answer, repeat). The script run reports its time per round trip as a ratio of the
// library's ("ratio_to_library").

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

void BM_LibraryRequestRoundTrip(benchmark::State& state) {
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
  }
  libraryNsPerTrip = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                     static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  client->Stop();
  std::atomic<bool> stopped{false};
  lt.loop.Perform([&] { stopped = true; });
  while (!stopped) std::this_thread::yield();
}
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
}
BENCHMARK(BM_ScriptRequestRoundTrip)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
