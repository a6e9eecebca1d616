/*
 * Plays a location fix as a small state machine without a timer: Start stamps the engine time, and
 * the move out of Initializing happens only when status() is asked.
 */
#include "device/LocationService.h"

#include "device/SdkRecord.h"
#include "engine/Time.h"

namespace device {

LocationService& LocationService::Get() {
  static LocationService service;
  return service;
}

// Assigns in place, so references from Get stay valid.
void LocationService::Reset() { *this = LocationService(); }

void LocationService::Start() {
  SdkRecord::Add("location", "Start");
  ++starts_;
  // A Start while initialising or running is counted but does not restart the wait.
  if (status_ == Status::Stopped || status_ == Status::Failed) {
    status_ = Status::Initializing;
    startedAt_ = engine::Time::time();
  }
}

void LocationService::Stop() {
  SdkRecord::Add("location", "Stop");
  ++stops_;
  status_ = Status::Stopped;
}

// Started at 10 with 2 scripted seconds, the first query from 12 on switches to ends_.
LocationService::Status LocationService::status() {
  // Allows the engine's own slack, so whole seconds of float steps reach the script's time.
  if (status_ == Status::Initializing && seconds_ >= 0 && engine::Time::time() - startedAt_ + 1e-6 >= seconds_)
    status_ = ends_;
  return status_;
}

const char* LocationService::StatusName(Status s) {
  switch (s) {
    case Status::Stopped: return "Stopped";
    case Status::Initializing: return "Initializing";
    case Status::Running: return "Running";
    case Status::Failed: return "Failed";
  }
  return "Stopped";
}

void LocationService::SetScript(double seconds, Status ends) {
  seconds_ = seconds;
  ends_ = ends;
}

}  // namespace device
