/*
 * Polls an enumerator once per resumption until MoveNext answers false; a null one ends at once.
 */
#include "engine/Enumerator.h"

#include <stdexcept>

namespace engine {

Enumerator::~Enumerator() = default;

void Enumerator::Reset() { throw std::logic_error("not implemented"); }

Routine WaitWhile(std::shared_ptr<Enumerator> e) {
  while (e && e->MoveNext()) co_await NextFrame{};
}

}  // namespace engine
