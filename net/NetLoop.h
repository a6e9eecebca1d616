#pragma once
// The process's one network loop thread, shared by the TCP and WebSocket launchers: the first
// Start runs mom::Loop::Ins() on a new thread with EngineLogger in the library's logger slot;
// later calls start nothing. Once stopped it stays stopped for the rest of the process.

namespace io {

class NetLoop {
 public:
  NetLoop() = delete;

  // Starts the loop thread unless some caller already did or it was stopped; answers whether
  // this call started it. Safe to call from any thread.
  static bool Start();
  static bool Started();  // Safe to call from any thread.
  // Hands Loop.Stop to the loop, behind every job queued before; final. Safe to call from any thread.
  static void Stop();
  static bool Stopped();  // Safe to call from any thread.
  // Waits until the loop thread has drained and ended (after Stop). Main thread only.
  static void Join();
};

}  // namespace io
