#pragma once
// Stand-in of the phone's vibration motor: counts the vibrations it was asked for.
// Main thread only.

namespace device {

class Vibrator {
 public:
  Vibrator() = delete;

  static void Vibrate();
  static int count();
};

}  // namespace device
