// The hooks of the engine's row-callback slots (script_runtime/RowCallback.h), one set per row of
// the type table; a translation unit of their own, since they instantiate every row again.

#include "script_delegates/DelegateFactory.h"
#include "script_delegates/DelegateObject.h"
#include "script_runtime/RowCallback.h"

namespace script {
namespace {

// The engine's std::function slots declared as row callbacks (RowCallback.h) convert through
// the row's own callback type; a slot filled from a script keeps that callback object inside.
template <class D>
struct RowOf;
template <class Sig, int N>
struct RowOf<Delegate<Sig, DelegateRow<N>>> {
  using Hooks = RowCallbackHooks<N, Sig>;
  using Function = std::function<Sig>;
};
template <class D>
typename RowOf<D>::Function AsFunction(const D& d) {
  if (!d) return nullptr;
  return typename RowOf<D>::Function(d);
}
template <class D>
void FillRowHooks() {
  using H = typename RowOf<D>::Hooks;
  using F = typename RowOf<D>::Function;
  H::push = [](lua_State* L, const F& f) {
    if (const D* held = f.template target<D>()) DelegateObject<D>::Push(L, *held);
    else DelegateObject<D>::Push(L, D(f));
  };
  H::is = &DelegateObject<D>::Check;
  H::peek = [](lua_State* L, int idx) { return AsFunction(DelegateObject<D>::Peek(L, idx)); };
  H::fromScript = [](lua_State* L, int idx) { return AsFunction(DelegateObject<D>::FromScript(L, idx)); };
}

}  // namespace

void DelegateFactory::FillRowCallbackHooks() {
#define HALL_DELEGATE_ROW_HOOKS(N, Module, Name, CppName, ...) FillRowHooks<CppName>();
  HALL_DELEGATE_ROWS(HALL_DELEGATE_ROW_HOOKS)
#undef HALL_DELEGATE_ROW_HOOKS
}

}  // namespace script
