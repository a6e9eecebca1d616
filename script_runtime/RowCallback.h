#pragma once
// RowCallback<N, Sig>: an engine callback slot (a plain std::function, since the engine knows
// nothing of scripts) as scripts see it: as the callback type of row N of the delegate type
// table. A binding declares the slot's variable with this type; the delegate factory fills the
// hooks at start, so a script function or a row-N callback object becomes the slot's function,
// and reading the slot back gives the same callback object (combinable with `+` and `-`).
// Until the factory runs, the slot behaves as any std::function. Main thread only.

#include <functional>
#include <utility>

#include "script_runtime/DelegateHooks.h"

namespace script {

// Holds the function rather than being one, so handing it to the engine's slot moves the
// function itself (a std::function would otherwise wrap the wrapper, hiding a script's callback
// object and turning an empty slot into a set one).
template <int N, class Sig>
class RowCallback {
 public:
  RowCallback() = default;
  RowCallback(std::nullptr_t) {}                                    // NOLINT: an empty slot
  RowCallback(std::function<Sig> f) : function_(std::move(f)) {}  // NOLINT: from the engine's slot
  operator std::function<Sig>() const& { return function_; }      // NOLINT: into the engine's slot
  operator std::function<Sig>() && { return std::move(function_); }
  const std::function<Sig>& function() const { return function_; }
  explicit operator bool() const { return bool(function_); }

 private:
  std::function<Sig> function_;
};

template <int N, class Sig>
struct RowCallbackHooks {
  static inline std::function<void(lua_State*, const std::function<Sig>&)> push;
  static inline std::function<bool(lua_State*, int)> is;
  static inline std::function<std::function<Sig>(lua_State*, int)> peek;        // never raises
  static inline std::function<std::function<Sig>(lua_State*, int)> fromScript;  // raises on a wrong value
};

template <int N, class Sig>
struct Stack<RowCallback<N, Sig>> {
  using F = RowCallback<N, Sig>;
  using H = RowCallbackHooks<N, Sig>;
  using Plain = Stack<std::function<Sig>>;
  static void Push(lua_State* L, const F& f) {
    if (!f) lua_pushnil(L);
    else if (H::push) H::push(L, f.function());
    else Plain::Push(L, f.function());
  }
  static bool Is(lua_State* L, int idx) { return H::is ? H::is(L, idx) : Plain::Is(L, idx); }
  static F Get(lua_State* L, int idx) { return H::peek ? F(H::peek(L, idx)) : F(Plain::Get(L, idx)); }
  static F Check(lua_State* L, int idx) { return H::fromScript ? F(H::fromScript(L, idx)) : F(Plain::Check(L, idx)); }
  static const char* Name() { return "function"; }
};

}  // namespace script
