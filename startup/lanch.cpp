#include "startup/lanch.h"

#include <string>

#include "engine/Input.h"
#include "engine/Video.h"
#include "startup/AppConst.h"
#include "startup/FadeGraphic.h"
#include "startup/Util.h"

namespace hostcore {

namespace {
void SetActiveIfSet(const engine::Handle<engine::Node>& node, bool on) {
  if (node) node->SetActive(on);
}
}  // namespace

void lanch::Awake() { engine::Input::SetMultiTouchEnabled(false); }

void lanch::Start() {
  if (AppConst::splashMode == 2) {
    StartRoutine(LogoVideo());
    return;
  }
  // Any other mode would leave the client on the splash for ever; it shows the picture.
  if (AppConst::splashMode != 1)
    Util::LogWarning("lanch: unknown splashMode " + std::to_string(AppConst::splashMode) + ", showing the picture");
  StartRoutine(PictureSplash());
}

engine::Routine lanch::PictureSplash() {
  SetActiveIfSet(MainPic, true);
  co_await engine::EndOfFrame{};
  EnterMainScene();
}

engine::Routine lanch::LogoVideo() {
  engine::Video::Play("Logo.mp4", engine::VideoOptions{true, engine::Color::black(), true});
  co_await engine::EndOfFrame{};
  co_await engine::EndOfFrame{};
  EnterMainScene();
}

void lanch::EnterMainScene() {
  SetActiveIfSet(MainPic, false);
  SetActiveIfSet(Main, true);
  SetActiveIfSet(GameManager, true);
  if (!FadeBg) return;
  for (FadeGraphic* graphic : FadeBg->GetComponentsInChildren<FadeGraphic>(true))
    graphic->CrossFadeAlpha(0, kFadeSeconds, true);
}

}  // namespace hostcore
