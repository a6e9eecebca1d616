/*
 * Shifts the vertices of a generated text mesh sideways for letter spacing, then vertically for an
 * arc. Apply copies the triangle stream into vertexList, lets Space and Warp edit it in place, and
 * writes it back. Spacing runs first because Warp measures its middle and distances from the x
 * positions that spacing has changed.
 */
#include "ui/TextExtend.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Utf8.h"
#include "engine/ui/Text.h"

namespace hostui {
namespace {

// The vertical part of the anchor is dropped; whatever is neither left nor centre counts as right.
TextExtend::Align AlignOf(engine::TextAnchor a) {
  using engine::TextAnchor;
  switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: return TextExtend::Align::Left;
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter:
      return TextExtend::Align::Center;
    default: return TextExtend::Align::Right;
  }
}

}  // namespace

int TextExtend::GetSpaceCount(std::string_view s) {
  return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\n'; }));
}

void TextExtend::Apply(engine::MeshBuilder& mb) {
  if (!IsActive()) return;
  mb.GetTriangleStream(vertexList);
  if (vertexList.empty()) return;
  const engine::Text* text = node()->GetComponent<engine::Text>();
  if (_useColSpacing && text) {
    _alignment = AlignOf(text->alignment());
    Space(text->text());
  }
  if (_useWarp) Warp();
  mb.SetTriangleStream(vertexList);
}

void TextExtend::Space(std::string_view text) {
  const long long size = static_cast<long long>(vertexList.size());
  int start = 0;
  std::size_t from = 0;
  while (from <= text.size() && start < size) {
    std::size_t cut = text.find('\n', from);
    if (cut == std::string_view::npos) cut = text.size();
    const std::string_view piece = text.substr(from, cut - from);
    const int chars = static_cast<int>(engine::CountUtf8(piece));
    const Line line(start, chars - GetSpaceCount(piece), chars);
    const int c = line._charCount;
    const long long end = std::min<long long>(line.EndVertexIndex(), size - 1);
    for (long long i = line.StartVertexIndex(); i <= end; ++i) {
      const int k = static_cast<int>((i - line.StartVertexIndex()) / 6);
      float d = static_cast<float>(k);
      // In a line without spaces, centring moves 4 characters by -1.5, -0.5, 0.5 and 1.5 spacings
      // and 3 characters by -1, 0 and 1. Right alignment moves 3 characters by -2, -1 and 0, so
      // the last one stays put.
      if (_alignment == Align::Center) d = static_cast<float>(k - c / 2) + (c % 2 == 0 ? 0.5f : 0.0f);
      else if (_alignment == Align::Right) d = static_cast<float>(k - c + 1);
      vertexList[static_cast<std::size_t>(i)].position.x += _colSpacing * d;
    }
    start = line.EndVertexIndex() + 1;
    from = cut + 1;
  }
}

void TextExtend::Warp() {
  float lo = vertexList.front().position.x, hi = lo;
  for (const engine::UiVertex& v : vertexList) {
    lo = std::min(lo, v.position.x);
    hi = std::max(hi, v.position.x);
  }
  _middleX = (lo + hi) / 2;
  for (engine::UiVertex& v : vertexList) {
    float r = (v.position.x - _middleX) / _warpLength;
    if (std::isnan(r)) r = 0;  // a zero length at the very middle
    // The lift is the full _warp at the middle, three quarters of it at half of _warpLength, and 0
    // from _warpLength outwards.
    v.position.y += _warp * (1 - std::min(1.0f, r * r));
  }
}

}  // namespace hostui
