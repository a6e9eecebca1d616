#pragma once
// EditorSocketClose: sits in the scenes for the editor's sake, where it once closed stray
// sockets at quit; in a player its quit handler does nothing, so it has no hooks at all.

#include "engine/Behaviour.h"

namespace hostcore {

class EditorSocketClose : public engine::Behaviour {};

}  // namespace hostcore
