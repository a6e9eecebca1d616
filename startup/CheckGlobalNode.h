#pragma once
// CheckGlobalNode: keeps one persistent global node across scenes. The first scene load turns
// its template into the global node; a later load of the same scene destroys its new
// template. Main thread only.

#include <string>

#include "engine/Behaviour.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace hostcore {

class CheckGlobalNode : public engine::Behaviour {
 public:
  engine::Handle<engine::Node> GlobalNodePre;             // the template present in the scene
  std::string GlobalObjName;                              // the global node's name
  engine::Handle<engine::Node> SplashFromLoadingToLogin;  // optional

 protected:
  void Start() override;
};

}  // namespace hostcore
