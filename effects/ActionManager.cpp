#include "effects/ActionManager.h"

#include <stdexcept>

#include "engine/Haptics.h"
#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "platform/DeviceBattery.h"
#include "startup/Main.h"

namespace hostcore {
namespace {

namespace tw = engine::tween;

std::shared_ptr<ActionManager>& Shared() {
  static std::shared_ptr<ActionManager> inst;
  return inst;
}

void CallAtEnd(tw::Tween* t, ActionManager::Fn callback) {
  if (callback) t->OnComplete([callback = std::move(callback)] { callback.Call(); });
}

}  // namespace

std::shared_ptr<ActionManager> ActionManager::inst() {
  if (!Shared()) Shared() = std::make_shared<ActionManager>();
  return Shared();
}

void ActionManager::SetInst(std::shared_ptr<ActionManager> m) { Shared() = std::move(m); }

void ActionManager::MoveTo(engine::Node* node, engine::Vector3 dstPos, float dTime, Fn callback) {
  if (node) CallAtEnd(tw::LocalMove(node->transform(), dstPos, dTime, false), std::move(callback));
}

void ActionManager::ScaleTo(engine::Node* node, engine::Vector3 scale, float dTime, Fn callback) {
  if (node) CallAtEnd(tw::Scale(node->transform(), scale, dTime), std::move(callback));
}

void ActionManager::RotateTo(engine::Node* node, engine::Vector3 angle, float dTime, Fn callback) {
  if (node)
    CallAtEnd(tw::LocalRotate(node->transform(), angle, dTime, tw::RotateMode::kLocalAxisAdd), std::move(callback));
}

void ActionManager::FadeTo(engine::Node* node, int opacity, float dTime, Fn callback) {
  if (!node) return;
  auto* g = node->GetComponent<engine::Graphic>();
  if (!g) return;
  CallAtEnd(tw::Fade(g, static_cast<float>(opacity), dTime), std::move(callback));
}

void ActionManager::Pause(engine::Node* node) {
  if (node) tw::Tweens::Pause(node->transform());
}

void ActionManager::UIFadeOut(const std::string& outUiName, float dTime, Fn rpCallback) {
  if (rpCallback) rpCallback.Call();
  Main* main = Main::Inst();
  engine::Node* panel = main ? main->node()->FindChild(outUiName) : nullptr;
  if (!panel) throw std::invalid_argument("ActionManager.UIFadeOut: no panel named \"" + outUiName + "\" below Main");
  std::vector<engine::Graphic*> graphics;
  for (engine::Graphic* g : panel->GetComponentsInChildren<engine::Graphic>(false))
    if (g->isActiveAndEnabled()) graphics.push_back(g);
  // Transparent at once, then up past full opacity (1.5) over dTime of real time.
  for (engine::Graphic* g : graphics) g->CrossFadeAlpha(0, 0, true);
  for (engine::Graphic* g : graphics) g->CrossFadeAlpha(1.5f, dTime, true);
}

void ActionManager::SetAlpha(engine::Object* image, float r, float g, float b, float a) {
  auto* graphic = dynamic_cast<engine::Graphic*>(image);
  if (!graphic) throw std::invalid_argument("ActionManager.SetAlpha: image is nil or not a UI graphic");
  graphic->SetColor({r, g, b, a});
}

void ActionManager::SetBtnEnable(engine::Node* node, bool on) {
  if (!node) return;
  if (auto* button = node->GetComponent<engine::Button>()) button->SetInteractable(on);
}

void ActionManager::SetBtnCompEnable(engine::Node* node, bool on) {
  if (!node) return;
  if (auto* button = node->GetComponent<engine::Button>()) button->SetEnabled(on);
}

float ActionManager::GetBattery() { return DeviceBattery::Level(); }

void ActionManager::PlayShakeEff() { engine::Haptics::Vibrate(); }

}  // namespace hostcore
