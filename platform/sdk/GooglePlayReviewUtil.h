#pragma once
// GooglePlayReviewUtil: the in-app review flow on a component: Review keeps the function and
// starts a routine that requests a flow, launches it and reports the review SDK's error code
// (0: no error) to the function kept when it reports. A routine ends with its component
// without a report. Main thread only.

#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "script_runtime/LuaFunction.h"

namespace hostcore {

class GooglePlayReviewUtil : public engine::Behaviour {
 public:
  script::LuaFunction callback;

  void Review(script::LuaFunction cb);

 private:
  engine::Routine ReviewRoutine();
  void Report(int code);
};

}  // namespace hostcore
