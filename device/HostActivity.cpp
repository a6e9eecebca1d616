#include "device/HostActivity.h"

#include <utility>

namespace device {

namespace {
HostActivity* g_current = nullptr;
}

HostActivity* HostActivity::Current() { return g_current; }

void HostActivity::Install(HostActivity* activity) { g_current = activity; }

void HostActivity::CallMethod(const std::string& method, std::vector<std::string> args) {
  if (method == "copyTextToClipboard" && args.size() == 1) clipboard_ = args[0];
  calls_.push_back(Call{method, std::move(args)});
}

}  // namespace device
