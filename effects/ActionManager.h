#pragma once
// ActionManager: fire-and-forget tweens of a node with an optional completion call, a pause
// of a node's own tweens, a panel fade-in, button switches, an image colour, the battery level
// and a vibration. Durations go to the tweening library unchanged with its default ease (and
// the defaults DoTween.Init sets). An absent node does nothing and calls nothing.
// Main thread only.

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "script_runtime/LuaFunction.h"

namespace engine {
class Node;
}

namespace hostcore {

class ActionManager {
 public:
  using Fn = script::LuaFunction;

  // The shared object, made on first use; scripts may replace it.
  static std::shared_ptr<ActionManager> inst();
  static void SetInst(std::shared_ptr<ActionManager> m);

  void MoveTo(engine::Node* node, engine::Vector3 dstPos, float dTime, Fn callback);
  void ScaleTo(engine::Node* node, engine::Vector3 scale, float dTime, Fn callback);
  // Adds the angles about the node's own local axes.
  void RotateTo(engine::Node* node, engine::Vector3 angle, float dTime, Fn callback);
  // To the alpha `opacity` itself (not divided by 255); no graphic: no tween, no call.
  void FadeTo(engine::Node* node, int opacity, float dTime, Fn callback);
  // Pauses the tweens whose target is the node (a fade's target is its graphic: not paused).
  void Pause(engine::Node* node);
  // Calls back first, then fades every active graphic of the named panel below Main from
  // transparent to 1.5 over dTime seconds of real time. An unknown panel is an error.
  void UIFadeOut(const std::string& outUiName, float dTime, Fn rpCallback);
  void SetAlpha(engine::Object* image, float r, float g, float b, float a);
  void SetBtnEnable(engine::Node* node, bool on);
  void SetBtnCompEnable(engine::Node* node, bool on);
  float GetBattery();
  void PlayShakeEff();
};

}  // namespace hostcore
