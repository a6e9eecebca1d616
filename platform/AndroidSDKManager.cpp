/*
 * Registers the live component in one file-wide handle, fetches the host activity in Init, and
 * routes activity calls through a check that throws when there is none.
 */
#include "platform/AndroidSDKManager.h"

#include <stdexcept>

#include "engine/Log.h"

namespace hostcore {

namespace {
engine::Handle<AndroidSDKManager> g_instance;
}

AndroidSDKManager* AndroidSDKManager::instance() { return g_instance.get(); }

void AndroidSDKManager::Awake() { g_instance = this; }

void AndroidSDKManager::OnDestroy() {
  // Only the registered instance clears the handle, so destroying an older one leaves its
  // successor in place.
  if (g_instance.get() == this) g_instance.reset();
}

void AndroidSDKManager::Init() {
  activity_ = device::HostActivity::Current();
  if (!activity_) engine::Log::Warning("AndroidSDKManager.Init: no host activity on this platform");
}

void AndroidSDKManager::CopyToClipboard(const std::string& input) {
  Activity("CopyToClipboard").CallMethod("copyTextToClipboard", {input});
}

device::HostActivity& AndroidSDKManager::Activity(const char* operation) const {
  if (!activity_) throw std::logic_error(std::string("AndroidSDKManager.") + operation + ": no host activity");
  return *activity_;
}

}  // namespace hostcore
