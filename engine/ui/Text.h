#pragma once
// Text: a UI graphic that draws a string through a TextGenerator on its font's atlas. Its
// generator works in pixels: sizes times the pixels per unit (the canvas's scale factor), and
// the mesh is divided back, so text stays sharp on any screen. A font atlas rebuild marks every
// text of that font for a new mesh, except the one whose own glyph request caused it while it
// populates (it reads the new places anyway). Without a font set, the built-in "Arial.ttf".
// It is a layout input: groups and fitters size it to its generator's preferred extents.
// Main thread only.

#include <memory>
#include <string>

#include "engine/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

class Text : public MaskedGraphic, public LayoutInput {
 public:
  Text();
  ~Text() override;

  const std::string& text() const { return text_; }
  virtual void SetText(std::string text);
  // Null when no font is set and the built-in one is missing.
  Font* font() const { return font_.get(); }
  void SetFont(std::shared_ptr<Font> font);
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle style);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  bool supportRichText() const { return richText_; }
  void SetSupportRichText(bool on);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor anchor);
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode);

  // The canvas's scale factor (1 outside a canvas).
  float pixelsPerUnit() const;
  // In the text's units: the widest line unwrapped, and the height wrapped at the rect's width.
  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }

  TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
  static Vector2 GetTextAnchorPivot(TextAnchor anchor) { return TextAnchorPivot(anchor); }
  // The generator of the last mesh (pixels).
  const TextGenerator& cachedTextGenerator() const { return generator_; }

  // The font's atlas.
  Texture* mainTexture() const override;
  // The font's atlas moved: lay out again at the next rebuild.
  void FontTextureChanged();

 protected:
  void PopulateMesh(MeshBuilder& mb) override;
  void OnEnable() override;
  void OnDisable() override;
  void Changed();
  // The generator of this text's mesh, which an atlas rebuild invalidates.
  TextGenerator& generator() { return generator_; }
  // While set, a font atlas rebuild does not mark this text (its own glyph request caused it).
  void SetPopulating(bool on) { populating_ = on; }

 private:
  std::string text_;
  std::shared_ptr<Font> font_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  float lineSpacing_ = 1;
  bool richText_ = true;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;

  TextGenerator generator_;
  mutable TextGenerator layoutGenerator_;  // preferred sizes, so the mesh's layout stays cached
  int rebuiltListener_ = 0;
  bool populating_ = false;
};

}  // namespace engine
