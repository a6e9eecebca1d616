/*
 * Parses scene text into an asset that keeps its root trees as JSON, and spawns nodes from them
 * when asked. Decode checks each tree first, so one bad root rejects the whole scene.
 * KeepReferences fills kept_, which BuildRoots puts in front of the bundle's resolver.
 */
#include "engine/SceneAsset.h"

#include "engine/NodeTemplate.h"

namespace engine {

std::shared_ptr<SceneAsset> SceneAsset::Decode(std::string name, std::string path, const std::string& text,
                                               AssetResolver resolve, std::string& error) {
  Json doc;
  if (!Json::Parse(text, doc, error)) return nullptr;
  if (!doc.IsObject() || !doc["roots"].IsArray()) {
    error = "scene: needs an object with a \"roots\" array";
    return nullptr;
  }
  for (const Json& root : doc["roots"].items())
    if (!NodeTemplate::Validate(root, error)) return nullptr;
  // Plain new, since std::make_shared can't reach the private constructor.
  return std::shared_ptr<SceneAsset>(
      new SceneAsset(std::move(name), std::move(path), doc["roots"], std::move(resolve)));
}

void SceneAsset::BuildRoots() const {
  // Through the kept assets even when none are kept yet: a root's Awake may close the bundle.
  const AssetResolver resolve = NodeTemplate::WithKept(resolve_, kept_);
  for (const Json& root : roots_.items()) NodeTemplate::Spawn(root, nullptr, resolve);
}

void SceneAsset::KeepReferences() {
  for (const Json& root : roots_.items()) NodeTemplate::KeepReferencesOf(root, resolve_, kept_);
}

}  // namespace engine
