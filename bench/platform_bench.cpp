// The phone bridges against their floors: Client.GetDeviceId() from a script beside a plain
// bound static of the runtime, a native message from a worker to its receiver beside a bare
// mutex-and-deque hand-over, and GetImageBytes on a 4 MiB photo beside OpenSSL's decoder.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <any>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/ScriptHost.h"
#include "device/HostActivity.h"
#include "device/Permissions.h"
#include "engine/NativeMessages.h"
#include "engine/Reflection.h"
#include "platform/android/AndroidSDKManager.h"
#include "script_runtime/Bindings.h"
#include "startup/Base64Codec.h"

namespace {

// Sets how many calls or messages one timed iteration covers in the script and message benchmarks.
// Each bridge is measured beside a simpler path that does a comparable job with the same input.
// Script calls run inside a Lua loop, messages go from a joined worker thread to a frame step, and
// the image benchmarks decode one generated Base64 text. Items processed are iterations times this
// count, so the reported rates are per call or per message.
constexpr int kLoop = 1000;

// ---- a bridge call from a script ----

std::string PlainDeviceId() { return "stand-in-device-id"; }
struct Plain {};

// The body is pasted into the loop as source, so it must be complete Lua statements. Looping
// inside the script spreads the one host-to-script call over 1,000 bridge calls.
void ScriptLoop(benchmark::State& st, hallbench::ScriptHost& host, const char* body) {
  host.Lua().DoString(std::string("function loop() for i = 1, ") + std::to_string(kLoop) + " do " + body + " end end");
  script::LuaFunction loop = host.Function("loop");
  for (auto _ : st) {
    script::LuaCall call(loop);
    call.Run();
  }
  st.SetItemsProcessed(st.iterations() * kLoop);
}

void BM_ClientGetDeviceId(benchmark::State& st) {
  hallbench::ScriptHost host("hall-bench-platform");
  auto activity = std::make_shared<device::HostActivity>();
  // A canned answer with the same text as PlainDeviceId, so both benchmarks hand the script an
  // equal string.
  activity->SetResult("getDeviceId", device::JavaValue("stand-in-device-id"));
  device::HostActivity::Install(activity);
  // The result of Find is used unchecked: the script host must already have made a node named
  // Main.
  engine::Node::Find("Main")->AddComponent<hostcore::AndroidSDKManager>();
  host.Lua().DoString("Client.Init()");
  ScriptLoop(st, host, "local id = Client.GetDeviceId()");
  // Takes the activity out again, so that it doesn't stay installed for the benchmarks that run
  // afterwards.
  device::HostActivity::Install(nullptr);
}
BENCHMARK(BM_ClientGetDeviceId);

void BM_ClientGetDeviceId_PlainBinding(benchmark::State& st) {
  hallbench::ScriptHost host("hall-bench-platform");
  script::Binder b(host.Lua());
  b.BeginModule("");
  b.BeginClass<Plain>("PlainDevice").Static("GetDeviceId", &PlainDeviceId);
  b.EndModule();
  b.Finish();
  ScriptLoop(st, host, "local id = PlainDevice.GetDeviceId()");
}
BENCHMARK(BM_ClientGetDeviceId_PlainBinding);

// ---- a message from a worker thread to the main thread ----

struct Inbox : engine::Behaviour {
  std::size_t bytes = 0;
  // The cast throws std::bad_any_cast unless the argument holds exactly an optional string, and
  // the optional must have a value. Casting to a reference avoids copying the text.
  void Take(const std::any& arg) { bytes += std::any_cast<const std::optional<std::string>&>(arg)->size(); }
};

void BM_NativeMessageFromWorker(benchmark::State& st) {
  engine::Engine engine;
  engine::Reflection::Declare<Inbox>("BenchInbox").Message("Take", &Inbox::Take);
  Inbox* inbox = engine::Node::New("phone")->AddComponent<Inbox>();
  for (auto _ : st) {
    std::thread worker([] {
      for (int i = 0; i < kLoop; ++i) engine::NativeMessages::Send("phone", "Take", std::string("/sdcard/a.jpg"));
    });
    // Joining first means all 1,000 sends are done before the frame starts. The time therefore
    // covers starting a thread, sending and the frame, with no overlap between them.
    worker.join();
    engine.Step(1.0f / 60);
  }
  benchmark::DoNotOptimize(inbox->bytes);
  st.SetItemsProcessed(st.iterations() * kLoop);
}
BENCHMARK(BM_NativeMessageFromWorker);

// The same frame with the worker but no message: what a frame costs on its own.
void BM_NativeMessageFromWorker_FrameAlone(benchmark::State& st) {
  engine::Engine engine;
  engine::Node::New("phone")->AddComponent<Inbox>();
  for (auto _ : st) {
    std::thread worker([] {});
    worker.join();
    engine.Step(1.0f / 60);
  }
  // No item is handled here; the same count is used so that this per-item cost can be subtracted
  // from the message benchmark's.
  st.SetItemsProcessed(st.iterations() * kLoop);
}
BENCHMARK(BM_NativeMessageFromWorker_FrameAlone);

void BM_NativeMessageFromWorker_MutexDeque(benchmark::State& st) {
  std::mutex mutex;
  std::deque<std::optional<std::string>> queue;
  std::size_t bytes = 0;
  for (auto _ : st) {
    std::thread worker([&] {
      for (int i = 0; i < kLoop; ++i) {
        // Locked once per message, as separate senders would do, rather than once for the batch.
        std::lock_guard lock(mutex);
        queue.emplace_back(std::string("/sdcard/a.jpg"));
      }
    });
    worker.join();
    std::deque<std::optional<std::string>> taken;
    {
      std::lock_guard lock(mutex);
      // The swap empties the shared queue in one short lock, and the strings are then read outside
      // it.
      taken.swap(queue);
    }
    for (const auto& t : taken) bytes += t->size();
  }
  benchmark::DoNotOptimize(bytes);
  st.SetItemsProcessed(st.iterations() * kLoop);
}
BENCHMARK(BM_NativeMessageFromWorker_MutexDeque);

// ---- a 4 MiB photo in Base64 ----

std::string Photo() {
  std::vector<std::uint8_t> bytes(4 << 20);
  std::uint32_t x = 12345;
  // Unsigned arithmetic wraps at 32 bits, and the top byte is kept because the low bits of such a
  // generator repeat after short cycles. The first byte comes out as 5.
  for (auto& b : bytes) b = static_cast<std::uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
  return hostcore::Base64Codec::Encode(bytes);
}

void BM_GetImageBytes4MiB(benchmark::State& st) {
  engine::Engine engine;
  auto* bridge = engine::Node::New("Main")->AddComponent<hostcore::AndroidSDKManager>();
  const std::optional<std::string> text = Photo();
  for (auto _ : st) bridge->GetImageBytes(text);
  // Counts Base64 characters, not decoded bytes, as the OpenSSL benchmark does, so the two rates
  // compare directly.
  st.SetBytesProcessed(st.iterations() * static_cast<std::int64_t>(text->size()));
}
BENCHMARK(BM_GetImageBytes4MiB)->Unit(benchmark::kMillisecond);

void BM_GetImageBytes4MiB_EVPDecodeBlock(benchmark::State& st) {
  const std::string text = Photo();
  for (auto _ : st) {
    // EVP_DecodeBlock writes 3 bytes for every 4 characters and counts padding as zero bytes.
    // 4,194,304 bytes encode to 5,592,408 padded characters, so the buffer needs 4,194,306, two
    // more than the photo.
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(out.data());
  }
  st.SetBytesProcessed(st.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_GetImageBytes4MiB_EVPDecodeBlock)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
