#pragma once
// The base of every script adapter: the function to run, an optional self table passed first,
// and the call method the callback was bound to. The delegate bridge derives one adapter per
// callback type from it and calls through the protected-call operations. Main thread only.

#include <cstdint>
#include <memory>

#include "script_runtime/LuaCall.h"
#include "script_runtime/LuaFunction.h"
#include "script_runtime/LuaTable.h"

namespace script {

class DelegateAdapter {
 public:
  explicit DelegateAdapter(LuaFunction func) : func_(std::move(func)) {}
  DelegateAdapter(LuaFunction func, LuaTable self) : func_(std::move(func)), self_(std::move(self)), withSelf_(true) {}
  virtual ~DelegateAdapter() = default;

  const LuaFunction& func() const { return func_; }
  const LuaTable& self() const { return self_; }
  bool withSelf() const { return withSelf_; }
  // The call method recorded by the creator (opaque to the runtime).
  const void* method() const { return method_; }
  void SetMethod(const void* m) { method_ = m; }

  // Begins a protected call, with self pushed first when the adapter was made with one.
  // Throws ScriptError "LuaFunction has been disposed" when the function is gone.
  void Begin(LuaCall& call) const {
    if (withSelf_) call.Push(self_);
  }
  // Calls with typed arguments and discards the results.
  template <class... A>
  void Call(const A&... args) const {
    LuaCall call(func_);
    Begin(call);
    call.PushAll(args...);
    call.Run();
  }
  // Calls and reads the first result as R.
  template <class R, class... A>
  R Invoke(const A&... args) const {
    LuaCall call(func_);
    Begin(call);
    call.PushAll(args...);
    call.Run();
    return call.Result<R>(0);
  }

  // The map key: the function's reference alone, or with the self table's in the low bits.
  std::int64_t Key() const { return KeyOf(func_, self_, withSelf_); }
  static std::int64_t KeyOf(const LuaFunction& f, const LuaTable& self, bool withSelf) {
    if (!withSelf) return f.Ref();
    const std::int64_t s = self.Ref() > 0 ? self.Ref() : 0;
    return (static_cast<std::int64_t>(f.Ref()) << 32) | s;
  }
  // None when both the function and the self table are gone.
  bool IsNone() const { return func_.IsNone() && self_.IsNone(); }
  friend bool operator==(const DelegateAdapter& a, const DelegateAdapter& b) {
    if (a.IsNone() || b.IsNone()) return a.IsNone() && b.IsNone();
    return !a.func_.IsNone() && a.func_ == b.func_ && a.self_ == b.self_;
  }

 private:
  LuaFunction func_;
  LuaTable self_;
  bool withSelf_ = false;
  const void* method_ = nullptr;
};

}  // namespace script
