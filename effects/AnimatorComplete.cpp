#include "effects/AnimatorComplete.h"

#include "engine/Node.h"
#include "engine/Reflection.h"
#include "engine/ui/CanvasGroup.h"

namespace hostcore {

void AnimatorComplete::OnEnable() {
  if (node()->GetComponent<engine::CanvasGroup>()) return;
  node()->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
}

void AnimatorComplete::OnComplete() {
  if (onComplete) {
    auto fn = onComplete;  // a copy: the callback may play again and replace it
    fn();
  }
}

void AnimatorComplete::Declare() {
  engine::Reflection::Declare<AnimatorComplete>("AnimatorComplete").Message("OnComplete", &AnimatorComplete::OnComplete);
}

}  // namespace hostcore
