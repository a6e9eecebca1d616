/*
 * Derives an asset's kind and name from its entry path alone, without opening the entry, and
 * decides which stored kinds can answer a load.
 */
#include "engine/Asset.h"

namespace engine {
namespace {

// The size test comes first because the subtraction would wrap around for a string shorter than
// the tail.
bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

// The comparison is case-sensitive, so the path must already be lower case: "a.PNG" would come out
// as Text.
AssetKind Asset::KindOfPath(std::string_view p) {
  // Compound extensions first: "x.node.json" is a template, not a text asset.
  if (EndsWith(p, ".node.json")) return AssetKind::NodeTemplate;
  if (EndsWith(p, ".scene.json")) return AssetKind::Scene;
  if (EndsWith(p, ".mat.json")) return AssetKind::Material;
  if (EndsWith(p, ".mesh.json")) return AssetKind::Mesh;
  if (EndsWith(p, ".controller.json")) return AssetKind::AnimatorController;
  if (EndsWith(p, ".png") || EndsWith(p, ".jpg") || EndsWith(p, ".jpeg")) return AssetKind::Texture;
  if (EndsWith(p, ".wav") || EndsWith(p, ".ogg")) return AssetKind::AudioClip;
  if (EndsWith(p, ".ttf") || EndsWith(p, ".otf")) return AssetKind::Font;
  if (EndsWith(p, ".mp4")) return AssetKind::Video;
  return AssetKind::Text;
}

bool Asset::Serves(AssetKind stored, AssetKind wanted) {
  return wanted == AssetKind::Any || stored == wanted ||
         (stored == AssetKind::Texture && wanted == AssetKind::Sprite);
}

// "ui/Main.node.json" gives "Main": the folder goes first, so a dot in a folder name does not cut
// the result.
std::string Asset::NameOfPath(std::string_view path) {
  size_t slash = path.rfind('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return std::string(file.substr(0, file.find('.')));
}

}  // namespace engine
