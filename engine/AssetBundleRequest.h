#pragma once
// The operations of the asynchronous bundle work: opening a bundle from memory and loading
// one asset. Each completes in a later frame than the one that started it. Main thread only.

#include "engine/Asset.h"
#include "engine/AsyncOperation.h"

namespace engine {

class AssetBundle;

class AssetBundleCreateRequest final : public AsyncOperation {
 public:
  // Null until done, and when the bytes were no bundle.
  AssetBundle* assetBundle() const;
  void Finish(AssetBundle* bundle);

 private:
  Handle<AssetBundle> bundle_;
};

class AssetBundleRequest final : public AsyncOperation {
 public:
  // Null until done, and when the asset was not found or its bundle was unloaded meanwhile.
  Asset* asset() const { return asset_.get(); }
  void Finish(Asset* asset);

 private:
  Handle<Asset> asset_;
};

}  // namespace engine
