// The message library against its floors: round trips and push throughput over loopback
// beside a bare asio exchange of the same sizes without framing; frame extraction and
// joining alone; the timing wheel beside a std::priority_queue.
#include <benchmark/benchmark.h>

#include <asio/buffer.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <atomic>
#include <cstring>
#include <future>
#include <queue>
#include <random>
#include <thread>

#include "bench/LoopThread.h"
#include "net/mom/ByteReader.h"
#include "net/mom/CircularBuffer.h"
#include "net/mom/Client.h"
#include "net/mom/Extractor.h"
#include "net/mom/Joiner.h"
#include "net/mom/Logger.h"
#include "net/mom/Loop.h"
#include "net/mom/MessageBuilder.h"
#include "net/mom/NullLog.h"
#include "net/mom/Pattern.h"
#include "net/mom/Slicer.h"

namespace {

using hallbench::LoopThread;

using asio::ip::tcp;
using Bytes = std::vector<uint8_t>;

// A blocking loopback server on a thread of its own, serving one connection with `serve`.
class Server {
 public:
  // Port 0 lets the system pick a free port, which Port() then reports. The acceptor is already
  // listening when the thread starts, so a client may connect before accept is reached. A serve
  // function ends by returning or by the exception asio throws when the peer closes; either way
  // the socket is closed here.
  explicit Server(std::function<void(tcp::socket&)> serve)
      : acceptor_(io_, tcp::endpoint(asio::ip::address_v4::loopback(), 0)),
        thread_([this, serve] {
          tcp::socket socket(io_);
          acceptor_.accept(socket);
          socket.set_option(tcp::no_delay(true));
          std::error_code ignored;
          try {
            serve(socket);
          } catch (const std::exception&) {
          }
          socket.close(ignored);
        }) {}
  // Waits for serve to end, so the client's connection must be closed before this runs; with no
  // connection at all, accept would keep the thread waiting.
  ~Server() { thread_.join(); }
  uint16_t Port() const { return acceptor_.local_endpoint().port(); }

 private:
  // The order of these members matters: the acceptor needs the context, and the thread uses both,
  // so it must be constructed last.
  asio::io_context io_;
  tcp::acceptor acceptor_;
  std::thread thread_;
};

// Answers every framed request with a response carrying the same data: one read, then one
// write of every reply it called for. Lean, so that it costs about what the echo's peer does:
// frames are decoded where they were read, a reply of one frame is written in place from the
// request's serial and data, and nothing is allocated per round trip. A message of several
// frames goes through the joiner.
void ServeRequests(tcp::socket& socket) {
  constexpr size_t kRoom = 64 * 1024;
  std::vector<uint8_t> in(kRoom);
  size_t held = 0;  // bytes of a frame not yet whole, kept at the start of `in`
  mom::Joiner joiner;
  Bytes message, out;
  out.reserve(kRoom + kRoom / 4);
  // Appends the reply to one request to out and ignores other patterns. A request with 16 bytes of
  // data is 19 bytes long (pattern, two serial bytes, data), and its reply is 21, as two zero
  // bytes follow the serial.
  auto answer = [&out](std::span<const uint8_t> request) {
    mom::ByteReader reader(request);
    if (static_cast<mom::Pattern>(reader.U8()) != mom::Pattern::Request) return;
    uint16_t serial = reader.U16();
    std::span<const uint8_t> data = reader.Rest();
    const size_t size = 5 + data.size();
    // A reply too long for one slice cannot be written in place, so the library's own encoder
    // splits it.
    if (size > mom::Slicer::kSliceSize) {
      auto reply = *mom::Slicer::Encode(mom::MessageBuilder::Response(serial, 0, data));
      out.insert(out.end(), reply.begin(), reply.end());
      return;
    }
    auto header = mom::Slicer::Header(size, 1, 0);
    const uint8_t fields[] = {static_cast<uint8_t>(mom::Pattern::Response), static_cast<uint8_t>(serial & 0xFF),
                              static_cast<uint8_t>(serial >> 8), 0, 0};
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), std::begin(fields), std::end(fields));
    out.insert(out.end(), data.begin(), data.end());
  };
  for (;;) {
    // New bytes land behind the unfinished frame. That frame is shorter than 4098 bytes, so the
    // read always has room in the 64 KiB buffer.
    size_t end = held + socket.read_some(asio::buffer(in.data() + held, kRoom - held));
    size_t at = 0;
    out.clear();
    while (end - at >= 2) {
      // The length is little-endian and counts the bytes after itself, including the leading slice
      // byte; a 19-byte request therefore has length 20 and takes 22 bytes on the wire.
      const size_t length = in[at] | (in[at + 1] << 8);
      if (length == 0 || length > 4096) return;  // not a stream of frames
      if (end - at < 2 + length) break;
      std::span<const uint8_t> body(in.data() + at + 2, length);
      // A message of a single slice is answered straight from the read buffer, provided the joiner
      // is not in the middle of another message. Other slices are copied, because the joiner takes
      // bytes of its own.
      if (body[0] == 1 && joiner.HeldSlices() == 0)
        answer(body.subspan(1));
      else if (joiner.Add(Bytes(body.begin(), body.end()), message) == mom::Joiner::Outcome::Message)
        answer(message);
      at += 2 + length;
    }
    held = end - at;
    // The leftover may overlap its destination, hence memmove. No span into the buffer is in use
    // by now, since the replies were copied to out.
    std::memmove(in.data(), in.data() + at, held);
    if (!out.empty()) asio::write(socket, asio::buffer(out));
  }
}

void ServeEcho(tcp::socket& socket) {
  uint8_t data[4096];
  for (;;) {
    size_t n = socket.read_some(asio::buffer(data));
    asio::write(socket, asio::buffer(data, n));
  }
}

// Counts pushed bytes and fulfils done once when target is reached. It starts disarmed, with
// reported true, so the round-trip benchmark never triggers it; the push benchmark arms it for
// each iteration.
struct Counter : mom::IDispatcher {
  void OnPush(mom::Session&, std::span<const uint8_t> data) override {
    // The added 1 stands for the pattern byte, which is not part of data, so a full push counts as
    // 4095 bytes.
    bytes += data.size() + 1;
    if (bytes >= target && !reported) {
      reported = true;
      done.set_value();
    }
  }
  void OnRequest(mom::Session&, std::span<const uint8_t>, Answer) override {}
  void OnClose(mom::Session&, mom::SessionCloseReason) override {}
  void OnOpen(mom::Session&) override { opened.set_value(); }
  void OnError(const std::string&) override {}
  size_t bytes = 0;
  size_t target = SIZE_MAX;
  bool reported = true;
  std::promise<void> opened, done;
};

// Blocks until OnOpen has run, so the loop must already be running on another thread. Reconnecting
// is off, which keeps opened from being fulfilled a second time; a promise throws on that.
std::shared_ptr<mom::Client> Connect(mom::Loop& loop, uint16_t port, std::shared_ptr<Counter> counter) {
  mom::Client::Config config;
  config.Host = "127.0.0.1";
  config.Port = port;
  config.AutoReconnectEnabled = false;
  config.Dispatcher = counter;
  auto client = mom::Client::Create(config, loop);
  client->Start();
  counter->opened.get_future().wait();
  return client;
}

constexpr int kChain = 1000;

void BM_MomRoundTrip(benchmark::State& state) {
  mom::Logger::Set(std::make_shared<mom::NullLog>());
  Server server(ServeRequests);
  LoopThread lt;
  auto counter = std::make_shared<Counter>();
  auto client = Connect(lt.loop, server.Port(), counter);
  Bytes payload(static_cast<size_t>(state.range(0)), 0x5A);
  for (auto _ : state) {
    std::promise<void> done;
    auto left = std::make_shared<int>(kChain);
    // Each answer sends the next request from the loop thread, so the 1000 trips of an iteration
    // share a single hand-over from this thread. The function captures the pointer that owns it,
    // which keeps it alive between answers.
    auto next = std::make_shared<std::function<void()>>();
    *next = [&, left, next] {
      client->GetSession()->Request(payload, [&, left, next](const mom::Result&) {
        if (--*left == 0) return done.set_value();
        (*next)();
      });
    };
    lt.loop.Perform([next] { (*next)(); });
    done.get_future().wait();
    // Clearing the function breaks that ownership cycle, which would otherwise leak. It is done on
    // the loop thread so that it cannot destroy the function while the last answer is still using
    // it.
    lt.loop.Perform([next] { *next = nullptr; });
  }
  state.SetItemsProcessed(state.iterations() * kChain);
  std::promise<void> stopped;
  lt.loop.Perform([&] {
    client->Stop();
    stopped.set_value();
  });
  // The client has to be stopped before the function returns, or the server's destructor would
  // wait on an open connection.
  stopped.get_future().wait();
}
// Wall time is used because the work happens on other threads while this one sleeps in wait.
BENCHMARK(BM_MomRoundTrip)->Arg(16)->Arg(1024)->UseRealTime();

void BM_AsioEchoRoundTrip(benchmark::State& state) {
  Server server(ServeEcho);
  asio::io_context io;
  tcp::socket socket(io);
  socket.connect(tcp::endpoint(asio::ip::address_v4::loopback(), server.Port()));
  socket.set_option(tcp::no_delay(true));
  Bytes payload(static_cast<size_t>(state.range(0)), 0x5A), reply(payload.size());
  for (auto _ : state) {
    for (int i = 0; i < kChain; ++i) {
      asio::write(socket, asio::buffer(payload));
      // The echo may come back in pieces, so read waits for the whole reply before the next write.
      asio::read(socket, asio::buffer(reply));
    }
  }
  state.SetItemsProcessed(state.iterations() * kChain);
}
BENCHMARK(BM_AsioEchoRoundTrip)->Arg(16)->Arg(1024)->UseRealTime();

constexpr size_t kPushBytes = 64 << 20;
constexpr size_t kPushSize = 4095;  // one full frame per push

// The server pushes 4 KiB messages as fast as the client takes them; each iteration waits for
// another 64 MiB to reach the dispatcher. Stopping the client ends the server's writes.
void BM_MomPushThroughput(benchmark::State& state) {
  mom::Logger::Set(std::make_shared<mom::NullLog>());
  Bytes framed = *mom::Slicer::Encode(mom::MessageBuilder::Push(Bytes(kPushSize - 1, 0x33)));
  Bytes burst;
  // 64 frames of 4098 bytes make a burst of 262,272 bytes, the same size as the chunk in the bare
  // asio run.
  for (size_t i = 0; i < 64; ++i) burst.insert(burst.end(), framed.begin(), framed.end());
  // The loop ends only when a write throws after the client closes. The burst is captured by
  // reference and declared before the server, so it outlives the thread.
  Server server([&](tcp::socket& s) {
    for (;;) asio::write(s, asio::buffer(burst));
  });
  LoopThread lt;
  auto counter = std::make_shared<Counter>();
  auto client = Connect(lt.loop, server.Port(), counter);
  // The target is a running total because the server keeps pushing between iterations and the byte
  // count is never reset. The first 67,108,864 bytes take 16,389 pushes of 4095.
  size_t target = 0;
  for (auto _ : state) {
    target += kPushBytes;
    // Held by a shared pointer because a promise can only be moved, while a callable kept in a
    // std::function must be copyable.
    auto reached = std::make_shared<std::promise<void>>();
    auto future = reached->get_future();
    // The counter is armed on the loop thread, where OnPush also changes it, so its fields need no
    // lock.
    lt.loop.Perform([&, reached] {
      counter->done = std::move(*reached);
      counter->target = target;
      counter->reported = false;
      // Pushes that arrived between iterations may already have passed the target; it is then
      // reported here instead of waiting for another push.
      if (counter->bytes >= target) {
        counter->reported = true;
        counter->done.set_value();
      }
    });
    future.wait();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPushBytes));
  std::promise<void> stopped;
  lt.loop.Perform([&] {
    counter->target = SIZE_MAX;
    client->Stop();
    stopped.set_value();
  });
  stopped.get_future().wait();
}

void BM_AsioPushThroughput(benchmark::State& state) {
  Bytes chunk(64 * (kPushSize + 3), 0x33);
  Server server([&](tcp::socket& s) {
    for (;;) asio::write(s, asio::buffer(chunk));
  });
  asio::io_context io;
  tcp::socket socket(io);
  socket.connect(tcp::endpoint(asio::ip::address_v4::loopback(), server.Port()));
  uint8_t data[4096];
  for (auto _ : state) {
    size_t got = 0;
    while (got < kPushBytes) got += socket.read_some(asio::buffer(data));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPushBytes));
  // Closing the socket makes the server's endless write throw, which lets its thread be joined.
  socket.close();
}

void BM_ExtractAndJoin4K(benchmark::State& state) {
  mom::Logger::Set(std::make_shared<mom::NullLog>());
  Bytes stream;
  Bytes framed = *mom::Slicer::Encode(Bytes(4095, 0x77));
  for (int i = 0; i < 256; ++i) stream.insert(stream.end(), framed.begin(), framed.end());
  mom::CircularBuffer buffer(4096);
  mom::Extractor extractor(4096);
  mom::Joiner joiner;
  Bytes message;
  for (auto _ : state) {
    size_t at = 0;
    while (at < stream.size()) {
      // Write may take only part of what it is offered, so the position moves by what it returned,
      // and Process then drains the buffer for the next round.
      at += buffer.Write(std::span(stream).subspan(at));
      int count = 0;
      extractor.Process(buffer, count);
      for (auto& body : extractor.Packages) joiner.Add(std::move(body), message);
      extractor.Packages.clear();
    }
    benchmark::DoNotOptimize(message.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ExtractAndJoin4K);

constexpr int kTimers = 100000;

// Add 10^5 timers over 10 s, cancel every other one, run the clock until all have fired.
// Timer objects are made once, as the heap's entries are, so both measure their structure.
void BM_WheelAddCancelFire(benchmark::State& state) {
  // The same seed and the same order of draws as in the priority queue run give both structures
  // identical delays, from 0 to 9999.
  std::mt19937 rng(1);
  mom::TimerManager wheel;
  int fired = 0;
  std::vector<std::shared_ptr<mom::Timer>> timers(kTimers);
  for (auto& t : timers) {
    t = mom::Timer::Create(wheel, rng() % 10000);
    t->Arrived = [&fired](mom::Timer&) { ++fired; };
  }
  for (auto _ : state) {
    for (auto& t : timers) t->Start();
    // Every even index is cancelled, so 50,000 timers are left to fire. Start arms all of them
    // again in the next iteration.
    for (int i = 0; i < kTimers; i += 2) wheel.Remove(*timers[i]);
    wheel.Update(wheel.Jiffies() + 10000);
    benchmark::DoNotOptimize(fired);
  }
  state.SetItemsProcessed(state.iterations() * kTimers);
}
BENCHMARK(BM_WheelAddCancelFire)->Unit(benchmark::kMillisecond);

void BM_PriorityQueueAddCancelFire(benchmark::State& state) {
  std::mt19937 rng(1);
  std::vector<uint32_t> dues(kTimers);
  for (auto& d : dues) d = rng() % 10000;
  int fired = 0;
  std::vector<std::function<void()>> callbacks(kTimers, [&fired] { ++fired; });
  std::vector<char> cancelled(kTimers, 0);
  using Item = std::pair<int64_t, int>;
  for (auto _ : state) {
    // std::greater puts the earliest due time on top, with equal times ordered by index.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    std::fill(cancelled.begin(), cancelled.end(), 0);
    for (int i = 0; i < kTimers; ++i) queue.push({dues[i], i});
    // A priority_queue cannot remove from its middle, so cancelled entries are only marked; they
    // are still popped when due, and their callback is skipped.
    for (int i = 0; i < kTimers; i += 2) cancelled[i] = 1;
    for (int64_t now = 0; now <= 10000; ++now)
      while (!queue.empty() && queue.top().first <= now) {
        // The index is copied before pop, which invalidates the reference top returned.
        int id = queue.top().second;
        queue.pop();
        if (!cancelled[id]) callbacks[id]();
      }
    benchmark::DoNotOptimize(fired);
  }
  state.SetItemsProcessed(state.iterations() * kTimers);
}
BENCHMARK(BM_PriorityQueueAddCancelFire)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_AsioPushThroughput)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MomPushThroughput)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
