#pragma once
// SceneAsset: a scene stored in a bundle (".scene.json"): its root node trees, in the node
// template format (see NodeTemplate):
//   {"roots": [ ...trees... ]}
// SceneLoader builds them when the scene is loaded. Main thread only.

#include <memory>
#include <string>

#include "engine/Asset.h"
#include "engine/Json.h"
#include "engine/NodeTemplate.h"
#include "engine/Reflection.h"

namespace engine {

class SceneAsset final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Scene;
  AssetKind kind() const override { return kKind; }

  static std::shared_ptr<SceneAsset> Decode(std::string name, std::string path, const std::string& text,
                                            AssetResolver resolve, std::string& error);

  // Spawns every root into the active scene, in order.
  void BuildRoots() const;
  // As NodeTemplate::KeepReferences, for every root.
  void KeepReferences();

 private:
  SceneAsset(std::string name, std::string path, Json roots, AssetResolver resolve)
      : Asset(std::move(name), std::move(path)), roots_(std::move(roots)), resolve_(std::move(resolve)) {}
  Json roots_;
  AssetResolver resolve_;
  KeptAssets kept_;
};

}  // namespace engine
