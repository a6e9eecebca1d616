#pragma once
// Stand-in of the phone's location service: whether the user enabled it, start and stop
// (counted), the status and the last position. A started service stays initialising for the
// scripted number of seconds of scaled engine time, then runs or fails. Calls are recorded
// (SdkRecord "location"). Main thread only.

#include <string>

namespace device {

class LocationService {
 public:
  enum class Status { Stopped, Initializing, Running, Failed };
  struct Position {
    float latitude = 0, longitude = 0, altitude = 0;
    float horizontalAccuracy = 0, verticalAccuracy = 0;
    double timestamp = 0;
  };

  static LocationService& Get();
  void Reset();

  bool isEnabledByUser() const { return enabled_; }
  void Start();
  void Stop();
  Status status();
  Position lastData() const { return position_; }
  static const char* StatusName(Status s);

  // ---- the test's side ----
  void SetEnabled(bool on) { enabled_ = on; }
  // After a Start: initialising for `seconds` (< 0: for ever), then `ends` (Running or Failed).
  void SetScript(double seconds, Status ends);
  void SetPosition(const Position& p) { position_ = p; }
  int starts() const { return starts_; }
  int stops() const { return stops_; }

 private:
  LocationService() = default;
  bool enabled_ = true;
  double seconds_ = 0;
  Status ends_ = Status::Running;
  Status status_ = Status::Stopped;
  double startedAt_ = 0;
  Position position_;
  int starts_ = 0, stops_ = 0;
};

}  // namespace device
