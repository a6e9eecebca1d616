#pragma once
// NodeTemplate: a node tree stored in a bundle (".node.json") or made in code, spawned by
// instantiation. The tree is JSON:
//   {"name": "Panel", "active": true, "layer": "UI", "tag": "Untagged",
//    "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//    "components": [{"type": "AudioSource", "fields": {"volume": 0.5}}],
//    "children": [ ...trees... ]}
// Every key is optional. Component types and their fields are the reflected ones
// (Reflection); unknown types, fields or values are logged and skipped. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/Asset.h"
#include "engine/Json.h"
#include "engine/Reflection.h"

namespace engine {

class Node;

// Assets a tree's fields name, held by name and kind once loaded.
using KeptAssets = std::map<std::pair<std::string, AssetKind>, std::shared_ptr<Asset>>;

class NodeTemplate final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::NodeTemplate;
  AssetKind kind() const override { return kKind; }

  // From the text of an entry; asset-valued fields are looked up through `resolve`.
  static std::shared_ptr<NodeTemplate> Decode(std::string name, std::string path, const std::string& text,
                                              AssetResolver resolve, std::string& error);
  // From a tree made in code.
  static std::shared_ptr<NodeTemplate> FromTree(std::string name, Json tree, std::string& error);

  const Json& tree() const { return tree_; }

  // A deep copy of the tree as new nodes under `parent` (null: a root of the active scene),
  // local values as in the template. The copy is built inactive and then activated, so every
  // component's fields are set before its Awake and every node's hooks run in order.
  Node* Instantiate(Node* parent = nullptr) const;

  // The same from any tree.
  static Node* Spawn(const Json& tree, Node* parent, const AssetResolver& resolve);
  // A deep copy of a live node: every node, every reflected component with its fields.
  static Node* Clone(const Node& original, Node* parent);
  // Whether `tree` has the shape above (values are checked when spawned).
  static bool Validate(const Json& tree, std::string& error);

  // Loads and holds every asset the tree's fields name. Its bundle calls this before it
  // closes its file and keeps its assets, so the template still spawns whole afterwards.
  void KeepReferences();
  static void KeepReferencesOf(const Json& tree, const AssetResolver& resolve, KeptAssets& kept);
  // `resolve`, answering first from `kept`.
  static AssetResolver WithKept(const AssetResolver& resolve, const KeptAssets& kept);

 private:
  NodeTemplate(std::string name, std::string path, Json tree, AssetResolver resolve)
      : Asset(std::move(name), std::move(path)), tree_(std::move(tree)), resolve_(std::move(resolve)) {}
  Json tree_;
  AssetResolver resolve_;
  KeptAssets kept_;
};

// Spawning in the usual engine spelling.
inline Node* Instantiate(const NodeTemplate* tpl, Node* parent = nullptr) {
  return tpl && !tpl->isDestroyed() ? tpl->Instantiate(parent) : nullptr;
}
Node* Instantiate(const Node* original, Node* parent = nullptr);

}  // namespace engine
