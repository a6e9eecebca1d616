#pragma once
// A host object a routine can wait on by polling: it is waited for while MoveNext answers
// true, and the waiter resumes in the first frame that sees it answer false. Main thread only.

#include <memory>

#include "engine/Routine.h"

namespace engine {

class Enumerator {
 public:
  virtual ~Enumerator();
  virtual bool MoveNext() = 0;
  // Starting over is not offered by the host's enumerators.
  virtual void Reset();
};

// co_await WaitWhile(e) in a routine: resumes at the first routine phase after MoveNext
// answers false (at once when it already does).
Routine WaitWhile(std::shared_ptr<Enumerator> e);

}  // namespace engine
