/*
 * Lays out a string in pixels and hands the result to the canvas as quads in the text's own units.
 * Setters only mark the text dirty; the layout work happens in PopulateMesh or when a preferred
 * size is asked for. Two generators keep size queries apart from the drawn mesh. While enabled,
 * the text listens for atlas rebuilds, since they make its stored glyph places stale.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Text::Text() : font_(Font::GetBuiltin(Font::kBuiltinName)) {}

Text::~Text() {
  if (rebuiltListener_) Font::RemoveTextureRebuilt(rebuiltListener_);
}

// The layout is marked as well as the mesh because these settings can alter the preferred size
// that parents read.
void Text::Changed() {
  SetVerticesDirty();
  SetLayoutDirty();
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}

void Text::SetFont(std::shared_ptr<Font> font) {
  if (font == font_) return;
  font_ = std::move(font);
  // The texture comes from the font, so a new font needs the material refreshed too.
  SetMaterialDirty();
  Changed();
}

void Text::SetFontSize(int size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  Changed();
}

void Text::SetFontStyle(FontStyle style) {
  if (style == fontStyle_) return;
  fontStyle_ = style;
  Changed();
}

void Text::SetLineSpacing(float spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  Changed();
}

void Text::SetSupportRichText(bool on) {
  if (on == richText_) return;
  richText_ = on;
  Changed();
}

void Text::SetAlignment(TextAnchor anchor) {
  if (anchor == alignment_) return;
  alignment_ = anchor;
  Changed();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
  if (mode == horizontalOverflow_) return;
  horizontalOverflow_ = mode;
  Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
  if (mode == verticalOverflow_) return;
  verticalOverflow_ = mode;
  Changed();
}

float Text::pixelsPerUnit() const {
  const Canvas* c = canvas();
  const float f = c ? c->scaleFactor() : 1.f;
  // Callers divide by this, so a zero, negative or non-finite scale falls back to 1.
  return std::isfinite(f) && f > 0 ? f : 1.f;
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
  TextGenerationSettings s;
  // A borrowed pointer: the settings must not be used after the font is released.
  s.font = font_.get();
  s.color = color();
  s.fontSize = fontSize_;
  s.lineSpacing = lineSpacing_;
  s.richText = richText_;
  s.scaleFactor = pixelsPerUnit();
  s.fontStyle = fontStyle_;
  s.textAnchor = alignment_;
  s.horizontalOverflow = horizontalOverflow_;
  s.verticalOverflow = verticalOverflow_;
  s.generationExtents = extents;
  if (const RectTransform* rt = rectTransform()) s.pivot = rt->pivot();
  return s;
}

float Text::preferredWidth() const {
  return layoutGenerator_.GetPreferredWidth(text_, GetGenerationSettings({0, 0})) / pixelsPerUnit();
}

float Text::preferredHeight() const {
  const RectTransform* rt = rectTransform();
  // The height depends on the rect's present width, so the width has to be laid out before this is
  // asked.
  const float width = rt ? rt->rect().width : 0.f;
  return layoutGenerator_.GetPreferredHeight(text_, GetGenerationSettings({width, 0})) / pixelsPerUnit();
}

Texture* Text::mainTexture() const {
  if (font_ && font_->texture()) return font_->texture().get();
  return Graphic::mainTexture();
}

void Text::FontTextureChanged() {
  if (populating_ || isDestroyed() || !IsActive()) return;
  // The text and settings are unchanged, so without this the generator could reuse its cached
  // layout with old atlas places.
  generator_.Invalidate();
  SetVerticesDirty();
}

void Text::PopulateMesh(MeshBuilder& mb) {
  mb.Clear();
  // The mesh is already cleared here, so a text without a font draws nothing.
  if (!font_) return;
  // The generator's own request may rebuild the atlas; this text reads the new places anyway.
  populating_ = true;
  const RectTransform* rt = rectTransform();
  generator_.Populate(text_, GetGenerationSettings(rt ? rt->rect().size() : Vector2{}));
  // Lowered straight after the request, so that rebuilds caused by other texts mark this one
  // again.
  populating_ = false;
  const float unitsPerPixel = 1.f / pixelsPerUnit();
  const auto& verts = generator_.verts();
  mb.Reserve(int(verts.size()), int(verts.size() / 4 * 6));
  UiVertex quad[4];
  // Four vertices make a quad of six indices; an incomplete group at the end is left out.
  for (std::size_t i = 0; i + 3 < verts.size(); i += 4) {
    for (std::size_t k = 0; k < 4; ++k) {
      quad[k] = verts[i + k];
      quad[k].position = quad[k].position * unitsPerPixel;
    }
    mb.AddQuad(quad);
  }
}

void Text::OnEnable() {
  MaskedGraphic::OnEnable();
  if (!rebuiltListener_) {
    // The callback holds a handle, not a bare pointer, so it can tell when the text is gone.
    Handle<Text> self(this);
    rebuiltListener_ = Font::AddTextureRebuilt([self](Font* f) {
      Text* t = self.get();
      // The font is compared at call time, so SetFont need not register the listener again.
      if (t && f == t->font()) t->FontTextureChanged();
    });
  }
}

void Text::OnDisable() {
  if (rebuiltListener_) Font::RemoveTextureRebuilt(rebuiltListener_);
  // Zero means not registered: it lets OnEnable add the listener again and keeps the destructor
  // from removing it twice.
  rebuiltListener_ = 0;
  MaskedGraphic::OnDisable();
}

}  // namespace engine
