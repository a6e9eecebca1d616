// The command socket's receive road and HostCore.ByteBuffer, each beside its floor.
// - Receive: a cmdpeer burst of frames with 64-byte bodies through SocketClient's accumulator to
//   MessageCenter posts, beside a bare asio reader cutting the same frames from the same peer.
// - ByteBuffer: 10^6 mixed fields encoded and decoded, beside a hand-written memcpy codec.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/socket.h>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <atomic>
#include <bit>
#include <cstring>
#include <thread>

#include "net/ByteBuffer.h"
#include "net/CommandFrames.h"
#include "net/SocketClient.h"
#include "script_host/MessageCenter.h"
#include "startup/Util.h"
#include "tools/cmdpeer/Peer.h"

namespace {

constexpr int kBurst = 10000;

cmdpeer::Peer& SharedPeer() {
  static cmdpeer::Peer peer;
  return peer;
}

const cmdpeer::Peer::Bytes& Burst() {
  static const cmdpeer::Peer::Bytes burst = [] {
    cmdpeer::Peer::Bytes out;
    const cmdpeer::Peer::Bytes body(64, 0x5A);
    for (int i = 0; i < kBurst; ++i) {
      const auto frame = cmdpeer::Peer::ServerFrame(static_cast<std::uint16_t>(100 + i % 50), body);
      out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
  }();
  return burst;
}

// Both receive runs wait for their count the same way: the main thread checks it every 50 us,
// while the reading happens on another thread (SocketClient's I/O thread, the floor's reader).
template <class Count>
void WaitFor(std::size_t count, Count&& current) {
  while (current() < count) std::this_thread::sleep_for(std::chrono::microseconds(50));
}

void WaitPosted(std::size_t count) {
  WaitFor(count, [] { return hostcore::MessageCenter::Count(); });
}

void BM_SocketClientReceive(benchmark::State& state) {
  hostcore::Util::hasLog = false;
  auto client = hostcore::SocketClient::New();
  const int accepted = SharedPeer().Connections();
  client->Connect("127.0.0.1", SharedPeer().Port());
  WaitPosted(1);  // connected
  SharedPeer().WaitConnections(accepted + 1);
  hostcore::MessageCenter::Reset();
  for (auto _ : state) {
    SharedPeer().SendRaw(Burst());
    WaitPosted(kBurst);
    state.PauseTiming();
    hostcore::MessageCenter::DealMessage();  // no "Socket" handler: drains the posts unread
    state.ResumeTiming();
  }
  client->Close();
  state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_SocketClientReceive)->Unit(benchmark::kMillisecond)->UseRealTime();

// A floor's connection to the shared peer, which then sends the bursts to it.
void ConnectToPeer(asio::ip::tcp::socket& socket) {
  const int accepted = SharedPeer().Connections();
  socket.connect({asio::ip::address_v4::loopback(), SharedPeer().Port()});
  socket.set_option(asio::ip::tcp::no_delay(true));
  SharedPeer().WaitConnections(accepted + 1);
}

// The floors' accumulator: appends a read to `pending`, cuts the whole frames off its front
// and answers how many there were.
std::size_t CutFrames(std::vector<std::uint8_t>& pending, const std::uint8_t* read, std::size_t n) {
  pending.insert(pending.end(), read, read + n);
  std::size_t at = 0, cut = 0;
  while (pending.size() - at >= 4) {
    std::uint32_t length;
    std::memcpy(&length, pending.data() + at, 4);
    if (pending.size() - at - 4 < length) break;
    benchmark::DoNotOptimize(pending.data() + at + 4);
    at += 4 + length;
    ++cut;
  }
  pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(at));
  return cut;
}

// The floor: a thread of its own reading the same bursts in 8192-byte reads and cutting the
// frames, its count waited for as the posts are.
void BM_BareAsioReceive(benchmark::State& state) {
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  ConnectToPeer(socket);
  std::atomic<std::size_t> frames{0};
  std::thread reader([&] {
    std::vector<std::uint8_t> pending;
    std::array<std::uint8_t, 8192> buffer{};
    std::error_code error;
    std::size_t cut = 0;
    for (;;) {
      const std::size_t n = socket.read_some(asio::buffer(buffer), error);
      if (error) return;  // the shutdown below ends the run
      cut += CutFrames(pending, buffer.data(), n);
      frames.store(cut, std::memory_order_release);
    }
  });
  std::size_t target = 0;
  for (auto _ : state) {
    SharedPeer().SendRaw(Burst());
    target += kBurst;
    WaitFor(target, [&] { return frames.load(std::memory_order_acquire); });
  }
  ::shutdown(socket.native_handle(), SHUT_RDWR);  // the reader's blocking read returns
  reader.join();
  state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_BareAsioReceive)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor as first measured, for comparison: the main thread itself reading and cutting, so
// it waits in its read instead of checking a count.
void BM_BareAsioReceiveOnMain(benchmark::State& state) {
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  ConnectToPeer(socket);
  std::vector<std::uint8_t> pending;
  std::array<std::uint8_t, 8192> buffer{};
  for (auto _ : state) {
    SharedPeer().SendRaw(Burst());
    int frames = 0;
    while (frames < kBurst) {
      const std::size_t n = socket.read_some(asio::buffer(buffer));
      frames += static_cast<int>(CutFrames(pending, buffer.data(), n));
    }
  }
  state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_BareAsioReceiveOnMain)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kFields = 1000000;

// Byte, short, int, long, float, double and a short string, in turn.
void EncodeWith(hostcore::ByteBuffer& b) {
  for (int i = 0; i < kFields; ++i) {
    switch (i % 7) {
      case 0: b.WriteByte(static_cast<std::uint8_t>(i)); break;
      case 1: b.WriteShort(static_cast<std::uint16_t>(i)); break;
      case 2: b.WriteInt(i); break;
      case 3: b.WriteLong(std::int64_t(i) << 20); break;
      case 4: b.WriteFloat(static_cast<float>(i)); break;
      case 5: b.WriteDouble(i * 0.5); break;
      default: b.WriteString("abc"); break;
    }
  }
}

// The hand-written codec: memcpy into a growing buffer, byte swaps for the big-endian floats.
struct MemcpyCodec {
  std::vector<std::uint8_t> bytes;
  std::size_t pos = 0;

  void Put(const void* p, std::size_t n) {
    if (pos + n > bytes.size()) bytes.resize(std::max(bytes.size() * 2, pos + n));
    std::memcpy(bytes.data() + pos, p, n);
    pos += n;
  }
  template <class T>
  void PutValue(T v) { Put(&v, sizeof v); }
  template <class T>
  T GetValue() {
    T v;
    if (pos + sizeof v > bytes.size()) throw std::out_of_range("past the end");
    std::memcpy(&v, bytes.data() + pos, sizeof v);
    pos += sizeof v;
    return v;
  }
  void Encode() {
    for (int i = 0; i < kFields; ++i) {
      switch (i % 7) {
        case 0: PutValue(static_cast<std::uint8_t>(i)); break;
        case 1: PutValue(static_cast<std::uint16_t>(i)); break;
        case 2: PutValue(i); break;
        case 3: PutValue(std::int64_t(i) << 20); break;
        case 4: PutValue(__builtin_bswap32(std::bit_cast<std::uint32_t>(static_cast<float>(i)))); break;
        case 5: PutValue(__builtin_bswap64(std::bit_cast<std::uint64_t>(i * 0.5))); break;
        default: PutValue(std::uint16_t(3)); Put("abc", 3); break;
      }
    }
    bytes.resize(pos);
  }
  double Decode() {
    pos = 0;
    double sum = 0;
    for (int i = 0; i < kFields; ++i) {
      switch (i % 7) {
        case 0: sum += GetValue<std::uint8_t>(); break;
        case 1: sum += GetValue<std::uint16_t>(); break;
        case 2: sum += GetValue<std::int32_t>(); break;
        case 3: sum += static_cast<double>(GetValue<std::int64_t>()); break;
        case 4: sum += std::bit_cast<float>(__builtin_bswap32(GetValue<std::uint32_t>())); break;
        case 5: sum += std::bit_cast<double>(__builtin_bswap64(GetValue<std::uint64_t>())); break;
        default: {
          const std::uint16_t n = GetValue<std::uint16_t>();
          if (pos + n > bytes.size()) throw std::out_of_range("past the end");
          sum += std::string(reinterpret_cast<const char*>(bytes.data() + pos), n).size();
          pos += n;
          break;
        }
      }
    }
    return sum;
  }
};

double DecodeWith(hostcore::ByteBuffer& r) {
  double sum = 0;
  for (int i = 0; i < kFields; ++i) {
    switch (i % 7) {
      case 0: sum += r.ReadByte(); break;
      case 1: sum += r.ReadShort(); break;
      case 2: sum += r.ReadInt(); break;
      case 3: sum += static_cast<double>(r.ReadLong()); break;
      case 4: sum += r.ReadFloat(); break;
      case 5: sum += r.ReadDouble(); break;
      default: sum += r.ReadString().size(); break;
    }
  }
  return sum;
}

void BM_ByteBufferEncode(benchmark::State& state) {
  for (auto _ : state) {
    hostcore::ByteBuffer b;
    EncodeWith(b);
    benchmark::DoNotOptimize(b.Written().data());
  }
  state.SetItemsProcessed(state.iterations() * kFields);
}
BENCHMARK(BM_ByteBufferEncode)->Unit(benchmark::kMillisecond);

void BM_MemcpyEncode(benchmark::State& state) {
  for (auto _ : state) {
    MemcpyCodec c;
    c.Encode();
    benchmark::DoNotOptimize(c.bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * kFields);
}
BENCHMARK(BM_MemcpyEncode)->Unit(benchmark::kMillisecond);

void BM_ByteBufferDecode(benchmark::State& state) {
  hostcore::ByteBuffer w;
  EncodeWith(w);
  const std::vector<std::uint8_t> bytes = w.ToBytes();
  for (auto _ : state) {
    hostcore::ByteBuffer r(bytes);
    benchmark::DoNotOptimize(DecodeWith(r));
  }
  state.SetItemsProcessed(state.iterations() * kFields);
}
BENCHMARK(BM_ByteBufferDecode)->Unit(benchmark::kMillisecond);

void BM_MemcpyDecode(benchmark::State& state) {
  MemcpyCodec c;
  c.Encode();
  for (auto _ : state) {
    MemcpyCodec r;
    r.bytes = c.bytes;  // the same copy the ByteBuffer reader makes
    benchmark::DoNotOptimize(r.Decode());
  }
  state.SetItemsProcessed(state.iterations() * kFields);
}
BENCHMARK(BM_MemcpyDecode)->Unit(benchmark::kMillisecond);

}  // namespace

// The codecs' buffers are megabytes: kept in the heap instead of fresh pages for every
// iteration, so both sides measure encoding rather than page faults.
int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
