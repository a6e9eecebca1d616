#pragma once
// The one record of calls that the SDK stand-ins received, in arrival order across every
// stand-in: which SDK, the operation, its typed arguments and the calling thread. Structured
// arguments (configurations, event maps) are kept typed by their stand-in as well; here they
// appear in their text form. Safe to call from any thread.

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "device/Java.h"

namespace device {

struct SdkCall {
  std::string sdk;     // "cloud", "attribution", "support", "social", "review", "location", "crash"
  std::string method;
  JavaArgs args;
  std::thread::id thread;
};

class SdkRecord {
 public:
  SdkRecord() = delete;
  static void Add(std::string sdk, std::string method, JavaArgs args = {});
  static std::vector<SdkCall> All();
  static std::vector<SdkCall> Of(const std::string& sdk, const std::string& method = "");
  static void Clear();
};

// Runs `fn` at once on this thread, or on a new worker thread that is joined before the
// call returns: what the stand-ins answer "from a worker" arrives off the main thread, yet
// before the test's next line.
void RunOn(bool worker, const std::function<void()>& fn);

}  // namespace device
