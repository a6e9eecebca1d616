#pragma once
// TextGenerator: lays a UI text out on a font's glyphs and answers its quads, lines and
// character positions. Everything is in pixels (the settings' sizes and extents times the scale
// factor); the text component divides by its pixels per unit.
//
// Rules the mesh effects rely on: one quad (four vertices: top-left, top-right, bottom-right,
// bottom-left) per visible character, in text order; none for U+0020, tab, line breaks and
// rich-text tags; one for U+00A0 (which never breaks a line). Lines wrap at U+0020 only; a word
// longer than the line is broken before the character that does not fit. With vertical
// truncation whole lines that do not fit are dropped.
//
// Rich text: <b>, <i>, <size=n>, <color=#RRGGBB|#RRGGBBAA|name> and their closing tags, kept on
// a stack; a malformed tag, or a closing tag with nothing open, is shown as text.
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Font.h"
#include "engine/Math.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiVertex.h"

namespace engine {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

// The point of a rectangle (0..1 on each axis) that an anchor aligns to.
Vector2 TextAnchorPivot(TextAnchor anchor);

struct TextGenerationSettings {
  Font* font = nullptr;
  Color color = Color::white();
  int fontSize = 14;
  float lineSpacing = 1;
  bool richText = true;
  float scaleFactor = 1;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor textAnchor = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  Vector2 generationExtents;  // the rectangle's size in text units
  Vector2 pivot{0.5f, 0.5f};  // the rectangle's pivot: positions are relative to it
  friend bool operator==(const TextGenerationSettings&, const TextGenerationSettings&) = default;
};

// Where a character of the text starts: the pen position on its line's top, and its advance.
struct TextCharInfo {
  Vector2 cursorPos;
  float charWidth = 0;
};

struct TextLineInfo {
  int startCharIdx = 0;  // code point index of the line's first character
  float height = 0;
  float topY = 0;
  float leading = 0;
};

class TextGenerator {
 public:
  // Lays `text` (UTF-8) out; false (and nothing) without a font. The same text and settings
  // again reuse the last result until Invalidate.
  bool Populate(std::string_view text, const TextGenerationSettings& settings);
  void Invalidate() { valid_ = false; }

  // Pixels: the widest line without wrapping, and the height with the settings' wrapping.
  float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
  float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

  const std::vector<UiVertex>& verts() const { return verts_; }
  // One entry per code point of the text (tags included, at zero width), then one for its end.
  const std::vector<TextCharInfo>& characters() const { return chars_; }
  const std::vector<TextLineInfo>& lines() const { return lineInfo_; }
  // For each quad, the code point index of its character.
  const std::vector<int>& quadCharIndices() const { return quadChars_; }
  int vertexCount() const { return int(verts_.size()); }
  int characterCount() const { return int(chars_.size()); }
  int characterCountVisible() const { return int(verts_.size() / 4); }
  int lineCount() const { return int(lineInfo_.size()); }
  // The bounds of the quads, in pixels relative to the pivot.
  Rect rectExtents() const { return extents_; }

 private:
  struct Item {
    char32_t ch = 0;
    int size = 0;
    FontStyle style = FontStyle::Normal;
    Color32 color;
    bool tag = false;
    GlyphInfo glyph;
    float x = 0;  // pen position on its line
  };
  struct Line {
    int begin = 0, end = 0;  // items
    float width = 0;
    float height = 0, ascent = 0;
  };

  void Parse(std::string_view text, const TextGenerationSettings& s);
  void Measure(Font& font);
  void BreakLines(Font& font, bool wrap, float width);
  void EndLine(Font& font, int begin, int end, float width, float lineSpacing);
  float PlaceFrom(Font& font, int begin, int end);
  void Build(const TextGenerationSettings& s);

  std::vector<char32_t> codepoints_;
  std::vector<Item> items_;
  std::vector<Line> lines_;
  std::vector<GlyphRequest> requests_;
  float lineSpacing_ = 1;
  int baseSize_ = 1;

  std::vector<UiVertex> verts_;
  std::vector<TextCharInfo> chars_;
  std::vector<TextLineInfo> lineInfo_;
  std::vector<int> quadChars_;
  Rect extents_;

  bool valid_ = false;
  std::string lastText_;
  TextGenerationSettings lastSettings_;
};

}  // namespace engine
