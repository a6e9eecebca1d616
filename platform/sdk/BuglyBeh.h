#pragma once
// BuglyBeh: configures and starts the crash-report agent on its node's first frame, with the
// exclusion list set on the node (field "ExIncludeException"). Main thread only.

#include <string>
#include <vector>

#include "engine/Behaviour.h"

namespace hostcore {

class BuglyBeh : public engine::Behaviour {
 public:
  BuglyBeh();
  std::vector<std::string> ExIncludeException;

 protected:
  void Start() override;
};

}  // namespace hostcore
