// The message protocol over WebSocket against the loopback WebSocket peer, in one run:
// request/reply round trips (64-byte payload) and 64 KiB pushes through a bare synchronous
// client (the floor: sliced bytes written and read on the calling thread), through the C++
// client (main-thread events, frames stepped back to back) and, for round trips, from a script
// through IO.WebSocketLauncher.Request. Each of ours reports "ratio_to_bare", its rate over
// the bare client's.

#include <benchmark/benchmark.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <memory>
#include <string>

#include "bench/ScriptHost.h"
#include "engine/WebSocket.h"
#include "net/WebSocketClient.h"
#include "net/mom/Logger.h"
#include "net/mom/MessageBuilder.h"
#include "net/mom/NullLog.h"
#include "net/mom/Slicer.h"
#include "tools/wspeer/Peer.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

constexpr size_t kPayload = 64;
constexpr size_t kPushBytes = 64 * 1024;
// Both stay 0 when a filter leaves out the bare runs, and Report then gives no ratio. A benchmark
// function is called repeatedly with growing iteration counts, so the last call's value stands.
double bareTripsPerSecond = 0;  // set by the bare runs, registered first
double barePushBytesPerSecond = 0;

// One peer for every benchmark, started on first use and never deleted, so connections still open
// at exit do not lose it.
wspeer::Peer& Peer() {
  static wspeer::Peer* peer = [] {
    auto* p = new wspeer::Peer;
    p->KeepBytes(false);
    return p;
  }();
  return *peer;
}

// Reads the clock when called, so it must follow the work it measures: 500 trips in 0.25 s give
// 2,000.
double PerSecond(double amount, Clock::time_point start) {
  return amount / std::chrono::duration<double>(Clock::now() - start).count();
}

// A blocking client: the constructor returns only after the TCP connection and the WebSocket
// handshake are complete.
struct BareClient {
  BareClient() {
    boost::asio::ip::tcp::resolver resolver(io);
    boost::asio::connect(ws.next_layer(), resolver.resolve("127.0.0.1", std::to_string(Peer().Port())));
    ws.handshake("127.0.0.1", "/");
    // Beast sends text messages by default, and the encoded protocol bytes are not text.
    ws.binary(true);
  }
  // Declared before `ws`, which is built on it and has to be destroyed first. Both are initialised
  // before the constructor body above uses them.
  boost::asio::io_context io;
  boost::beast::websocket::stream<boost::asio::ip::tcp::socket> ws{io};
};

void BM_BareRequestRoundTrip(benchmark::State& state) {
  BareClient bare;
  const Bytes payload(kPayload, 0x5A);
  boost::beast::flat_buffer buffer;
  uint16_t serial = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    // Building and encoding the request is part of each timed trip. The temporary bytes live until
    // the blocking write returns. The serial wraps from 65535 to 0 on long runs.
    bare.ws.write(boost::asio::buffer(*mom::Slicer::Encode(mom::MessageBuilder::Request(++serial, payload))));
    bare.ws.read(buffer);
    // A read appends to the buffer, so the reply is dropped here or it would grow with every trip.
    buffer.consume(buffer.size());
  }
  // Taken before the closing handshake, which would otherwise count as part of the trips.
  bareTripsPerSecond = PerSecond(static_cast<double>(state.iterations()), start);
  state.SetItemsProcessed(state.iterations());
  bare.ws.close(boost::beast::websocket::close_code::normal);
}
BENCHMARK(BM_BareRequestRoundTrip)->UseRealTime();

void BM_BarePush64K(benchmark::State& state) {
  BareClient bare;
  // Encoded once before the loop, so the bare rate covers writing alone. Each write sends the
  // sliced bytes as one WebSocket message.
  const Bytes frames = *mom::Slicer::Encode(mom::MessageBuilder::Push(Bytes(kPushBytes, 0x33)));
  // The peer's list holds the messages of earlier benchmarks too, so the wait below counts from
  // here.
  const size_t before = Peer().Received().size();
  const auto start = Clock::now();
  for (auto _ : state) bare.ws.write(boost::asio::buffer(frames));
  // A write returns once the system has taken the bytes, not when they arrive. The wait falls
  // outside the benchmark's own timing, which ends with the loop, but inside the rate kept for the
  // ratio.
  Peer().WaitMessages(before + state.iterations(), std::chrono::seconds(60));
  barePushBytesPerSecond = PerSecond(static_cast<double>(state.iterations() * kPushBytes), start);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPushBytes));
  bare.ws.close(boost::beast::websocket::close_code::normal);
}
BENCHMARK(BM_BarePush64K)->UseRealTime();

// Ignores connection events and pushes; the replies measured here come through the callback given
// to each request.
struct Quiet : io::WebSocketDispatcher {
  void OnPush(std::span<const uint8_t>) override {}
  void OnOpen() override {}
  void OnClose(const std::string&) override {}
  void OnError(const std::string&) override {}
};

// One host for the process (one engine, one Lua state): its C++ client and its script client.
hallbench::ScriptHost& Host() {
  static hallbench::ScriptHost* host = [] {
    // The silent log is installed before the host exists, so that neither its start nor the
    // connection writes log lines into the run.
    mom::Logger::Set(std::make_shared<mom::NullLog>());
    auto* h = new hallbench::ScriptHost("hall-websocket-bench");
    // The script keeps its state in globals the C++ side can read: `opened` turns 1 on connection
    // and `answered` grows with each reply. Asking for the peer's address also starts the peer.
    h->Lua().DoString("opened, answered = 0, 0\n"
                      "payload = string.rep('Z', " + std::to_string(kPayload) + ")\n"
                      "local args = IO.LauncherArgs.New()\n"
                      "args.ConnectionStr = '" + Peer().Uri() + "'\n"
                      "args.AutoReconnectEnabled = false\n"
                      "IO.WebSocketLauncher.Start('bench', args, function(e) if e == 'OnOpen' then opened = 1 end end)\n"
                      "local function done() answered = answered + 1 end\n"
                      "function ask() IO.WebSocketLauncher.Request('bench', payload, done) end",
                      "bench");
    while (h->Global("opened") == 0) h->Step();
    return h;
  }();
  return *host;
}

std::shared_ptr<io::WebSocketClient> Client() {
  static std::shared_ptr<io::WebSocketClient> client = [] {
    // Called for its effect: the engine must exist before a socket is made.
    Host();
    auto socket = engine::WebSocket::Create(Peer().Uri());
    socket->Open();
    io::LauncherArgs args;
    args.ConnectionStr = Peer().Uri();
    args.AutoReconnectEnabled = false;
    auto c = io::WebSocketClient::Create(socket, args, std::make_shared<Quiet>());
    while (!c->IsOpen()) Host().Step();
    return c;
  }();
  return client;
}

void Report(benchmark::State& state, double ours, double bare) {
  // Above 1 means faster than the bare client, below 1 slower; a bare rate of 0 would make the
  // division meaningless.
  if (bare > 0) state.counters["ratio_to_bare"] = ours / bare;
}

void BM_ClientRequestRoundTrip(benchmark::State& state) {
  auto client = Client();
  const Bytes payload(kPayload, 0x5A);
  int answered = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    // One request is in flight at a time: the next is sent only after the callback has run. That
    // also means no callback holding a reference to `answered` is pending when the function
    // returns.
    const int before = answered;
    client->Request(payload, [&](const mom::Result&) { ++answered; });
    while (answered == before) Host().Step();
  }
  state.SetItemsProcessed(state.iterations());
  Report(state, PerSecond(static_cast<double>(state.iterations()), start), bareTripsPerSecond);
}
BENCHMARK(BM_ClientRequestRoundTrip)->UseRealTime();

void BM_ScriptRequestRoundTrip(benchmark::State& state) {
  hallbench::ScriptHost& host = Host();
  script::LuaFunction ask = host.Function("ask");
  const auto start = Clock::now();
  for (auto _ : state) {
    // The script's counter is never reset between runs, so the wait looks for a change from its
    // present value. The function is looked up once outside the loop, while the reads of the
    // global are part of the measured trip.
    const int before = host.Global("answered");
    ask.Call();
    while (host.Global("answered") == before) host.Step();
  }
  state.SetItemsProcessed(state.iterations());
  Report(state, PerSecond(static_cast<double>(state.iterations()), start), bareTripsPerSecond);
}
BENCHMARK(BM_ScriptRequestRoundTrip)->UseRealTime();

void BM_ClientPush64K(benchmark::State& state) {
  auto client = Client();
  const Bytes data(kPushBytes, 0x33);
  const size_t before = Peer().Received().size();
  const auto start = Clock::now();
  // The host is not stepped in this loop or in the wait below, so the sending has to go on without
  // the main thread's frames.
  for (auto _ : state) client->Push(data);
  Peer().WaitMessages(before + state.iterations(), std::chrono::seconds(60));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPushBytes));
  // Computed after the wait, as in the bare push, so both rates run until the peer has the last
  // message.
  Report(state, PerSecond(static_cast<double>(state.iterations() * kPushBytes), start), barePushBytesPerSecond);
}
BENCHMARK(BM_ClientPush64K)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
