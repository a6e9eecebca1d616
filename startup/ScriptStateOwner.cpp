#include "startup/ScriptStateOwner.h"

namespace hostcore {

namespace {
ScriptStateOwner* g_owner = nullptr;
}

ScriptStateOwner* ScriptStateOwner::Current() { return g_owner; }

void ScriptStateOwner::Install(ScriptStateOwner* owner) { g_owner = owner; }

}  // namespace hostcore
