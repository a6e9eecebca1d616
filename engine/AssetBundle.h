#pragma once
// AssetBundle: a zip archive of assets, opened from a file (whole, or behind a byte offset
// whose bytes are never read) or from memory (asynchronously). Its asset paths are the
// archive's entry paths in lower case, in archive order. An asset loads by its full path or
// by its file name with or without extension (case ignored), of one kind or of any kind; the
// extension gives the kind (see Asset::KindOfPath). A loaded asset is made once and kept by
// its bundle until Unload. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Asset.h"
#include "engine/AssetBundleRequest.h"
#include "engine/Json.h"
#include "engine/Object.h"

namespace engine {

class ZipArchive;

class AssetBundle final : public Object {
 public:
  ~AssetBundle() override;

  // Null (and an error logged and set) when the file is missing, shorter than the offset,
  // or no readable archive.
  static AssetBundle* LoadFromFile(const std::string& path, uint64_t offset = 0);
  static AssetBundle* LoadFromFile(const std::string& path, uint64_t offset, std::string& error);
  static AssetBundle* LoadFromMemory(std::vector<uint8_t> bytes, std::string& error);
  // Opens the bundle in a later frame; the request's bundle is null when the bytes are none.
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromMemoryAsync(std::vector<uint8_t> bytes);

  // The open bundles, in order of opening.
  static std::vector<AssetBundle*> GetAllLoadedAssetBundles();
  static void UnloadAllAssetBundles(bool unloadAllObjects);
  // Destroys the assets left behind by bundles unloaded without their objects that nothing
  // holds any more (no std::shared_ptr outside the engine's own list), and frees the memory
  // of unloaded bundles.
  static void UnloadUnusedAssets();

  const std::vector<std::string>& GetAllAssetNames() const { return paths_; }
  bool Contains(std::string_view name) const;
  bool isOpen() const { return archive_ != nullptr; }

  // Null when no entry of that name serves the kind, when decoding fails (logged), or
  // after Unload.
  Asset* LoadAsset(std::string_view name, AssetKind kind = AssetKind::Any);
  template <class T>
  T* LoadAsset(std::string_view name) {
    Asset* a = LoadAsset(name, T::kKind);
    return a ? a->As<T>() : nullptr;
  }
  // The same, answered in a later frame.
  std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name, AssetKind kind = AssetKind::Any);

  // Closes the archive; with `unloadAllLoadedObjects` every asset loaded from it is destroyed,
  // otherwise they stay usable until "unload unused assets" finds them unheld.
  void Unload(bool unloadAllLoadedObjects);

 protected:
  void DestroyNow() override;

 private:
  explicit AssetBundle(std::unique_ptr<ZipArchive> archive, std::string name);
  static AssetBundle* Register(std::unique_ptr<ZipArchive> archive, std::string name);
  void Index();
  std::vector<size_t> Candidates(std::string_view lowerName) const;
  Asset* Load(size_t entry, AssetKind kind);
  std::shared_ptr<Asset> Make(size_t entry, AssetKind kind, std::string& error);
  Asset* LoadSheetSprite(std::string_view lowerName);
  void IndexSheets();

  std::unique_ptr<ZipArchive> archive_;
  std::vector<size_t> entries_;     // the archive entries that name an asset, archive order
  std::vector<std::string> paths_;  // their paths, lower case
  std::unordered_map<std::string, std::vector<size_t>> byPath_, byFile_, byStem_;
  // Loaded assets by entry and kind (a picture can be a texture and a sprite).
  std::unordered_map<uint64_t, std::shared_ptr<Asset>> loaded_;
  bool sheetsIndexed_ = false;
  // A sheet's sprite as indexed, so loading it needs no second read of the side file.
  struct SheetSprite {
    size_t sheet;  // the side file's entry
    Json sprite;
  };
  std::unordered_map<std::string, SheetSprite> sheetSprites_;  // by lower-case sprite name
  std::unordered_map<std::string, std::shared_ptr<Asset>> sheetLoaded_;
};

}  // namespace engine
