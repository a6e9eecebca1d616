#pragma once
// Declares the editor fields of the widget components (ui/) that node templates set.
// Called by the binding registry before templates can be spawned; main thread only.

namespace hostui {

void DeclareWidgetFields();

}  // namespace hostui
