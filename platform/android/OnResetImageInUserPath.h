#pragma once
// OnResetImageInUserPath: on its first frame shows the picture `ImageName` of the user folder
// on `Target`'s raw image and sizes `Target`'s rectangle to it; nothing without the file or a
// target. Main thread only.

#include <string>

#include "engine/Behaviour.h"
#include "engine/ui/NodeRef.h"

namespace hostcore {

class OnResetImageInUserPath : public engine::Behaviour {
 public:
  OnResetImageInUserPath();

  engine::NodeRef Target;
  std::string ImageName = "loading.jpg";

 protected:
  void Start() override;
};

}  // namespace hostcore
