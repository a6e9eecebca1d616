// Gradient (the text mesh effect): `topColor` (a Color32) and `bottomColor` (a Color); a change
// rebuilds the graphic's mesh, as ModifyMesh does.

#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"
#include "ui/Gradient.h"

namespace hostcore {
namespace {

using hostui::Gradient;
engine::Color32 Top(Gradient* g) { return g->topColor; }
void SetTop(Gradient* g, engine::Color32 c) { g->SetTopColor(c); }
engine::Color Bottom(Gradient* g) { return g->bottomColor; }
void SetBottom(Gradient* g, engine::Color c) { g->SetBottomColor(c); }

}  // namespace

void Tebrix_GradientWrap::Register(script::Binder& b) {
  b.BeginClass<Gradient, engine::MeshEffect>("Gradient")
      .Method("ModifyMesh", &Gradient::ModifyMesh)
      .Property("topColor", &Top, &SetTop)
      .Property("bottomColor", &Bottom, &SetBottom);
}

}  // namespace hostcore
