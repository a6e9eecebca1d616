// HostCore.Tebrix_ResourceManager: the plain (untyped) loads, the bundle registry and New.
// Assets and bundles reach scripts as engine objects: as their own classes once the engine's
// module binds them (a push finds the most derived bound kind), as Engine.Object until then.
// Callbacks are script functions, called on the main thread.

#include <stdexcept>

#include "engine/Transform.h"
#include "script_host/WrapRegistry.h"
#include "startup/BindingHelpers.h"
#include "startup/ResourceManager.h"

namespace hostcore {
namespace {

using engine::Object;
using script::LuaFunction;
using RM = ResourceManager;

// Widens each pointer to the base class that scripts receive; nulls stay in place, so indexes
// still match the names.
std::vector<Object*> Objects(const std::vector<engine::Asset*>& assets) { return {assets.begin(), assets.end()}; }

RM::AssetsCallback CallWithArray(LuaFunction fn) {
  // Gives an empty callback for a missing script function, which ResourceManager tests for before
  // calling; a lambda around it would pass that test and call nothing.
  if (!fn) return nullptr;
  return [fn](const std::vector<engine::Asset*>& assets) { fn.Call(Objects(assets)); };
}

void AddBundle(const std::string& name, Object* bundle, bool isGameModule) {
  // The cast gives null both for a null argument and for an object of another class. The second
  // case is reported here with the object's name; a null goes on to ResourceManager, which throws
  // its own error.
  auto* b = dynamic_cast<engine::AssetBundle*>(bundle);
  if (bundle && !b) throw std::invalid_argument("AddBundle: " + bundle->name() + " is not an asset bundle");
  RM::AddBundle(name, b, isGameModule);
}

Object* LoadAssetBundle(std::string_view name) { return RM::LoadAssetBundle(name); }
// Loads with the default kind, Any. Default arguments are not part of a function pointer, so the
// binder needs this two-argument form, which also picks one of the LoadAsset overloads.
Object* LoadAsset(const std::string& ab, const std::string& name) { return RM::LoadAsset(ab, name); }
Object* LoadAssetSprite(const std::string& ab, const std::string& name) { return RM::LoadAssetSprite(ab, name); }

void LoadAssets(const std::string& ab, const std::vector<std::string>& names, LuaFunction fn) {
  RM::LoadAssets(ab, names, CallWithArray(std::move(fn)));
}

void LoadAssetsAsync(const std::string& ab, const std::vector<std::string>& names, LuaFunction fn) {
  RM::LoadAssetsAsync(ab, names, CallWithArray(std::move(fn)));
}

void LoadAssetAsync(const std::string& ab, const std::string& name, LuaFunction fn) {
  RM::AssetCallback callback;
  // The callback stays empty without a script function, so the load still runs and fills the
  // cache, but nobody is told. A failed load calls the script with a null object.
  if (fn) callback = [fn](engine::Asset* asset) { fn.Call(static_cast<Object*>(asset)); };
  RM::LoadAssetAsync(ab, name, std::move(callback));
}

// LoadPrefab(bundle, template[, parent[, nodeName[, layerName]]]).
int LoadPrefab(lua_State* L) {
  // Declared before anything is pushed, with one result expected: the transform, or the null that
  // stands for a failed load.
  script::StackCheck check(L, 1);
  const int n = lua_gettop(L);
  // Two to five arguments are accepted. With two, slots 3 to 5 lie above the stack top, so the
  // reads below must take an absent value as no parent, no node name and no layer name.
  if (n < 2 || n > 5) return InvalidArguments<RM>(L, "method", "LoadPrefab");
  const std::string ab = script::Check<std::string>(L, 1);
  const std::string name = script::Check<std::string>(L, 2);
  engine::Transform* parent = script::Check<engine::Transform*>(L, 3);
  const std::optional<std::string> nodeName = script::Check<std::optional<std::string>>(L, 4);
  const std::optional<std::string> layerName = script::Check<std::optional<std::string>>(L, 5);
  return script::Guarded(L, [&] {
    script::Push(L, RM::LoadPrefab(ab, name, parent, nodeName, layerName));
    return check.Return();
  });
}

}  // namespace

// Static entries are typed functions whose arguments the binder converts; RawStatic entries work
// on the Lua stack themselves, which LoadPrefab needs for its varying argument count. Methods
// without default arguments or overloads are bound directly, the others through the functions
// above.
void Tebrix_HostCore_Tebrix_ResourceManagerWrap::Register(script::Binder& b) {
  b.BeginClass<ResourceManager>("Tebrix_ResourceManager")
      .RawStatic("New", &NewInstance<ResourceManager>)
      .Static("AddBundle", &AddBundle)
      .Static("UnloadBundle", &RM::UnloadBundle)
      .Static("UnloadHallAssetBundles", &RM::UnloadHallAssetBundles)
      .Static("UnloadGameAssetBundles", &RM::UnloadGameAssetBundles)
      .Static("LoadAssetBundle", &LoadAssetBundle)
      .Static("LoadAsset", &LoadAsset)
      .Static("LoadAssetSprite", &LoadAssetSprite)
      .Static("LoadAssets", &LoadAssets)
      .Static("LoadAssetsAsync", &LoadAssetsAsync)
      .Static("LoadAssetAsync", &LoadAssetAsync)
      .RawStatic("LoadPrefab", &LoadPrefab)
      .Static("ReleaseHallAssets", &RM::ReleaseHallAssets);
}

}  // namespace hostcore
