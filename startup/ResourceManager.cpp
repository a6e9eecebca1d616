/*
 * Keeps two bundle lists, lobby and module, with an asset cache beside each, in one State object
 * reached through S(). Unless UseResourcesLoad is on, a load looks in the cache, then asks the
 * registered bundle, then repeats both steps under the module-prefixed name, and offers what the
 * bundle gave to the cache with that bundle's id. The id lets the replacing or unloading of a
 * single bundle drop its own entries, while unloading a set empties that set's whole cache. A
 * bundle must be added before its assets can be loaded, and asynchronous loads also need an
 * existing Main to run on.
 */
#include "startup/ResourceManager.h"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

#include "engine/Ascii.h"
#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/NodeTemplate.h"
#include "engine/Transform.h"
#include "startup/AppConst.h"
#include "startup/AppInfo.h"
#include "startup/Main.h"
#include "startup/Util.h"

namespace hostcore {

using engine::AsciiLower;
using engine::Asset;
using engine::AssetBundle;
using engine::AssetKind;

namespace {

struct State {
  ResourceManager::BundleSet commonBundles, gameBundles;
  ResourceManager::Cache commonAssets, gameAssets;
  // Cleared with their set while UseResourcesLoad is on; nothing fills them.
  std::map<std::string, engine::Handle<Asset>> localCommonAssets, localGameAssets;
  ResourceManager::ScriptBundleSink scriptSink;
  // Unloads with true, so the loaded assets go too; AddBundle calls Unload(false) directly when it
  // replaces a bundle, because those assets may still be in use.
  ResourceManager::BundleCloser closer = [](AssetBundle& b) { b.Unload(true); };
};

State& S() {
  static State s;
  return s;
}

// Removes every occurrence of the extension, not just a trailing one: with ".u3d", "a.u3d_b.u3d"
// becomes "a_b". An empty extension has to return early, since find would match it at the same
// position forever.
std::string WithoutExt(std::string name) {
  const std::string& ext = AppConst::ExtName;
  if (ext.empty()) return name;
  for (size_t at = name.find(ext); at != std::string::npos; at = name.find(ext, at)) name.erase(at, ext.size());
  return name;
}

// Compares exactly, so a caller that wants a case-blind match must lower-case the key first, as
// the stored keys are.
ResourceManager::BundleSet::iterator FindIn(ResourceManager::BundleSet& set, std::string_view key) {
  return std::find_if(set.begin(), set.end(), [&](const auto& e) { return e.first == key; });
}

bool Has(ResourceManager::BundleSet& set, std::string_view key) { return FindIn(set, key) != set.end(); }

bool Alive(Asset* a, AssetKind kind) { return a && !a->isDestroyed() && (kind == AssetKind::Any || a->kind() == kind); }

// Lower-cases the module name only: module "Poker" and bundle "Icons" give "poker_Icons".
// LoadAssetBundle lower-cases the rest, but CacheFor does not.
std::string ModulePrefixed(const std::string& abName) { return AsciiLower(AppInfo::moduleName) + "_" + abName; }

}  // namespace

ResourceManager::ScriptBundleSink& ResourceManager::ScriptBundleHandler() { return S().scriptSink; }
// Must hold a callable: unlike the script sink, it is called without an emptiness test, and an
// empty std::function throws.
ResourceManager::BundleCloser& ResourceManager::CloseBundle() { return S().closer; }
const ResourceManager::BundleSet& ResourceManager::CommonBundles() { return S().commonBundles; }
const ResourceManager::BundleSet& ResourceManager::GameBundles() { return S().gameBundles; }
const ResourceManager::Cache& ResourceManager::CommonAssets() { return S().commonAssets; }
const ResourceManager::Cache& ResourceManager::GameAssets() { return S().gameAssets; }

// ---- the registry ----

void ResourceManager::AddBundle(const std::string& name, AssetBundle* bundle, bool isGameModule) {
  if (!bundle || bundle->isDestroyed()) throw std::invalid_argument("ResourceManager.AddBundle: bundle is null");
  std::string shortName = WithoutExt(name);
  // The test is case-sensitive and runs before lower-casing. A bundle handed to the sink is not
  // registered here, so LoadAssetBundle will not find it through this call.
  if (shortName.ends_with("lua") && S().scriptSink) {
    S().scriptSink(shortName, bundle, isGameModule);
    return;
  }
  std::string key = AsciiLower(shortName);
  bundle->SetName(key);
  BundleSet& set = isGameModule ? S().gameBundles : S().commonBundles;
  auto it = FindIn(set, key);
  if (it == set.end()) {
    set.emplace_back(key, bundle);
    return;
  }
  // Read before the slot is overwritten, as the old bundle is still needed below. Adding the same
  // bundle again leaves its cache entries alone.
  AssetBundle* old = it->second.get();
  it->second = bundle;
  // The replaced bundle's file is closed, its assets stay usable; its cache entries would
  // otherwise keep answering with the old bundle's assets.
  if (old && old != bundle) {
    DropCacheOf(old->instanceId());
    old->Unload(false);
  }
}

// Searches both caches, because the id alone does not tell which set the bundle belonged to.
void ResourceManager::DropCacheOf(std::int64_t bundleId) {
  for (Cache* cache : {&S().commonAssets, &S().gameAssets})
    std::erase_if(*cache, [&](const auto& e) { return e.second.bundleId == bundleId; });
}

void ResourceManager::UnloadBundle(const std::string& name, bool isGameModule) {
  std::string key = AsciiLower(WithoutExt(name));
  BundleSet& set = isGameModule ? S().gameBundles : S().commonBundles;
  auto it = FindIn(set, key);
  if (it == set.end()) return;
  AssetBundle* bundle = it->second.get();
  // Leaves the registry before it is closed, so a close that throws cannot leave a half-closed
  // bundle to be found by later loads.
  set.erase(it);
  if (!bundle) return;
  DropCacheOf(bundle->instanceId());
  S().closer(*bundle);
}

void ResourceManager::UnloadSet(BundleSet& set, Cache& cache, std::map<std::string, engine::Handle<Asset>>& local) {
  if (AppConst::UseResourcesLoad) local.clear();
  // The list is moved out first, so a closer that looks at the registry sees the set already
  // empty. The clear that follows is needed because a moved-from vector has no guaranteed content.
  BundleSet closing = std::move(set);
  set.clear();
  std::exception_ptr first;
  for (auto& [key, handle] : closing) {
    if (!handle) continue;
    try {
      S().closer(*handle);
    } catch (...) {
      // Just the first failure is kept; the loop goes on, and the rethrow waits until the cache is
      // emptied and unused assets are unloaded.
      if (!first) first = std::current_exception();
    }
  }
  cache.clear();
  AssetBundle::UnloadUnusedAssets();
  if (first) std::rethrow_exception(first);
}

void ResourceManager::UnloadHallAssetBundles() {
  UnloadSet(S().commonBundles, S().commonAssets, S().localCommonAssets);
}

void ResourceManager::UnloadGameAssetBundles() {
  UnloadSet(S().gameBundles, S().gameAssets, S().localGameAssets);
}

AssetBundle* ResourceManager::LoadAssetBundle(std::string_view abName) {
  std::string key = AsciiLower(abName);
  // The lobby set is searched first, so a key present in both sets answers with the lobby bundle.
  for (BundleSet* set : {&S().commonBundles, &S().gameBundles})
    if (auto it = FindIn(*set, key); it != set->end()) return it->second.get();
  return nullptr;
}

// ---- the cache ----

ResourceManager::Cache* ResourceManager::CacheFor(const std::string& abName) {
  if (Has(S().commonBundles, abName)) return &S().commonAssets;
  if (Has(S().gameBundles, abName)) return &S().gameAssets;
  return nullptr;
}

Asset* ResourceManager::TryGetObjectFromAssets(const std::string& abName, const std::string& assetName) {
  Cache* cache = CacheFor(abName);
  if (!cache) return nullptr;
  auto it = cache->find(abName + assetName);
  // May be null for an entry whose asset is gone, and the kind is not looked at; the loading
  // methods test both with Alive.
  return it == cache->end() ? nullptr : it->second.asset.get();
}

void ResourceManager::AddObjToAssets(const std::string& abName, const std::string& assetName, Asset* obj) {
  Cache* cache = CacheFor(abName);
  if (!cache || !obj) return;
  // Creates an empty entry when the key is new; its null asset then passes the test below and is
  // filled in.
  CacheEntry& entry = (*cache)[abName + assetName];
  // An entry whose asset is gone is replaced; a live one stays.
  if (entry.asset) return;
  AssetBundle* from = LoadAssetBundle(abName);
  entry = CacheEntry{obj, from ? from->instanceId() : 0};
}

// Takes what follows the last slash up to the first dot, lower-cased: "UI/Panel.Main.prefab" gives
// "panel", not "panel.main". A name without slash or dot is used whole.
std::string ResourceManager::GetAssetName(std::string_view assetName) {
  size_t slash = assetName.rfind('/');
  std::string_view name = slash == std::string_view::npos ? assetName : assetName.substr(slash + 1);
  return AsciiLower(name.substr(0, name.find('.')));
}

Asset* ResourceManager::ResourcesLoad(const std::string&, const std::string&) { return nullptr; }

// ---- synchronous loads ----

Asset* ResourceManager::LoadFrom(const std::string& abName, const std::string& assetName, AssetKind kind) {
  // A live entry of another kind does not answer; the bundle is asked for the right kind instead.
  // AddObjToAssets then keeps the older entry, so that second asset stays uncached while the first
  // one lives.
  if (Asset* cached = TryGetObjectFromAssets(abName, assetName); Alive(cached, kind)) return cached;
  AssetBundle* bundle = LoadAssetBundle(abName);
  Asset* loaded = bundle ? bundle->LoadAsset(GetAssetName(assetName), kind) : nullptr;
  if (loaded) AddObjToAssets(abName, assetName, loaded);
  return loaded;
}

Asset* ResourceManager::LoadAsset(const std::string& abName, const std::string& assetName, AssetKind kind) {
  if (AppConst::UseResourcesLoad) return ResourcesLoad(abName, assetName);
  if (Asset* a = LoadFrom(abName, assetName, kind)) return a;
  // For module "Poker", a miss on "ui" is tried again as "poker_ui". The plain name wins when both
  // would answer.
  return LoadFrom(ModulePrefixed(abName), assetName, kind);
}

engine::Sprite* ResourceManager::LoadAssetSprite(const std::string& abName, const std::string& assetName) {
  return LoadAsset<engine::Sprite>(abName, assetName);
}

void ResourceManager::LoadAssets(const std::string& abName, const std::vector<std::string>& names,
                                 const AssetsCallback& fn) {
  std::vector<Asset*> out;
  out.reserve(names.size());
  // A name that fails to load keeps its place as null, so the array always lines up with the
  // names.
  for (const auto& n : names) out.push_back(LoadAsset(abName, n));
  if (fn) fn(out);
}

// ---- frame-stepped loads ----

engine::Routine ResourceManager::OnLoadAssetAsync(std::string abName, std::string assetName, AssetCallback callback) {
  if (AppConst::UseResourcesLoad) {
    callback(ResourcesLoad(abName, assetName));
    co_return;
  }
  // The plain name first, then the module-prefixed one; each caches under its own name.
  const std::array<std::string, 2> names = {abName, ModulePrefixed(abName)};
  for (const std::string& name : names) {
    if (Asset* cached = TryGetObjectFromAssets(name, assetName); Alive(cached, AssetKind::Any)) {
      callback(cached);
      co_return;
    }
    AssetBundle* bundle = LoadAssetBundle(name);
    if (!bundle) continue;
    auto request = bundle->LoadAssetAsync(GetAssetName(assetName));
    // Other code may run during this wait, so the bundle pointer is not used after it.
    // AddObjToAssets looks the name up afresh and stores nothing if it has left both sets.
    co_await request;
    if (Asset* a = request->asset()) {
      AddObjToAssets(name, assetName, a);
      callback(a);
      co_return;
    }
  }
  callback(nullptr);
}

void ResourceManager::LoadAssetAsync(const std::string& abName, const std::string& assetName, AssetCallback callback,
                                     AssetKind kind) {
  // The routine loads untyped; the kind is applied to its answer here, turning a mismatch into
  // null. The wrapper also absorbs an empty callback.
  auto answer = [callback = std::move(callback), kind](Asset* a) {
    if (callback) callback(Alive(a, kind) ? a : nullptr);
  };
  Main* main = Main::Inst();
  if (!main) {
    Util::LogError("ResourceManager.LoadAssetAsync: no Main to run on");
    answer(nullptr);
    return;
  }
  main->StartRoutine(OnLoadAssetAsync(abName, assetName, std::move(answer)));
}

void ResourceManager::LoadAssetsAsync(const std::string& abName, const std::vector<std::string>& names,
                                      AssetsCallback callback, AssetKind kind) {
  if (names.empty()) {
    if (callback) callback({});
    return;
  }
  struct Collector {
    // Handles rather than raw pointers, since frames may pass between the first and the last
    // answer; an asset destroyed meanwhile is delivered as null.
    std::vector<engine::Handle<Asset>> results;
    size_t answered = 0;
    AssetsCallback callback;
  };
  auto collector = std::make_shared<Collector>();
  // Sized before any load starts, because cached assets answer inside the loop below and the count
  // is compared with this size.
  collector->results.resize(names.size());
  collector->callback = std::move(callback);
  for (size_t i = 0; i < names.size(); ++i) {
    LoadAssetAsync(
        abName, names[i],
        [collector, i](Asset* a) {
          collector->results[i] = a;
          // With three names, the first two answers raise the count to 1 and 2 and return; the
          // third makes it 3 and delivers, whatever order they came in.
          if (++collector->answered != collector->results.size()) return;
          std::vector<Asset*> out;
          for (auto& h : collector->results) out.push_back(h.get());
          if (collector->callback) collector->callback(out);
        },
        kind);
  }
}

// ---- templates and releases ----

engine::Transform* ResourceManager::LoadPrefab(const std::string& abName, const std::string& prefabName,
                                               engine::Transform* parent, const std::optional<std::string>& nodeName,
                                               const std::optional<std::string>& layerName) {
  // Typed: an asset of another kind under the same short name (an effect's controller) must
  // not hide the template.
  auto* tpl = LoadAsset<engine::NodeTemplate>(abName, prefabName);
  if (!tpl) {
    Util::LogError("--LoadPrefab error:" + abName + "--" + prefabName);
    return nullptr;
  }
  engine::Node* node = tpl->Instantiate(nullptr);
  node->SetName(nodeName ? *nodeName : prefabName);
  if (layerName) {
    int layer = engine::Layers::NameToLayer(*layerName);
    // A negative layer means the name is unknown: the node is still returned, with its layer
    // untouched.
    if (layer >= 0) node->SetLayer(layer);
    else Util::LogWarning("--LoadPrefab unknown layer:" + *layerName + "--" + prefabName);
  }
  // A null or destroyed parent is skipped, and the node is returned without one.
  if (parent && !parent->isDestroyed()) node->transform()->SetParent(parent, false);
  return node->transform();
}

// Empties the lobby cache but leaves the bundles registered, so the next load of an asset asks its
// bundle again.
void ResourceManager::ReleaseHallAssets() {
  S().commonAssets.clear();
  AssetBundle::UnloadUnusedAssets();
}

}  // namespace hostcore
