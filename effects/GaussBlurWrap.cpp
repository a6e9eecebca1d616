// GaussBlur: a camera's blur post-effect and its four variables.

#include "effects/GaussBlur.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {

void Tebrix_GaussBlurWrap::Register(script::Binder& b) {
  b.BeginClass<GaussBlur, engine::Behaviour>("GaussBlur")
      .Field("BlurRadius", &GaussBlur::BlurRadius)
      .Field("downSample", &GaussBlur::downSample)
      .Field("iteration", &GaussBlur::iteration)
      .Field("_Material", &GaussBlur::_Material);
}

}  // namespace hostcore
