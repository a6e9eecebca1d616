#include "startup/DelayDestroy.h"

#include "engine/Node.h"

namespace hostcore {

void DelayDestroy::Start() { engine::Object::Destroy(node(), Delay); }

}  // namespace hostcore
