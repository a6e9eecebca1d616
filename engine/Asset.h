#pragma once
// Asset: the base of everything a bundle holds (text, textures, sprites, audio clips, fonts,
// materials, videos, node templates, scenes). Its bundle owns it until the bundle unloads it;
// others hold Handle<T>, or a std::shared_ptr (SharedFrom) to keep it through "unload
// unused assets". The kind test and cast are exact: a Sprite is never a Texture2D.
// An asset made in code is owned by a std::shared_ptr (std::make_shared), so that sprites and
// audio sources can hold it. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "engine/Object.h"

namespace engine {

enum class AssetKind {
  Any, Text, Texture, Sprite, AudioClip, Font, Material, Video, NodeTemplate, Scene, RenderTexture, Mesh, AnimatorController
};

class Asset : public Object, public std::enable_shared_from_this<Asset> {
 public:
  virtual AssetKind kind() const = 0;
  // The entry path in its bundle, lower case; empty for an asset made in code.
  const std::string& path() const { return path_; }

  template <class T>
  bool Is() const { return kind() == T::kKind; }
  template <class T>
  T* As() { return Is<T>() ? static_cast<T*>(this) : nullptr; }

  // The kind an entry's extension gives (Text for unknown extensions).
  static AssetKind KindOfPath(std::string_view lowerPath);
  // Whether an entry of kind `stored` answers a load of kind `wanted` (pictures also load
  // as whole-picture sprites).
  static bool Serves(AssetKind stored, AssetKind wanted);
  // The name of an entry: its file name up to the first ".".
  static std::string NameOfPath(std::string_view path);

  // Null for null, and for an asset no std::shared_ptr owns.
  template <class T>
  static std::shared_ptr<T> SharedFrom(T* asset) {
    return asset ? std::static_pointer_cast<T>(asset->weak_from_this().lock()) : nullptr;
  }

 protected:
  Asset(std::string name, std::string path) : Object(std::move(name)), path_(std::move(path)) {}

 private:
  std::string path_;
};

// Exact-kind cast of a handle: null when the asset is of another kind or destroyed.
template <class T>
Handle<T> AssetCast(const Handle<Asset>& h) {
  Asset* a = h.get();
  return Handle<T>(a ? a->As<T>() : nullptr);
}

}  // namespace engine
