/*
 * Keeps one mutex-guarded list of calls for the whole process; readers get copies, so later calls
 * or a Clear don't disturb them.
 */
#include "device/SdkRecord.h"

#include <mutex>

namespace device {

namespace {
std::mutex g_mutex;
std::vector<SdkCall> g_calls;  // guarded by g_mutex
}  // namespace

void SdkRecord::Add(std::string sdk, std::string method, JavaArgs args) {
  SdkCall call{std::move(sdk), std::move(method), std::move(args), std::this_thread::get_id()};
  std::lock_guard lock(g_mutex);
  g_calls.push_back(std::move(call));
}

std::vector<SdkCall> SdkRecord::All() {
  std::lock_guard lock(g_mutex);
  return g_calls;
}

// An empty method matches every call of that SDK.
std::vector<SdkCall> SdkRecord::Of(const std::string& sdk, const std::string& method) {
  std::lock_guard lock(g_mutex);
  std::vector<SdkCall> out;
  for (const auto& c : g_calls)
    if (c.sdk == sdk && (method.empty() || c.method == method)) out.push_back(c);
  return out;
}

void SdkRecord::Clear() {
  std::lock_guard lock(g_mutex);
  g_calls.clear();
}

// Since the worker is joined, the caller must not hold a lock that `fn` takes, or both wait
// forever.
void RunOn(bool worker, const std::function<void()>& fn) {
  if (!worker) {
    fn();
    return;
  }
  std::thread t(fn);
  t.join();
}

}  // namespace device
