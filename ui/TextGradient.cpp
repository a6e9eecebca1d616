/*
 * Rebuilds a text mesh with each glyph quad split into strips at the gradient's inner colour keys.
 * ModifyVertices reads the triangle stream into stream_, hands each group of six vertices to
 * Glyph, which appends the strips to out_, and then writes out_ back as the new mesh.
 */
#include "ui/TextGradient.h"

#include <algorithm>

namespace hostui {
namespace {

using engine::Color32;
using engine::UiVertex;

template <class V>
V Lerp(V a, V b, float t) {
  return a + (b - a) * t;
}
engine::Vector4 Lerp2(engine::Vector4 a, engine::Vector4 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0, 0};
}
// Adding 0.5 makes the cast round to nearest: from 10 to 20 at 0.25 gives 12.5 + 0.5, stored as
// 13.
std::uint8_t LerpByte(std::uint8_t a, std::uint8_t b, float t) {
  return static_cast<std::uint8_t>(std::clamp(a + (b - a) * t + 0.5f, 0.0f, 255.0f));
}

}  // namespace

// The division truncates, so two full channels give 65025 / 256 = 254, and multiplying by white
// takes 100 to 99.
Color32 TextGradient::Multiply(Color32 a, Color32 b) {
  return {static_cast<std::uint8_t>(a.r * b.r / 256), static_cast<std::uint8_t>(a.g * b.g / 256),
          static_cast<std::uint8_t>(a.b * b.b / 256), static_cast<std::uint8_t>(a.a * b.a / 256)};
}

UiVertex TextGradient::multiplyColor(UiVertex v, Color32 c) const {
  v.color = isMultiplyTextColor ? Multiply(v.color, c) : c;
  return v;
}

UiVertex TextGradient::CreateVertexByTime(const UiVertex& start, const UiVertex& end, float time) const {
  const float t = std::clamp(time, 0.0f, 1.0f);
  UiVertex v;
  v.position = Lerp(start.position, end.position, t);
  v.normal = Lerp(start.normal, end.normal, t);
  v.tangent = {start.tangent.x + (end.tangent.x - start.tangent.x) * t,
               start.tangent.y + (end.tangent.y - start.tangent.y) * t,
               start.tangent.z + (end.tangent.z - start.tangent.z) * t,
               start.tangent.w + (end.tangent.w - start.tangent.w) * t};
  v.uv0 = Lerp2(start.uv0, end.uv0, t);
  v.uv1 = Lerp2(start.uv1, end.uv1, t);
  v.uv2 = v.uv3 = {};
  const Color32 at(gradientColor.Evaluate(t));
  if (!isMultiplyTextColor) {
    v.color = at;
  } else {
    const Color32 mixed{LerpByte(start.color.r, end.color.r, t), LerpByte(start.color.g, end.color.g, t),
                        LerpByte(start.color.b, end.color.b, t), LerpByte(start.color.a, end.color.a, t)};
    v.color = Multiply(mixed, at);
  }
  return v;
}

// The key carries no alpha of its own here, so alpha is evaluated from the gradient at the key's
// time.
Color32 TextGradient::KeyColor(const engine::GradientColorKey& key) const {
  return Color32(engine::Color(key.color.r, key.color.g, key.color.b, gradientColor.EvaluateAlpha(key.time)));
}

void TextGradient::Glyph(const UiVertex* six) {
  const auto& keys = gradientColor.colorKeys();
  if (keys.empty()) {
    out_.insert(out_.end(), six, six + 6);
    return;
  }
  // Stream order: top-left, top-right, bottom-right, bottom-right, bottom-left, top-left.
  const UiVertex &tl = six[0], &tr = six[1], &br = six[2], &bl = six[4];
  // The edge a-b is where the gradient begins (top when vertical, left otherwise) and c-d is where
  // it ends. Cuts run along the sides a to c and b to d.
  UiVertex a = tl, b = isVertical ? tr : bl, c = isVertical ? bl : tr, d = br;
  a = multiplyColor(a, KeyColor(keys.front()));
  b = multiplyColor(b, KeyColor(keys.front()));
  // Only the inner keys cut. Each time is a share of what is left, so keys at 0, 0.25, 0.5 and 1
  // cut at 0.25 and then at 0.25 + 0.5 × 0.75 = 0.625, giving three strips.
  for (std::size_t k = 1; k + 1 < keys.size(); ++k) {
    const UiVertex b2 = CreateVertexByTime(b, d, keys[k].time);
    const UiVertex a2 = CreateVertexByTime(a, c, keys[k].time);
    out_.insert(out_.end(), {a, b, b2, b2, a2, a});
    a = a2;
    b = b2;
  }
  const Color32 last = KeyColor(keys.back());
  c = multiplyColor(c, last);
  d = multiplyColor(d, last);
  out_.insert(out_.end(), {a, b, d, d, c, a});
}

void TextGradient::ModifyVertices(engine::MeshBuilder& mb) {
  if (!IsActive()) return;
  mb.GetTriangleStream(stream_);
  out_.clear();
  // An incomplete last group is copied unchanged: 20 vertices make three glyphs and leave two
  // over.
  const std::size_t whole = stream_.size() - stream_.size() % 6;
  for (std::size_t i = 0; i < whole; i += 6) Glyph(&stream_[i]);
  out_.insert(out_.end(), stream_.begin() + static_cast<std::ptrdiff_t>(whole), stream_.end());
  mb.SetTriangleStream(out_);
}

}  // namespace hostui
