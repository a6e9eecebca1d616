#pragma once
// FirebaseManager: on its node's first frame it starts the cloud SDK (the dependency check,
// then the dynamic-link listener, then the initialised flag); it keeps the push token the
// host activity sends and hands every new one to attribution. The SDK's continuations run on
// its threads: they write only the atomic flag and the guarded texts and hand script calls
// to the main thread. No log line holds a whole token (see MaskToken). Static members are
// safe to call from any thread unless marked main thread.

#include <atomic>
#include <optional>
#include <string>

#include "device/CloudSdk.h"
#include "engine/Behaviour.h"

namespace hostcore {

class FirebaseManager : public engine::Behaviour {
 public:
  static bool IsInitialized() { return initialized.load(); }
  static std::string GetFirebaseToken();
  static std::optional<std::string> GetToken();
  static void SetToken(const std::string& token);
  // Receivers of the Android bridge (main thread).
  static void OnFirebaseTokenRsp(const std::string& json);
  static void OnMsgReceived(const std::string& json);

  // Starts messaging through the SDK itself; nothing in the host calls it.
  void InitFirebaseMessaging();
  device::DependencyStatus dependencyStatus() const { return state_->status.load(); }

  // A token as log lines show it: its first 6 characters, "…" and its length.
  static std::string MaskToken(const std::string& token);
  // Back to the start of a run: no token, not initialised (tests).
  static void Reset();

  static inline std::atomic<bool> initialized{false};

 protected:
  void Start() override;

 private:
  // Outlives the component: the check's continuation may answer after it is gone.
  struct State {
    std::atomic<device::DependencyStatus> status{device::DependencyStatus::UnavailableOther};
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace hostcore
