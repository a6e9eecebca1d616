#pragma once
// Stand-in of the Android host activity. The bridges call its instance methods by name with
// string arguments; the stand-in records each call so tests and later bridges can read them.
// Main thread only, like the bridge that calls it.

#include <string>
#include <vector>

namespace device {

class HostActivity {
 public:
  struct Call {
    std::string method;
    std::vector<std::string> args;
  };

  // The activity the native layer offers; null when the process runs without one.
  static HostActivity* Current();
  // Makes `activity` the current one (null removes it). The caller keeps ownership.
  static void Install(HostActivity* activity);

  // Runs the named instance method; here it is recorded, and "copyTextToClipboard" also sets
  // the clipboard text that the phone would hold.
  void CallMethod(const std::string& method, std::vector<std::string> args = {});

  const std::vector<Call>& calls() const { return calls_; }
  const std::string& clipboard() const { return clipboard_; }

 private:
  std::vector<Call> calls_;
  std::string clipboard_;
};

}  // namespace device
