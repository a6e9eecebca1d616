#pragma once
// Declares the list widgets' template fields (idempotent; the binder runs it at start).

namespace hostui {
void DeclareListFields();
}
