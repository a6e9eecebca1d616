// The text-mesh module: TextMesh.MeshText (a UI text reporting each mesh build) and
// TextMesh.MeshTextInfo (what a build made).

#include "engine/ui/MeshText.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"
#include "script_runtime/RowCallback.h"

namespace script {
namespace {

using engine::MeshText;
using engine::MeshTextInfo;
using MeshBuiltSlot = RowCallback<95, void(std::shared_ptr<MeshTextInfo>)>;

// Getter and setter both use the row 95 type, so the property reads and writes one and the same
// script-facing type.
MeshBuiltSlot OnMeshBuilt(MeshText* t) { return t->onMeshBuilt(); }
void SetOnMeshBuilt(MeshText* t, MeshBuiltSlot slot) { t->SetOnMeshBuilt(std::move(slot)); }
// Returned by value, so the receiver holds its own share of the info and keeps it alive
// independently of the text.
std::shared_ptr<MeshTextInfo> Info(MeshText* t) { return t->info(); }

}  // namespace

void RegisterTextMeshMeshText(Binder& b) {
  b.BeginClass<MeshText, engine::Text>("MeshText")
      .Property("onMeshBuilt", &OnMeshBuilt, &SetOnMeshBuilt)
      .Getter("info", &Info);
}

// Scripts can only read a build's results: each entry is a getter, and no base class is named.
void RegisterTextMeshMeshTextInfo(Binder& b) {
  b.BeginClass<MeshTextInfo>("MeshTextInfo")
      .Getter("characterCount", &MeshTextInfo::characterCount)
      .Getter("visibleCharacterCount", &MeshTextInfo::visibleCharacterCount)
      .Getter("lineCount", &MeshTextInfo::lineCount)
      .Getter("vertexCount", &MeshTextInfo::vertexCount)
      .Getter("corners", &MeshTextInfo::corners)
      .Getter("charIndices", &MeshTextInfo::charIndices);
}

}  // namespace script
