#pragma once
// Haptics: the handheld's vibration. There is no motor here; each request is counted so that
// tests and the player can see it. Main thread only.

namespace engine {

class Haptics {
 public:
  Haptics() = delete;
  // One short vibration (no duration or pattern).
  static void Vibrate();
  static int vibrations();
  static void Reset();
};

}  // namespace engine
