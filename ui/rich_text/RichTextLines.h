#pragma once
// The line records of a RichText layout: one LineData per line with its glyph and bar quads,
// its images and its link pieces, first relative to the line's pen position and baseline,
// then moved into the component's local space by OnFinish once the alignment has placed the
// line. OnPopulateCharMesh emits the quads, each glyph after four outline copies when the
// outline is on. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/Font.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/UiVertex.h"

namespace hostui {

class RichText;

enum class CharType { Normal = 0, UnderWire = 1, DeleteWire = 2 };
enum class WireType { UnderWire = 0, DeleteWire = 1 };

// One quad: corners top-left, top-right, bottom-right, bottom-left.
struct CharData {
  CharType cType = CharType::Normal;
  engine::UiVertex vertices[4];
};

// One open bar on its line.
struct WireData {
  WireType wireType = WireType::UnderWire;
  float beginX = 0, endX = 0;
  engine::Color32 uColor{0, 0, 255, 255};
};

// A hit rectangle: minimum edges in, maximum edges out.
struct LinkRect {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  bool Contains(engine::Vector2 p) const { return p.x >= xMin && p.x < xMax && p.y >= yMin && p.y < yMax; }
};

// One piece of a link on one line.
struct LinkData {
  LinkRect rect;
  std::string arg;
};

// One inline image.
struct AssetData {
  std::string assetPath;  // the whole image tag
  int aType = 0;
  std::shared_ptr<engine::Sprite> obj;
  float x = 0, y = 0;  // centre in the component's local space, once its line is finished
  float width = 0, height = 0;
  float offsetX = 0, offsetY = 0;
};

class LineData {
 public:
  LineData(const RichText* owner, float lineHeight) : height(lineHeight), richText(owner) {}

  float x = 0, y = 0, z = 0;  // left edge and top in local space (set by the alignment)
  float width = 0;
  float height = 0;
  float charMaxHeight = 0, charMinY = 0, charMaxY = 0;
  const RichText* richText = nullptr;
  std::vector<CharData> charDatas;
  std::vector<AssetData> assetDatas;
  std::vector<LinkData> linkDatas;

  void AddCharData(char32_t ch, const engine::GlyphInfo& info, float charBeginX, float charEndX,
                   engine::Color32 topColor, engine::Color32 bottomColor);
  // False (and nothing added) without a bar or when it ends before it begins.
  bool AddWireData(const WireData* wire);
  void AddAssetData(AssetData asset, float emoteX);
  void AddLinkData(LinkData link, float endX);
  void OnFinish();
  // Adds this line's quads; `j` counts the quads emitted so far across lines.
  void OnPopulateCharMesh(engine::MeshBuilder& mb, int& j) const;
  // As made, for a new line (the lists keep their storage).
  void Reset(float lineHeight);

 private:
  void Extend(const engine::GlyphInfo& info);
};

}  // namespace hostui
