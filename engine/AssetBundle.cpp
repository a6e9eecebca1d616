/*
 * Turns a zip archive into named assets that are decoded on demand. Opening a bundle stores it in
 * a process-wide registry, and its constructor indexes the entry names by path, file name and
 * stem. A load looks the name up there, takes the first entry whose kind fits and caches the
 * decoded asset in the bundle; a sprite with no fitting entry is then sought in the sprite sheets.
 * Unload closes the archive and either destroys the cached assets or moves them to the registry's
 * orphan list. The bundle object itself stays allocated until a later sweep.
 */
#include "engine/AssetBundle.h"

#include <algorithm>

#include "engine/AnimatorController.h"
#include "engine/Ascii.h"
#include "engine/AudioClip.h"
#include "engine/Font.h"
#include "engine/FrameTasks.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/NodeTemplate.h"
#include "engine/RelativeName.h"
#include "engine/SceneAsset.h"
#include "engine/Sprite.h"
#include "engine/TextAsset.h"
#include "engine/Texture2D.h"
#include "engine/VideoClip.h"
#include "engine/ZipArchive.h"

namespace engine {
namespace {

// Owns the bundles; callers get raw pointers, which dangle once a sweep has freed a closed bundle.
// A Handle is the way to keep one across an Unload.
struct Registry {
  std::vector<std::unique_ptr<AssetBundle>> bundles;  // open ones, and closed ones until a sweep
  std::vector<std::shared_ptr<Asset>> orphans;        // kept after Unload(false)
};

Registry& R() {
  static Registry r;
  return r;
}

std::string_view FileOf(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Packs entry and kind into one number, with the kind in the low 8 bits. Entry 5 as Texture (2) is
// 5 * 256 + 2 = 1282, and as Sprite (3) it is 1283, so both can be cached side by side.
uint64_t Key(size_t entry, AssetKind kind) { return uint64_t(entry) << 8 | uint64_t(kind); }

constexpr std::string_view kSheetSuffix = ".sprites.json";

// The strict size test refuses a path that is nothing but the suffix, which would leave no picture
// name.
bool IsSheet(std::string_view lowerPath) {
  return lowerPath.size() > kSheetSuffix.size() && lowerPath.ends_with(kSheetSuffix);
}

// Frees closed bundles no caller can reach any more (handles read null already).
void Sweep() {
  std::erase_if(R().bundles, [](const std::unique_ptr<AssetBundle>& b) { return !b->isOpen(); });
}

}  // namespace

// ---- requests ----

AssetBundle* AssetBundleCreateRequest::assetBundle() const { return bundle_.get(); }

// The result is stored before Complete, so it is already in place when the operation counts as
// done.
void AssetBundleCreateRequest::Finish(AssetBundle* bundle) {
  bundle_ = bundle;
  Complete();
}

void AssetBundleRequest::Finish(Asset* asset) {
  asset_ = asset;
  Complete();
}

// ---- opening ----

AssetBundle::AssetBundle(std::unique_ptr<ZipArchive> archive, std::string name)
    : Object(std::move(name)), archive_(std::move(archive)) {
  Index();
}

// Defined here because the header only forward-declares ZipArchive, and the unique_ptr needs the
// full type to delete it.
AssetBundle::~AssetBundle() = default;

AssetBundle* AssetBundle::Register(std::unique_ptr<ZipArchive> archive, std::string name) {
  Sweep();
  FrameTasks::Install();
  // The constructor is private, so make_unique cannot reach it.
  R().bundles.push_back(std::unique_ptr<AssetBundle>(new AssetBundle(std::move(archive), std::move(name))));
  return R().bundles.back().get();
}

AssetBundle* AssetBundle::LoadFromFile(const std::string& path, uint64_t offset) {
  std::string error;
  AssetBundle* b = LoadFromFile(path, offset, error);
  if (!b) Log::Error("AssetBundle: " + error);
  return b;
}

AssetBundle* AssetBundle::LoadFromFile(const std::string& path, uint64_t offset, std::string& error) {
  auto archive = ZipArchive::OpenFile(path, offset, error);
  return archive ? Register(std::move(archive), std::string(FileOf(path))) : nullptr;
}

// There is no file to name the bundle after, so its name stays empty.
AssetBundle* AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes, std::string& error) {
  auto archive = ZipArchive::OpenMemory(std::move(bytes), error);
  return archive ? Register(std::move(archive), {}) : nullptr;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromMemoryAsync(std::vector<uint8_t> bytes) {
  auto request = std::make_shared<AssetBundleCreateRequest>();
  request->SetProgress(0.5f);
  // Shared so that copying the task copies a pointer and not the archive's bytes. They are moved
  // out when the task runs, so it can open the bundle only once.
  auto shared = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
  FrameTasks::PostLater([request, shared] {
    std::string error;
    AssetBundle* b = LoadFromMemory(std::move(*shared), error);
    if (!b) Log::Error("AssetBundle: " + error);
    request->Finish(b);
  });
  return request;
}

std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() {
  std::vector<AssetBundle*> out;
  for (auto& b : R().bundles)
    if (b->isOpen()) out.push_back(b.get());
  return out;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
  // Walks a copied list of the open bundles; Unload leaves the registry's own list alone, and the
  // sweep afterwards frees them together.
  for (AssetBundle* b : GetAllLoadedAssetBundles()) b->Unload(unloadAllObjects);
  Sweep();
}

void AssetBundle::UnloadUnusedAssets() {
  auto& orphans = R().orphans;
  // Freeing an unused sprite lets go of its picture: sweep again until nothing more goes.
  for (bool freed = true; freed;) {
    freed = false;
    for (auto& a : orphans) {
      // A count of 1 means only this list holds the asset. A Handle does not add to the count, so
      // an asset reached only through handles is destroyed here.
      if (a.use_count() != 1 || a->isDestroyed()) continue;
      Object::DestroyImmediate(a.get());
      freed = true;
    }
    // Dropping the pointers is what lowers other counts. A picture held by this list and one
    // sprite has count 2; once the sprite is erased here it has 1 and goes in the next round.
    std::erase_if(orphans, [](const std::shared_ptr<Asset>& a) { return a->isDestroyed(); });
  }
  Sweep();
}

// ---- index and lookup ----

// An entry whose name climbs out of the bundle's folder (a hostile or broken archive) is left
// out, so no asset path can name anything outside it.
void AssetBundle::Index() {
  entries_.reserve(archive_->entries().size());
  paths_.reserve(archive_->entries().size());
  for (size_t at = 0; at < archive_->entries().size(); ++at) {
    const ZipArchive::Entry& entry = archive_->entries()[at];
    if (auto why = RelativeNameRefusal(entry.name)) {
      Log::Warning("AssetBundle " + name() + ": entry \"" + PrintableName(entry.name) + "\" left out (" + *why + ")");
      continue;
    }
    // Two numberings part here: i counts kept entries and at counts archive entries. If archive
    // entry 2 is left out, archive entry 3 becomes i = 2. The maps, paths_ and the cache keys use
    // i, and entries_ leads back to the archive.
    const size_t i = entries_.size();
    std::string lower = AsciiLower(entry.name);
    std::string_view file = FileOf(lower);
    byPath_[lower].push_back(i);
    byFile_[std::string(file)].push_back(i);
    // The stem ends at the first dot, as in Asset::NameOfPath, so "ui/hall.node.json" is found as
    // "hall".
    byStem_[std::string(file.substr(0, file.find('.')))].push_back(i);
    paths_.push_back(std::move(lower));
    entries_.push_back(at);
  }
}

bool AssetBundle::Contains(std::string_view name) const { return isOpen() && !Candidates(AsciiLower(name)).empty(); }

// Entries the name may mean, best first: the full path, then the file name, then the file
// name without extension; archive order within each.
std::vector<size_t> AssetBundle::Candidates(std::string_view lowerName) const {
  // The same entry can match in more than one map: a root file "readme" is its own path, file name
  // and stem. It is listed once, at its best rank.
  std::vector<size_t> out;
  std::string key(lowerName);
  for (const auto* map : {&byPath_, &byFile_, &byStem_}) {
    auto it = map->find(key);
    if (it == map->end()) continue;
    for (size_t i : it->second)
      if (std::find(out.begin(), out.end(), i) == out.end()) out.push_back(i);
  }
  return out;
}

Asset* AssetBundle::LoadAsset(std::string_view name, AssetKind kind) {
  if (!isOpen()) return nullptr;
  std::string lower = AsciiLower(name);
  for (size_t i : Candidates(lower)) {
    AssetKind stored = Asset::KindOfPath(paths_[i]);
    // Any becomes the stored kind, so an untyped load and a typed one share a cache slot. The
    // first entry that serves the kind decides: if it fails to decode, later candidates are not
    // tried.
    if (Asset::Serves(stored, kind)) return Load(i, kind == AssetKind::Any ? stored : kind);
  }
  return kind == AssetKind::Sprite ? LoadSheetSprite(lower) : nullptr;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view name, AssetKind kind) {
  auto request = std::make_shared<AssetBundleRequest>();
  // A handle and not a bare this, because the bundle may be unloaded before the task runs; the
  // request then still finishes, with null. The name is copied since the caller's view may be gone
  // by then.
  Handle<AssetBundle> self(this);
  FrameTasks::PostLater([request, self, name = std::string(name), kind] {
    request->Finish(self ? self->LoadAsset(name, kind) : nullptr);
  });
  return request;
}

Asset* AssetBundle::Load(size_t entry, AssetKind kind) {
  // Make can come back into Load and add to loaded_, as a sprite does for its texture. The
  // reference stays valid because unordered_map does not move its elements when it grows.
  auto& slot = loaded_[Key(entry, kind)];
  if (slot && !slot->isDestroyed()) return slot.get();
  std::string error;
  slot = Make(entry, kind, error);
  if (!slot) {
    // Removes the empty slot, so the next request tries to decode again.
    loaded_.erase(Key(entry, kind));
    Log::Error("AssetBundle " + name() + ": cannot load " + paths_[entry] + ": " + error);
    return nullptr;
  }
  return slot.get();
}

std::shared_ptr<Asset> AssetBundle::Make(size_t entry, AssetKind kind, std::string& error) {
  const auto& e = archive_->entries()[entries_[entry]];
  std::string name = Asset::NameOfPath(e.name);
  const std::string& path = paths_[entry];
  if (kind == AssetKind::Sprite) {
    // Goes through Load so that the sprite and a direct texture load share one decoded picture.
    auto* texture = static_cast<Texture2D*>(Load(entry, AssetKind::Texture));
    if (!texture) return error = "no picture", nullptr;
    Rect whole(0, 0, float(texture->width()), float(texture->height()));
    return std::make_shared<Sprite>(name, path, Asset::SharedFrom(texture), whole);
  }
  std::vector<uint8_t> bytes;
  if (!archive_->Read(e, bytes, error)) return nullptr;
  Handle<AssetBundle> self(this);
  // Looks up the assets that a template or scene names. It may be called long after decoding, so
  // it checks through a handle that the bundle still exists.
  auto resolve = [self](std::string_view n, AssetKind k) -> Asset* { return self ? self->LoadAsset(n, k) : nullptr; };
  switch (kind) {
    case AssetKind::Texture: return Texture2D::Decode(name, path, bytes.data(), bytes.size(), error);
    case AssetKind::AudioClip: return AudioClip::Decode(name, path, std::move(bytes), error);
    case AssetKind::Font: return Font::Decode(name, path, std::move(bytes), error);
    case AssetKind::Video: return VideoClip::Decode(name, path, std::move(bytes), error);
    case AssetKind::Material: return Material::Decode(name, path, std::string(bytes.begin(), bytes.end()), error);
    case AssetKind::Mesh: return Mesh::Decode(name, path, std::string(bytes.begin(), bytes.end()), error);
    case AssetKind::AnimatorController:
      return AnimatorController::Decode(name, path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
    case AssetKind::NodeTemplate:
      return NodeTemplate::Decode(name, path, std::string(bytes.begin(), bytes.end()), resolve, error);
    case AssetKind::Scene:
      return SceneAsset::Decode(name, path, std::string(bytes.begin(), bytes.end()), resolve, error);
    // Text entries end up here, including those with an unknown extension, and keep their raw
    // bytes.
    default: return std::make_shared<TextAsset>(name, path, std::move(bytes));
  }
}

// ---- sprite sheets ----

// A side file "<picture>.sprites.json" beside a picture names rectangles of it:
//   {"sprites": [{"name": "coin", "rect": [x, y, w, h], "pivot": [0.5, 0.5]}]}
void AssetBundle::IndexSheets() {
  // Set before reading, so a sheet that fails is logged once and not again at each sprite lookup.
  sheetsIndexed_ = true;
  for (size_t i = 0; i < paths_.size(); ++i) {
    if (!IsSheet(paths_[i])) continue;
    std::vector<uint8_t> bytes;
    std::string error;
    Json doc;
    if (!archive_->Read(archive_->entries()[entries_[i]], bytes, error) ||
        !Json::Parse(std::string(bytes.begin(), bytes.end()), doc, error)) {
      Log::Error("AssetBundle " + name() + ": bad sprite sheet " + paths_[i] + ": " + error);
      continue;
    }
    // emplace keeps the first sprite of a name; a later one with the same lower-case name, even
    // from another sheet, is ignored.
    for (const Json& s : doc["sprites"].items())
      if (s["name"].IsString()) sheetSprites_.emplace(AsciiLower(s["name"].AsString()), SheetSprite{i, s});
  }
}

Asset* AssetBundle::LoadSheetSprite(std::string_view lowerName) {
  if (!sheetsIndexed_) IndexSheets();
  std::string key(lowerName);
  auto it = sheetSprites_.find(key);
  if (it == sheetSprites_.end()) return nullptr;
  auto& slot = sheetLoaded_[key];
  if (slot && !slot->isDestroyed()) return slot.get();
  const size_t sheet = it->second.sheet;
  // The picture: same folder, same name without the side file's suffix.
  std::string picture = paths_[sheet].substr(0, paths_[sheet].size() - kSheetSuffix.size());
  Texture2D* texture = nullptr;
  for (size_t i = 0; i < paths_.size() && !texture; ++i) {
    std::string_view p = paths_[i];
    // For "ui/coins.sprites.json" the picture is "ui/coins", which accepts "ui/coins.png".
    // "ui/coins2.png" fails on the character after the prefix, and "ui/coins.old/a.png" on the
    // later slash.
    if (Asset::KindOfPath(p) == AssetKind::Texture && p.size() > picture.size() && p.rfind(picture, 0) == 0 &&
        p[picture.size()] == '.' && p.find('/', picture.size()) == std::string_view::npos)
      texture = static_cast<Texture2D*>(Load(i, AssetKind::Texture));
  }
  if (!texture) {
    Log::Error("AssetBundle " + name() + ": sprite sheet " + paths_[sheet] + " has no picture");
    return nullptr;
  }
  const Json& s = it->second.sprite;
  float r[4] = {0, 0, 0, 0};
  // The pivot starts at the middle of the rectangle, for a sheet that gives none.
  float p[2] = {0.5f, 0.5f};
  ReadNumbers(s["rect"], 4, 4, r);
  ReadNumbers(s["pivot"], 2, 2, p);
  slot = std::make_shared<Sprite>(s["name"].AsString(), paths_[sheet], Asset::SharedFrom(texture),
                                  Rect(r[0], r[1], r[2], r[3]), Vector2(p[0], p[1]));
  return slot.get();
}

// ---- unloading ----

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  // A second Unload, or destroying a bundle that is already closed, does nothing.
  if (!archive_) return;
  if (!unloadAllLoadedObjects) {
    // Templates and scenes load the assets their fields name when they spawn; once the file
    // is closed they could not, so those are loaded now and kept with them. Collected first:
    // loading them adds to loaded_.
    std::vector<std::shared_ptr<Asset>> spawners;
    for (auto& [key, a] : loaded_)
      if (a && !a->isDestroyed() && (a->Is<NodeTemplate>() || a->Is<SceneAsset>())) spawners.push_back(a);
    for (auto& a : spawners) {
      if (auto* t = a->As<NodeTemplate>()) t->KeepReferences();
      else if (auto* s = a->As<SceneAsset>()) s->KeepReferences();
    }
  }
  // Must follow KeepReferences, because LoadAsset answers null as soon as the archive is gone.
  archive_.reset();
  auto release = [&](std::shared_ptr<Asset>& a) {
    if (!a || a->isDestroyed()) return;
    // Destroys the asset even if a shared_ptr elsewhere still holds it; such holders must check
    // isDestroyed.
    if (unloadAllLoadedObjects) Object::DestroyImmediate(a.get());
    else R().orphans.push_back(a);
  };
  for (auto& [key, a] : loaded_) release(a);
  for (auto& [key, a] : sheetLoaded_) release(a);
  // Drops the bundle's own pointers; left in place, they would keep orphans above a count of 1 and
  // UnloadUnusedAssets would pass them over.
  loaded_.clear();
  sheetLoaded_.clear();
  MarkDestroyed();
}

// Destroying the bundle as an object keeps its loaded assets alive as orphans.
void AssetBundle::DestroyNow() { Unload(false); }

}  // namespace engine
