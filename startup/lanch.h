#pragma once
// lanch: the splash of the first scene. It switches multi-touch off, shows the splash
// picture for one frame (splashMode 1) or plays the logo video (2), then activates the main
// and game-manager nodes and fades the fade layer out. Main thread only.

#include "engine/Behaviour.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace hostcore {

class lanch : public engine::Behaviour {
 public:
  engine::Handle<engine::Node> Main;         // node of the main component
  engine::Handle<engine::Node> MainPic;      // the splash picture
  engine::Handle<engine::Node> GameManager;  // the game-manager node
  engine::Handle<engine::Node> FadeBg;       // the fade layer

  static constexpr float kFadeSeconds = 1.5f;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine PictureSplash();
  engine::Routine LogoVideo();
  void EnterMainScene();
};

}  // namespace hostcore
