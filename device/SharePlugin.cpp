/*
 * Stores opened requests in one mutex-guarded list, where a request's position is its index: the
 * first is 0, and Reset starts again from there.
 */
#include "device/SharePlugin.h"

#include <mutex>

#include "engine/NativeMessages.h"

namespace device {

namespace {
struct State {
  std::mutex mutex;
  std::vector<SharePlugin::Request> requests;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

std::size_t SharePlugin::Open(Request request) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.requests.push_back(std::move(request));
  return s.requests.size() - 1;
}

// The completion is copied out under the lock and posted after it is released. It stays in the
// request, so completing the same index twice posts it twice.
bool SharePlugin::Complete(std::size_t index, int result, const std::string& app) {
  std::function<void(int, const std::string&)> completion;
  {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (index >= s.requests.size()) return false;
    completion = s.requests[index].completion;
  }
  if (!completion) return false;
  engine::NativeMessages::Post([completion, result, app] { completion(result, app); });
  return true;
}

std::vector<SharePlugin::Request> SharePlugin::requests() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.requests;
}

void SharePlugin::Reset() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.requests.clear();
}

}  // namespace device
