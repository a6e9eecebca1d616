#pragma once
// The hand-written bindings added after the generated ones (transform, UI button and component
// helpers). They come with the engine's UI classes; until then the pass registers nothing.

namespace script {
class LuaState;
}

namespace hostcore {

class ManualWrap {
 public:
  ManualWrap() = delete;
  // Main thread only.
  static void Register(script::LuaState& state);
};

}  // namespace hostcore
