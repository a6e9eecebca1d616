// Opens a bundle from arbitrary bytes, lists it, inflates every entry and decodes it as its
// kind: nothing may crash, leak or read outside the buffer, whatever the archive claims.
// Fonts are left out: the glyph reader trusts its input, and fonts ship inside the package.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/ZipArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  std::string error;
  if (auto archive = engine::ZipArchive::OpenMemory(bytes, error)) {
    std::vector<uint8_t> out;
    for (const auto& entry : archive->entries()) archive->Read(entry, out, error);
  }
  if (engine::AssetBundle* bundle = engine::AssetBundle::LoadFromMemory(std::move(bytes), error)) {
    for (const std::string& path : bundle->GetAllAssetNames())
      if (engine::Asset::KindOfPath(path) != engine::AssetKind::Font) {
        bundle->LoadAsset(path);
        bundle->LoadAsset(engine::Asset::NameOfPath(path), engine::AssetKind::Sprite);  // reads sheets
      }
    bundle->Unload(true);
  }
  engine::AssetBundle::UnloadUnusedAssets();  // frees the closed bundle
  return 0;
}
