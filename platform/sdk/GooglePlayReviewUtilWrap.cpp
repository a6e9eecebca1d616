// GooglePlayReviewUtil (global table): Review, called on a component.
#include "engine/Behaviour.h"
#include "platform/sdk/GooglePlayReviewUtil.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {

void Tebrix_GooglePlayReviewUtilWrap::Register(script::Binder& b) {
  b.BeginClass<GooglePlayReviewUtil, engine::Behaviour>("GooglePlayReviewUtil")
      .Method("Review", &GooglePlayReviewUtil::Review);
}

}  // namespace hostcore
