// MeshSimplify and MeshSimplifyMgr (global module). ComputeData and ComputeMesh take a boolean
// with or without a progress callback (accepted, never called); the manager's ComputeMesh
// also takes the fraction. Relevance spheres cross as tables {Expanded, Position, Rotation,
// Scale, Relevance}; the simplifier reads as a behaviour.

#include "effects/mesh_simplifier/MeshSimplify.h"
#include "script_delegates/DelegateObject.h"
#include "script_delegates/DelegateTypes.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace script {

// Crosses by value: Push builds a new table and Get a new record. A script that edits a sphere
// read from RelevanceSpheres changes only its own table, and the component sees the edit once the
// whole list is assigned back.
template <>
struct Stack<Tarnel::RelevanceSphere> {
  // Each lua_setfield pops the value pushed just before it, so the table is at -2 for every field
  // and is the one value left on the stack.
  static void Push(lua_State* L, const Tarnel::RelevanceSphere& s) {
    lua_createtable(L, 0, 5);
    Stack<bool>::Push(L, s.Expanded);
    lua_setfield(L, -2, "Expanded");
    Stack<engine::Vector3>::Push(L, s.Position);
    lua_setfield(L, -2, "Position");
    Stack<engine::Quaternion>::Push(L, s.Rotation);
    lua_setfield(L, -2, "Rotation");
    Stack<engine::Vector3>::Push(L, s.Scale);
    lua_setfield(L, -2, "Scale");
    lua_pushnumber(L, s.Relevance);
    lua_setfield(L, -2, "Relevance");
  }
  // Looks no further than the type, so an empty table passes and Get turns it into a default
  // sphere.
  static bool Is(lua_State* L, int idx) { return lua_istable(L, idx); }
  // Missing fields keep their defaults.
  static Tarnel::RelevanceSphere Get(lua_State* L, int idx) {
    // Every lua_getfield below pushes a value, which would shift a relative index: with three
    // values on the stack, -1 becomes 3, while after the first push -1 would name the Expanded
    // value instead of the table.
    idx = AbsIndex(L, idx);
    Tarnel::RelevanceSphere s;
    lua_getfield(L, idx, "Expanded");
    // A field of the wrong type is treated like a missing one: Expanded = 1 leaves false here, and
    // Relevance = "2" leaves 0 below, because lua_type does not accept numeric strings.
    if (lua_isboolean(L, -1)) s.Expanded = lua_toboolean(L, -1) != 0;
    lua_getfield(L, idx, "Position");
    if (Stack<engine::Vector3>::Is(L, -1)) s.Position = Stack<engine::Vector3>::Get(L, -1);
    lua_getfield(L, idx, "Rotation");
    if (Stack<engine::Quaternion>::Is(L, -1)) s.Rotation = Stack<engine::Quaternion>::Get(L, -1);
    lua_getfield(L, idx, "Scale");
    if (Stack<engine::Vector3>::Is(L, -1)) s.Scale = Stack<engine::Vector3>::Get(L, -1);
    lua_getfield(L, idx, "Relevance");
    if (lua_type(L, -1) == LUA_TNUMBER) s.Relevance = static_cast<float>(lua_tonumber(L, -1));
    // lua_getfield pushes nil for a missing field, so there are five values to drop whatever the
    // table held. The count must follow the number of fields read.
    lua_pop(L, 5);
    return s;
  }
  static Tarnel::RelevanceSphere Check(lua_State* L, int idx) {
    if (!Is(L, idx)) ArgError(L, idx, Name());
    return Get(L, idx);
  }
  static const char* Name() { return "RelevanceSphere"; }
};

}  // namespace script

namespace hostcore {
namespace {

using Tarnel::MeshSimplify;
using Tarnel::MeshSimplifyMgr;
using Progress = script::Tarnel_Simplifier_ProgressDelegate;

// (self, recurse) or (self, recurse, progress): the progress callback is accepted and dropped.
bool RecurseArgs(lua_State* L, MeshSimplify*& self, bool& recurse) {
  // The count includes self, hence 2 or 3. An explicit nil as third argument equals leaving it
  // out. The flag must be a real boolean, which is what lets MgrComputeMesh tell it from a
  // fraction. `recurse` is written only on success.
  const int n = lua_gettop(L);
  self = script::ToObject<MeshSimplify>(L, 1);
  if (!self || (n != 2 && n != 3) || !lua_isboolean(L, 2)) return false;
  if (n == 3 && !lua_isnil(L, 3) && !script::Stack<Progress>::Is(L, 3)) return false;
  recurse = lua_toboolean(L, 2) != 0;
  return true;
}

int ComputeData(lua_State* L) {
  script::StackCheck check(L, 0);
  MeshSimplify* self = nullptr;
  bool recurse = false;
  if (!RecurseArgs(L, self, recurse)) return luaL_error(L, "invalid arguments to method: MeshSimplify.ComputeData");
  // Simplifier::Build throws std::invalid_argument on a mesh it cannot use, so the work runs
  // inside script::Guarded, after the arguments have been checked.
  return script::Guarded(L, [&] {
    self->ComputeData(recurse);
    return check.Return();
  });
}

int ComputeMesh(lua_State* L) {
  script::StackCheck check(L, 0);
  MeshSimplify* self = nullptr;
  bool recurse = false;
  if (!RecurseArgs(L, self, recurse)) return luaL_error(L, "invalid arguments to method: MeshSimplify.ComputeMesh");
  return script::Guarded(L, [&] {
    self->ComputeMesh(recurse);
    return check.Return();
  });
}

// Two overloads share one script name, and the type of argument 2 picks between them:
// ComputeMesh(0.5) replays at half the vertices, ComputeMesh(true) runs the inherited per-tree
// version, and ComputeMesh(1) is the fraction 1, not a flag. A number followed by a third argument
// fails both forms.
int MgrComputeMesh(lua_State* L) {
  script::StackCheck check(L, 0);
  auto* mgr = script::ToObject<MeshSimplifyMgr>(L, 1);
  if (mgr && lua_gettop(L) == 2 && lua_type(L, 2) == LUA_TNUMBER) {
    const auto fraction = static_cast<float>(lua_tonumber(L, 2));
    return script::Guarded(L, [&] {
      mgr->ComputeMesh(fraction);
      return check.Return();
    });
  }
  MeshSimplify* self = nullptr;
  bool recurse = false;
  // RecurseArgs accepts any MeshSimplify, so the manager is tested again to refuse a plain one.
  if (!mgr || !RecurseArgs(L, self, recurse))
    return luaL_error(L, "invalid arguments to method: MeshSimplifyMgr.ComputeMesh");
  return script::Guarded(L, [&] {
    // Names the base overload outright, since a bool would also convert to the fraction overload's
    // float (true as 1).
    mgr->MeshSimplify::ComputeMesh(recurse);
    return check.Return();
  });
}

// Getters lend a raw pointer, while setters take a shared_ptr, so the component shares ownership
// of the mesh. These setters only store: they neither touch m_bDataDirty nor recompute anything.
engine::Mesh* Original(MeshSimplify* m) { return m->OriginalMesh.get(); }
void SetOriginal(MeshSimplify* m, std::shared_ptr<engine::Mesh> v) { m->OriginalMesh = std::move(v); }
engine::Mesh* Simplified(MeshSimplify* m) { return m->SimplifiedMesh.get(); }
void SetSimplified(MeshSimplify* m, std::shared_ptr<engine::Mesh> v) { m->SimplifiedMesh = std::move(v); }
float Amount(MeshSimplify* m) { return m->VertexAmount; }
void SetAmount(MeshSimplify* m, float v) { m->VertexAmount = v; }
std::string Path(MeshSimplify* m) { return m->AssetPath; }
void SetPath(MeshSimplify* m, std::string v) { m->AssetPath = std::move(v); }
MeshSimplify* Root(MeshSimplify* m) { return m->root(); }
// Goes through Refer so the path is stored along with the pointer: for a root two levels up it is
// "../..".
void SetRoot(MeshSimplify* m, MeshSimplify* r) { MeshSimplify::Refer(m->MeshSimplifyRoot, *m, r); }
std::vector<MeshSimplify*> Children(MeshSimplify* m) { return m->dependentChildren(); }
void SetChildren(MeshSimplify* m, std::vector<MeshSimplify*> list) {
  // Starts from empty references at the final size, so nothing of the old entries survives. List
  // order and duplicates are kept, and a null entry holds its place.
  m->ListDependentChildren.assign(list.size(), {});
  for (std::size_t i = 0; i < list.size(); ++i) MeshSimplify::Refer(m->ListDependentChildren[i], *m, list[i]);
}
bool Expand(MeshSimplify* m) { return m->ExpandRelevanceSpheres; }
void SetExpand(MeshSimplify* m, bool v) { m->ExpandRelevanceSpheres = v; }
std::vector<Tarnel::RelevanceSphere> Spheres(MeshSimplify* m) { return m->RelevanceSpheres; }
void SetSpheres(MeshSimplify* m, std::vector<Tarnel::RelevanceSphere> v) { m->RelevanceSpheres = std::move(v); }
engine::Behaviour* GetSimplifier(MeshSimplify* m) { return m->simplifier(); }
// A behaviour that is not a Simplifier comes out of the cast as null and is handled exactly as if
// null had been passed; no error is raised.
void SetSimplifier(MeshSimplify* m, engine::Behaviour* b) {
  MeshSimplify::Refer(m->m_simplifier, *m, dynamic_cast<Tarnel::Simplifier*>(b));
}
bool Dirty(MeshSimplify* m) { return m->m_bDataDirty; }
void SetDirty(MeshSimplify* m, bool v) { m->m_bDataDirty = v; }
bool Recurse(MeshSimplify* m) { return m->m_bGenerateIncludeChildren; }

}  // namespace

// ComputeData and ComputeMesh are Raw because they check a variable argument count themselves; the
// other methods have one fixed signature. Some script names differ from the fields behind them:
// MeshSimplifier is m_simplifier, DataDirty is m_bDataDirty, and RecurseIntoChildren reads
// m_bGenerateIncludeChildren and has no setter.
void Tebrix_MeshSimplifyWrap::Register(script::Binder& b) {
  b.BeginClass<MeshSimplify, engine::Behaviour>("MeshSimplify")
      .Method("ConfigureSimplifier", &MeshSimplify::ConfigureSimplifier)
      .Method("HasData", &MeshSimplify::HasData)
      .Method("HasNonMeshSimplifyGameObjectsInTree", &MeshSimplify::HasNonMeshSimplifyGameObjectsInTree)
      .Raw("ComputeData", &ComputeData)
      .Raw("ComputeMesh", &ComputeMesh)
      .Method("AssignSimplifiedMesh", &MeshSimplify::AssignSimplifiedMesh)
      .Method("RestoreOriginalMesh", &MeshSimplify::RestoreOriginalMesh)
      .Method("GetOriginalVertexCount", &MeshSimplify::GetOriginalVertexCount)
      .Method("GetOriginalTriangleCount", &MeshSimplify::GetOriginalTriangleCount)
      .Method("GetSimplifiedVertexCount", &MeshSimplify::GetSimplifiedVertexCount)
      .Method("GetSimplifiedTriangleCount", &MeshSimplify::GetSimplifiedTriangleCount)
      .Method("FreeData", &MeshSimplify::FreeData)
      .Method("RemoveFromTree", &MeshSimplify::RemoveFromTree)
      .Static("IsRootOrBelongsToTree", &MeshSimplify::IsRootOrBelongsToTree)
      .Property("OriginalMesh", &Original, &SetOriginal)
      .Property("SimplifiedMesh", &Simplified, &SetSimplified)
      .Property("VertexAmount", &Amount, &SetAmount)
      .Property("AssetPath", &Path, &SetPath)
      .Property("MeshSimplifyRoot", &Root, &SetRoot)
      .Property("ListDependentChildren", &Children, &SetChildren)
      .Property("ExpandRelevanceSpheres", &Expand, &SetExpand)
      .Property("RelevanceSpheres", &Spheres, &SetSpheres)
      .Property("MeshSimplifier", &GetSimplifier, &SetSimplifier)
      .Property("DataDirty", &Dirty, &SetDirty)
      .Getter("RecurseIntoChildren", &Recurse);
}

// Declares MeshSimplify as the base and binds ComputeMesh anew, so that on a manager the name
// reaches the version that also understands a fraction.
void Tebrix_MeshSimplifyMgrWrap::Register(script::Binder& b) {
  b.BeginClass<MeshSimplifyMgr, MeshSimplify>("MeshSimplifyMgr").Raw("ComputeMesh", &MgrComputeMesh);
}

}  // namespace hostcore
