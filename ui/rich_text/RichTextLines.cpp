/*
 * Gathers the quads, images and link pieces of one text line, shifts them into place and writes
 * the quads out as triangles. Glyphs and images raise the line's height as they are added, and
 * OnFinish measures from that final height, so it has to follow the last addition and the setting
 * of x and y. It adds its offsets in place, so a second call would move the line again. Reset
 * clears a line for reuse.
 */
#include "ui/rich_text/RichTextLines.h"

#include <algorithm>
#include <cmath>

#include "ui/rich_text/RichText.h"

namespace hostui {

using engine::Color32;
using engine::UiVertex;
using engine::Vector2;

// The owner pointer is left alone, so a reused line still reads its font and outline settings from
// the same RichText.
void LineData::Reset(float lineHeight) {
  x = y = z = width = 0;
  height = lineHeight;
  charMaxHeight = charMinY = charMaxY = 0;
  charDatas.clear();
  assetDatas.clear();
  linkDatas.clear();
}

// Both bounds start at 0, so the measured height includes the baseline: a glyph from 2 to 10 gives
// 10, not 8, and a later one reaching down to -3 makes it 13. The line height grows to fit but
// does not shrink.
void LineData::Extend(const engine::GlyphInfo& info) {
  charMinY = std::min(charMinY, float(info.minY));
  charMaxY = std::max(charMaxY, float(info.maxY));
  charMaxHeight = std::max(charMaxHeight, charMaxY - charMinY);
  height = std::max(height, charMaxHeight);
}

void LineData::AddCharData(char32_t ch, const engine::GlyphInfo& info, float charBeginX, float charEndX,
                           Color32 topColor, Color32 bottomColor) {
  // Measured before the line break is turned away, so a break adds no quad yet still counts
  // towards the line's height.
  Extend(info);
  if (ch == U'\n') return;
  CharData& c = charDatas.emplace_back();
  const float top = float(info.maxY), bottom = float(info.minY);
  c.vertices[0] = UiVertex::At({charBeginX, top, z}, topColor, info.uvTopLeft);
  c.vertices[1] = UiVertex::At({charEndX, top, z}, topColor, info.uvTopRight);
  c.vertices[2] = UiVertex::At({charEndX, bottom, z}, bottomColor, info.uvBottomRight);
  c.vertices[3] = UiVertex::At({charBeginX, bottom, z}, bottomColor, info.uvBottomLeft);
}

bool LineData::AddWireData(const WireData* wire) {
  if (!wire || wire->beginX > wire->endX) return false;
  engine::GlyphInfo bar, block;
  const engine::Font* font = richText ? richText->font() : nullptr;
  const int size = richText ? richText->fontSize() : 1;
  if (font) {
    font->GetCharacterInfo(U'_', bar, size);
    font->GetCharacterInfo(U'\u2587', block, size);
  }
  // Half the height of the underscore glyph: one reaching from -4 to -2 gives a bar 1 unit thick.
  const float thickness = float((bar.maxY - bar.minY) / 2);
  // The middle half of the block glyph, so the bar samples solid coverage only.
  const float uMin = std::min(block.uvTopLeft.x, block.uvBottomLeft.x);
  const float uMax = std::max(block.uvTopRight.x, block.uvBottomRight.x);
  const float vMin = std::min(block.uvBottomLeft.y, block.uvBottomRight.y);
  const float vMax = std::max(block.uvTopLeft.y, block.uvTopRight.y);
  // A quarter is cut from either side: with u from 0.2 to 0.6, du is 0.1 and the bar samples 0.3
  // to 0.5.
  const float du = (uMax - uMin) / 4, dv = (vMax - vMin) / 4;
  CharData& c = charDatas.emplace_back();
  c.cType = wire->wireType == WireType::UnderWire ? CharType::UnderWire : CharType::DeleteWire;
  c.vertices[0] = UiVertex::At({wire->beginX, thickness, z}, wire->uColor, {uMin + du, vMax - dv});
  c.vertices[1] = UiVertex::At({wire->endX, thickness, z}, wire->uColor, {uMax - du, vMax - dv});
  c.vertices[2] = UiVertex::At({wire->endX, 0, z}, wire->uColor, {uMax - du, vMin + dv});
  c.vertices[3] = UiVertex::At({wire->beginX, 0, z}, wire->uColor, {uMin + du, vMin + dv});
  return true;
}

// The x stored here is the image's left edge from the line's start; OnFinish turns it into the
// centre. An image raises the line height but not charMaxHeight, which measures glyphs alone.
void LineData::AddAssetData(AssetData asset, float emoteX) {
  asset.x = emoteX;
  height = std::max(height, asset.height);
  assetDatas.push_back(std::move(asset));
}

void LineData::AddLinkData(LinkData link, float endX) {
  link.rect.xMax = endX;
  linkDatas.push_back(std::move(link));
}

void LineData::OnFinish() {
  // y is the line's top and the axis points up. With y 0, height 30 and charMinY -6, bottom is -30
  // and glyphs move by -24, so the deepest descender just touches the bottom. An underline stays
  // at -30, and a delete bar with charMaxHeight 24 moves to -18.
  const float bottom = y - height;
  for (CharData& c : charDatas) {
    float up = bottom;
    if (c.cType == CharType::DeleteWire) up += charMaxHeight / 2;
    else if (c.cType == CharType::Normal) up += std::fabs(charMinY);
    for (UiVertex& v : c.vertices) {
      v.position.x += x;
      v.position.y += up;
    }
  }
  for (AssetData& a : assetDatas) {
    a.x = x + a.x + a.width / 2;
    a.y = bottom + a.height / 2;
  }
  // The horizontal edges were relative to the line, so they are shifted; the vertical ones can be
  // set only now that the height is final. The rectangle is as tall as the glyphs, even if an
  // image made the line taller.
  for (LinkData& l : linkDatas) {
    l.rect.xMin += x;
    l.rect.xMax += x;
    l.rect.yMin = bottom;
    l.rect.yMax = bottom + charMaxHeight;
  }
}

// Indices are worked out from j, so the builder must hold exactly 4 * j vertices on entry: with j
// at 3, the quad uses vertices 12 to 15 and triangles 12, 13, 14 and 12, 14, 15. An outlined glyph
// takes five quads, and its own comes last so that it draws over the copies.
void LineData::OnPopulateCharMesh(engine::MeshBuilder& mb, int& j) const {
  static constexpr Vector2 kOutline[4] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  const bool outline = richText && richText->isNeedOutLine();
  const Color32 outlineColor = richText ? richText->outLineColor() : Color32{0, 0, 0, 255};
  auto emit = [&](const UiVertex (&quad)[4]) {
    for (const UiVertex& v : quad) mb.AddVertex(v);
    mb.AddTriangle(4 * j, 4 * j + 1, 4 * j + 2);
    mb.AddTriangle(4 * j, 4 * j + 2, 4 * j + 3);
    ++j;
  };
  for (const CharData& c : charDatas) {
    if (outline && c.cType == CharType::Normal) {
      for (const Vector2& d : kOutline) {
        UiVertex copy[4];
        for (int k = 0; k < 4; ++k) {
          copy[k] = c.vertices[k];
          copy[k].position.x += d.x;
          copy[k].position.y += d.y;
          copy[k].color = outlineColor;
        }
        emit(copy);
      }
    }
    emit(c.vertices);
  }
}

}  // namespace hostui
