#pragma once
// A message-library loop running on a thread of its own for as long as the object lives, as the
// player's network thread does.

#include <thread>

#include "net/mom/Loop.h"

namespace hallbench {

struct LoopThread {
  LoopThread() : thread([this] { loop.Run(); }) {}
  ~LoopThread() {
    loop.Stop();
    thread.join();
  }
  LoopThread(const LoopThread&) = delete;
  LoopThread& operator=(const LoopThread&) = delete;

  mom::Loop loop;
  std::thread thread;  // after `loop`, which it runs
};

}  // namespace hallbench
