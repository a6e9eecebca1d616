/*
 * Forwards a component's transform lookup to its node and its immediate destruction to the current
 * kernel.
 */
#include "engine/Component.h"

#include "engine/Kernel.h"
#include "engine/Transform.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return node_ ? node_->transform() : nullptr; }

void Component::DestroyNow() { Kernel::Current().DestroyComponentNow(this); }

}  // namespace engine
