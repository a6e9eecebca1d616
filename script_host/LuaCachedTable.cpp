/*
 * Disposes the held script table when the component is destroyed.
 */
#include "script_host/LuaCachedTable.h"

namespace hostcore {

void LuaCachedTable::OnDestroy() { table.Dispose(); }

}  // namespace hostcore
