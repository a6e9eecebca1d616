// ScrollViewMove: a component class with its two commands.

#include "script_delegates/DelegateFactory.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "ui/lists/ScrollViewMove.h"

namespace hostcore {

// Scripts see moveItem as a transform although the component stores a node reference, hence the
// accessor pair instead of a plain field. Assigning null clears the reference.
void Tebrix_ScrollViewMoveWrap::Register(script::Binder& b) {
  using hostui::ScrollViewMove;
  // Naming the base class here ties the script class to the engine's behaviour class.
  b.BeginClass<ScrollViewMove, engine::Behaviour>("ScrollViewMove")
      .Method("MoveRight", &ScrollViewMove::MoveRight)
      .Method("MoveLeft", &ScrollViewMove::MoveLeft)
      .Field("moveSpeed", &ScrollViewMove::moveSpeed)
      .Property("moveItem", &ScrollViewMove::moveItemTransform, &ScrollViewMove::SetMoveItemTransform);
}

}  // namespace hostcore
