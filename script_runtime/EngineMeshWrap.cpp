// Engine.Mesh, Engine.MeshFilter, Engine.SkinnedRenderer: meshes and what shows them.

#include <memory>

#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {
namespace {

using engine::Mesh;
using engine::MeshFilter;
using engine::SkinnedRenderer;

std::shared_ptr<Mesh> NewMesh() { return std::make_shared<Mesh>(); }
int SubMeshCount(Mesh* m) { return m->subMeshCount(); }
int VertexCount(Mesh* m) { return m->vertexCount(); }
Mesh* FilterMesh(MeshFilter* f) { return f->sharedMesh(); }
void SetFilterMesh(MeshFilter* f, std::shared_ptr<Mesh> m) { f->SetSharedMesh(std::move(m)); }
Mesh* SkinnedMesh(SkinnedRenderer* r) { return r->sharedMesh(); }
void SetSkinnedMesh(SkinnedRenderer* r, std::shared_ptr<Mesh> m) { r->SetSharedMesh(std::move(m)); }

}  // namespace

void RegisterEngineMesh(Binder& b) {
  b.BeginClass<Mesh, engine::Object>("Mesh")
      .Static("New", &NewMesh)
      .Getter("vertexCount", &VertexCount)
      .Getter("subMeshCount", &SubMeshCount);
}

void RegisterEngineMeshFilter(Binder& b) {
  b.BeginClass<MeshFilter, engine::Component>("MeshFilter").Property("sharedMesh", &FilterMesh, &SetFilterMesh);
}

void RegisterEngineSkinnedRenderer(Binder& b) {
  b.BeginClass<SkinnedRenderer, engine::Renderer>("SkinnedRenderer")
      .Property("sharedMesh", &SkinnedMesh, &SetSkinnedMesh);
}

}  // namespace script
