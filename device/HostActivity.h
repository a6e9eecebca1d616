#pragma once
// Stand-in of the Android host activity, offered as the static field "currentActivity" of
// the player class (kPlayerClass) while installed. Every method the bridges call exists under
// its Java name and types; tests set results, installed packages and answers, and read the
// record of calls. An answer is a message to the bridge's node sent when the method runs,
// after some frames or from a worker thread; unsolicited messages go the same way.
// Calls come on the main thread; the record and the settings are guarded, so a test may
// read them from anywhere. Each method's settings sit in a slot of its own, found by the
// method's place in Methods(), and a call repeated with the same arguments only counts up its
// record entry, so a script polling a device fact every frame does not grow the record.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "device/Java.h"

namespace device {

class HostActivity : public JavaObject {
 public:
  struct Call {
    std::string method;
    JavaArgs args;
  };
  // What the activity sends back when a method runs.
  struct Answer {
    std::string message;                // receiver method on the bridge's node
    std::optional<std::string> text;    // null stays null
    int frames = 0;                     // frames held back: 0 arrives next frame, N the N frames after
    bool fromWorker = false;            // sent from a worker thread instead
  };

  HostActivity();
  ~HostActivity() override;

  // The activity the player class offers; null when none is installed.
  static std::shared_ptr<HostActivity> Current();
  // Registers the player class with `activity` in "currentActivity" (null unregisters it).
  static void Install(std::shared_ptr<HostActivity> activity);

  // ---- test control ----
  void SetResult(const std::string& method, JavaValue value);
  // The method throws a JavaException with `message`.
  void SetThrow(const std::string& method, std::string message);
  // The method no longer exists.
  void Remove(const std::string& method);
  void SetAnswer(const std::string& method, std::optional<Answer> answer);
  void SetInstalledPackages(std::vector<std::string> packages);
  // Node that messages go to; "Main" by default.
  void SetBridgeNode(std::string node);
  // An unsolicited message; node "" means the bridge's node.
  void Send(const Answer& message, const std::string& node = "");

  std::vector<Call> calls() const;
  std::vector<Call> CallsOf(const std::string& method) const;
  std::string clipboard() const;

  // The methods of the activity with their Java types, in declaration order.
  struct Signature {
    const char* name;
    std::vector<JavaValue::Kind> params;
    JavaValue::Kind result;
  };
  static const std::vector<Signature>& Methods();

 private:
  // What the test set for one method.
  struct Slot {
    JavaValue result;                  // none: the kind's zero
    std::optional<std::string> throws;
    std::optional<Answer> answer;
  };
  // Calls in order; `times` identical calls in a row share one entry.
  struct Record {
    std::size_t method;  // index into Methods()
    std::size_t times;
    JavaArgs args;
  };

  void Declare(std::size_t method);
  JavaValue Run(std::size_t method, const JavaArgs& args);
  [[gnu::noinline]] void AnswerCall(std::unique_lock<std::mutex> lock, const Answer& held);
  void Deliver(const Answer& a, const std::string& node);
  // The slot of a method of Methods(); null for any other name.
  Slot* SlotOf(const std::string& method);

  mutable std::mutex mutex_;
  std::vector<Record> records_;
  std::vector<Slot> slots_;
  std::vector<std::string> packages_;
  std::string clipboard_;
  std::string bridgeNode_ = "Main";
  std::vector<std::thread> workers_;
};

}  // namespace device
