// DragEx: its three script functions and its drag handlers (taking pointer data).

#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "ui/input/PressHelpers.h"

namespace hostcore {
namespace {

using hostui::DragEx;
using Data = std::shared_ptr<engine::PointerData>;

void Begin(DragEx* d, Data p) {
  if (p) d->OnBeginDrag(*p);
}
void Drag(DragEx* d, Data p) {
  if (p) d->OnDrag(*p);
}
void End(DragEx* d, Data p) {
  if (p) d->OnEndDrag(*p);
}

}  // namespace

void Tebrix_DragExWrap::Register(script::Binder& b) {
  b.BeginClass<DragEx, engine::Behaviour>("DragEx")
      .Method("OnBeginDrag", &Begin)
      .Method("OnDrag", &Drag)
      .Method("OnEndDrag", &End)
      .Field("func1", &DragEx::func1)
      .Field("func2", &DragEx::func2)
      .Field("func3", &DragEx::func3);
}

}  // namespace hostcore
