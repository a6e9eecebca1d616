#pragma once
// The phone's side of a `hall run`, scripted from one JSON object: the platform, the
// activity's results and answers, permissions, installed packages, battery, signal,
// reachability, messages sent at given frames, the SDK stand-ins ("sdk"), and a record file that
// takes one JSON line per call the phone and its SDKs received when the run ends. A member of the wrong form is warned about
// and skipped, the rest still apply; a file that cannot be read or is not an object refuses
// the run.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/HostActivity.h"
#include "engine/Json.h"

namespace device {

class PhoneFile {
 public:
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;

  // Nothing, with `error` set, when the file is unusable; members are checked by Apply.
  static std::optional<PhoneFile> Read(const std::string& path, std::string& error);

  // Applies the members (after the engine is made, before the first frame): timed messages
  // are handed over here, frame F arriving in the F-th frame's delivery.
  void Apply(HostActivity& activity);
  // Writes the record, when one was asked for; false (warned) when it cannot be written.
  bool WriteRecord(const HostActivity& activity) const;

 private:
  engine::Json document_;
  std::string record_;
  std::size_t openedUrlsBefore_ = 0;
};

}  // namespace device
