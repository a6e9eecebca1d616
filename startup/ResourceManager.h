#pragma once
// HostCore.ResourceManager: the one registry of the open asset bundles (the lobby set and the
// current module set) and the one cache of the assets loaded from them, with synchronous and
// frame-stepped loads by bundle name and asset name. All state is static. Main thread only.
//
// Names: the registry key is the name given to AddBundle without ".u3d", lower-cased (every
// lookup lower-cases); a cache key is the bundle name exactly as passed followed by the asset
// name exactly as passed, and the cache is chosen by the bundle name exactly as passed.

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Asset.h"
#include "engine/AssetBundle.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"

namespace engine {
class Transform;
}

namespace hostcore {

class ResourceManager {
 public:
  using AssetCallback = std::function<void(engine::Asset*)>;
  using AssetsCallback = std::function<void(const std::vector<engine::Asset*>&)>;
  // The script loader's AddSearchBundle (name without ".u3d", bundle, isGameModule).
  using ScriptBundleSink = std::function<void(const std::string&, engine::AssetBundle*, bool)>;
  // Closes one bundle with its loaded assets; replaceable so tests can make a close fail.
  using BundleCloser = std::function<void(engine::AssetBundle&)>;

  struct CacheEntry {
    engine::Handle<engine::Asset> asset;
    std::int64_t bundleId = 0;  // instance id of the bundle it came from
  };
  using BundleSet = std::vector<std::pair<std::string, engine::Handle<engine::AssetBundle>>>;
  using Cache = std::unordered_map<std::string, CacheEntry>;

  // Where bundles whose name ends in "lua" go; unset until the script loader exists, and
  // such a bundle is then registered like any other.
  static ScriptBundleSink& ScriptBundleHandler();
  static BundleCloser& CloseBundle();

  // Throws std::invalid_argument for a null bundle, before anything is stored.
  static void AddBundle(const std::string& name, engine::AssetBundle* bundle, bool isGameModule);
  static void UnloadBundle(const std::string& name, bool isGameModule);
  // Every bundle of the set is closed even when one close fails; the set and its cache are
  // emptied; then the first failure is rethrown.
  static void UnloadHallAssetBundles();
  static void UnloadGameAssetBundles();
  static engine::AssetBundle* LoadAssetBundle(std::string_view abName);

  static engine::Asset* LoadAsset(const std::string& abName, const std::string& assetName,
                                  engine::AssetKind kind = engine::AssetKind::Any);
  template <class T>
  static T* LoadAsset(const std::string& abName, const std::string& assetName) {
    engine::Asset* a = LoadAsset(abName, assetName, T::kKind);
    return a ? a->As<T>() : nullptr;
  }
  static engine::Sprite* LoadAssetSprite(const std::string& abName, const std::string& assetName);
  static void LoadAssets(const std::string& abName, const std::vector<std::string>& names, const AssetsCallback& fn);

  // Frame-stepped loads on Main::Inst(); a cached asset answers inside the call. The typed
  // form answers null for an asset of another kind.
  static void LoadAssetAsync(const std::string& abName, const std::string& assetName, AssetCallback callback,
                             engine::AssetKind kind = engine::AssetKind::Any);
  // One callback when every name has answered, with each result at its name's index; an
  // empty list answers at once with an empty array.
  static void LoadAssetsAsync(const std::string& abName, const std::vector<std::string>& names,
                              AssetsCallback callback, engine::AssetKind kind = engine::AssetKind::Any);
  static engine::Routine OnLoadAssetAsync(std::string abName, std::string assetName, AssetCallback callback);

  // Spawns one node from a node template; null (and "--LoadPrefab error:" logged) when none.
  static engine::Transform* LoadPrefab(const std::string& abName, const std::string& prefabName,
                                       engine::Transform* parent = nullptr,
                                       const std::optional<std::string>& nodeName = std::nullopt,
                                       const std::optional<std::string>& layerName = std::nullopt);
  static void ReleaseHallAssets();

  static engine::Asset* TryGetObjectFromAssets(const std::string& abName, const std::string& assetName);
  static void AddObjToAssets(const std::string& abName, const std::string& assetName, engine::Asset* obj);
  static std::string GetAssetName(std::string_view assetName);
  static engine::Asset* ResourcesLoad(const std::string& abName, const std::string& assetName);

  static const BundleSet& CommonBundles();
  static const BundleSet& GameBundles();
  static const Cache& CommonAssets();
  static const Cache& GameAssets();

 private:
  static Cache* CacheFor(const std::string& abName);
  static engine::Asset* LoadFrom(const std::string& abName, const std::string& assetName, engine::AssetKind kind);
  static void UnloadSet(BundleSet& set, Cache& cache, std::map<std::string, engine::Handle<engine::Asset>>& local);
  static void DropCacheOf(std::int64_t bundleId);
};

}  // namespace hostcore
