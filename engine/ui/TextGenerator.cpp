/*
 * Turns UTF-8 text and settings into positioned glyph quads in four passes that Populate runs in
 * order: resolve rich-text tags into one item per code point, fetch the glyphs, cut the items into
 * lines, then place the kept lines in the rectangle. Each pass builds on what the earlier ones
 * left in items_ and lines_, so the order cannot change. Horizontal positions stay relative to the
 * line's start until the last pass adds the alignment. The preferred-size queries run the same
 * passes and then read lines_.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/Utf8.h"

namespace engine {

namespace {

constexpr float kFitSlack = 0.01f;  // float sums of whole-pixel heights

struct NamedColor {
  const char* name;
  Color32 color;
};
constexpr NamedColor kColorNames[] = {
    {"aqua", {0, 255, 255, 255}},      {"black", {0, 0, 0, 255}},         {"blue", {0, 0, 255, 255}},
    {"brown", {165, 42, 42, 255}},     {"cyan", {0, 255, 255, 255}},      {"darkblue", {0, 0, 160, 255}},
    {"fuchsia", {255, 0, 255, 255}},   {"green", {0, 128, 0, 255}},       {"grey", {128, 128, 128, 255}},
    {"gray", {128, 128, 128, 255}},    {"lightblue", {173, 216, 230, 255}}, {"lime", {0, 255, 0, 255}},
    {"magenta", {255, 0, 255, 255}},   {"maroon", {128, 0, 0, 255}},      {"navy", {0, 0, 128, 255}},
    {"olive", {128, 128, 0, 255}},     {"orange", {255, 165, 0, 255}},    {"purple", {128, 0, 128, 255}},
    {"red", {255, 0, 0, 255}},         {"silver", {192, 192, 192, 255}},  {"teal", {0, 128, 128, 255}},
    {"white", {255, 255, 255, 255}},   {"yellow", {255, 255, 0, 255}},
};

enum class TagKind { None, Bold, BoldEnd, Italic, ItalicEnd, Size, SizeEnd, Color, ColorEnd };

struct Tag {
  TagKind kind = TagKind::None;
  long long size = 0;
  Color32 color;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseColor(std::string_view v, Color32& out) {
  if (!v.empty() && v[0] == '#') {
    if (v.size() != 7 && v.size() != 9) return false;
    std::uint8_t ch[4] = {0, 0, 0, 255};
    // The size check leaves an even number of digits, so each step reads a pair: in #FF8000, i = 2
    // reads '8' and '0' into ch[1] as 8 * 16 + 0 = 128. With six digits ch[3] keeps 255, opaque.
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
      const int hi = HexDigit(v[i + 1]), lo = i + 2 < v.size() ? HexDigit(v[i + 2]) : -1;
      if (hi < 0 || lo < 0) return false;
      ch[i / 2] = std::uint8_t(hi * 16 + lo);
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
  }
  for (const NamedColor& n : kColorNames)
    if (v == n.name) {
      out = n.color;
      return true;
    }
  return false;
}

// The tag starting at cps[i] ('<'), with its length in code points; kind None when it is none.
Tag ReadTag(const std::vector<char32_t>& cps, std::size_t i, std::size_t& len) {
  constexpr std::size_t kLongest = 32;  // "<color=lightblue>" and the like
  std::string body;
  for (std::size_t j = i + 1; j < cps.size() && j - i <= kLongest; ++j) {
    const char32_t c = cps[j];
    if (c == '>') {
      len = j - i + 1;
      Tag t;
      if (body == "b") t.kind = TagKind::Bold;
      else if (body == "/b") t.kind = TagKind::BoldEnd;
      else if (body == "i") t.kind = TagKind::Italic;
      else if (body == "/i") t.kind = TagKind::ItalicEnd;
      else if (body == "/size") t.kind = TagKind::SizeEnd;
      else if (body == "/color") t.kind = TagKind::ColorEnd;
      else if (body.rfind("size=", 0) == 0 && body.size() > 5) {
        long long n = 0;
        for (std::size_t k = 5; k < body.size(); ++k) {
          if (body[k] < '0' || body[k] > '9') return {};
          // Limiting n at every digit matters because a body has room for 26 digits, more than a
          // long long can hold.
          n = std::min(n * 10 + (body[k] - '0'), 1000000000LL);  // clamped later anyway
        }
        t.kind = TagKind::Size;
        t.size = n;
      } else if (body.rfind("color=", 0) == 0) {
        if (!ParseColor(std::string_view(body).substr(6), t.color)) return {};
        t.kind = TagKind::Color;
      }
      return t;
    }
    // A second '<' ends the attempt: the first then shows as text and the second gets its own try
    // from Parse. Refusing non-ASCII keeps the cast to char below exact.
    if (c == '<' || c >= 0x80) return {};
    body += char(c);
  }
  return {};
}

bool IsBreak(char32_t c) { return c == '\n' || c == '\r'; }
bool Invisible(char32_t c) { return c == ' ' || c == '\t' || IsBreak(c); }

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

// Anchors are numbered row by row from the upper left, so 5 is column 2 of row 1 and gives {1,
// 0.5}; y is 1 at the top.
Vector2 TextAnchorPivot(TextAnchor anchor) {
  const int a = std::clamp(int(anchor), 0, 8);
  return {float(a % 3) * 0.5f, 1.f - float(a / 3) * 0.5f};
}

// Tag characters get items too, so an item's index is also the code point index reported in chars_
// and quadChars_. Open sizes and colors lie on stacks whose bottom entry, taken from the settings,
// is never popped; bold and italic need only a count of open tags.
void TextGenerator::Parse(std::string_view text, const TextGenerationSettings& s) {
  codepoints_.clear();
  for (std::size_t pos = 0; pos < text.size();) codepoints_.push_back(NextUtf8(text, pos));
  const float scale = s.scaleFactor;
  // The range is cut while the value is still a long long, before the narrowing to int. Size 15 at
  // scale 1.5 is 22.5, which llround takes to 23.
  auto pixels = [scale](double size) { return Font::ClampSize(int(std::clamp(std::llround(size * double(scale)), -1LL, 100000LL))); };
  baseSize_ = pixels(s.fontSize);
  int bold = 0, italic = 0;
  std::vector<int> sizes{baseSize_};
  std::vector<Color32> colors{Color32(s.color)};
  items_.assign(codepoints_.size(), Item{});
  for (std::size_t i = 0; i < codepoints_.size(); ++i) {
    Item& it = items_[i];
    it.ch = codepoints_[i];
    std::size_t len = 0;
    const Tag tag = s.richText && it.ch == '<' ? ReadTag(codepoints_, i, len) : Tag{};
    bool consumed = true;
    switch (tag.kind) {
      case TagKind::None: consumed = false; break;
      case TagKind::Bold: ++bold; break;
      case TagKind::Italic: ++italic; break;
      // A closing tag counts only while one is open, and then closes a single level. Otherwise its
      // '<' goes on as an ordinary character and the rest of the tag follows as text.
      case TagKind::BoldEnd: consumed = bold > 0; bold -= consumed; break;
      case TagKind::ItalicEnd: consumed = italic > 0; italic -= consumed; break;
      case TagKind::Size: sizes.push_back(pixels(double(tag.size))); break;
      case TagKind::SizeEnd: consumed = sizes.size() > 1; if (consumed) sizes.pop_back(); break;
      case TagKind::Color: colors.push_back(tag.color); break;
      case TagKind::ColorEnd: consumed = colors.size() > 1; if (consumed) colors.pop_back(); break;
    }
    int style = int(s.fontStyle);
    if (bold > 0) style |= int(FontStyle::Bold);
    if (italic > 0) style |= int(FontStyle::Italic);
    if (consumed) {
      // The main loop jumps over these items, so they are filled here. Their size is the one in
      // force after the tag, which EndLine needs for a line holding nothing but tags.
      for (std::size_t k = i; k < i + len; ++k) {
        items_[k].ch = codepoints_[k];
        items_[k].tag = true;
        items_[k].size = sizes.back();
      }
      i += len - 1;
      continue;
    }
    it.size = sizes.back();
    it.style = FontStyle(style);
    it.color = colors.back();
  }
}

void TextGenerator::Measure(Font& font) {
  requests_.clear();
  for (const Item& it : items_)
    if (!it.tag) requests_.push_back({it.ch, it.size, it.style});
  font.RequestCharacters(requests_);
  for (Item& it : items_)
    if (!it.tag && !font.GetCharacterInfo(it.ch, it.glyph, it.size, it.style)) it.glyph = GlyphInfo{};
}

float TextGenerator::PlaceFrom(Font& font, int begin, int end) {
  float pen = 0;
  const Item* prev = nullptr;
  for (int i = begin; i < end; ++i) {
    Item& it = items_[std::size_t(i)];
    if (!it.tag) {
      // Only neighbours of equal size are kerned. Tags are passed over, so a pair with a tag
      // between them still kerns.
      if (prev && prev->size == it.size) pen += font.Kerning(prev->ch, it.ch, it.size);
      prev = &it;
    }
    it.x = pen;
    if (!it.tag) pen += float(it.glyph.advance);
  }
  return pen;
}

void TextGenerator::EndLine(Font& font, int begin, int end, float width, float lineSpacing) {
  int size = 0;
  for (int i = begin; i < end; ++i)
    if (!items_[std::size_t(i)].tag) size = std::max(size, items_[std::size_t(i)].size);
  if (size == 0) {  // only tags, or nothing: the size in force there
    // A text ending in a newline leaves an empty last line whose begin equals the item count; it
    // takes the size of that newline. An empty text falls back to baseSize_.
    if (begin < int(items_.size())) size = items_[std::size_t(begin)].size;
    else if (!items_.empty()) size = items_.back().size;
    else size = baseSize_;
  }
  Line line;
  line.begin = begin;
  line.end = end;
  line.width = width;
  line.height = float(font.LineHeight(size)) * lineSpacing;
  line.ascent = font.Metrics(size).ascent;
  lines_.push_back(line);
}

// The lines cover all items without gaps, a newline belonging to the line it ends, and even an
// empty text yields one line. items_ must not be resized here, as prev points into it.
void TextGenerator::BreakLines(Font& font, bool wrap, float width) {
  lines_.clear();
  const int n = int(items_.size());
  int start = 0, lastSpace = -1;
  float pen = 0;
  bool any = false;  // a character already on this line, so the next one may wrap
  const Item* prev = nullptr;
  for (int i = 0; i < n; ++i) {
    Item& it = items_[std::size_t(i)];
    if (it.tag) {
      it.x = pen;
      continue;
    }
    if (it.ch == '\n') {
      it.x = pen;
      EndLine(font, start, i + 1, pen, lineSpacing_);
      start = i + 1;
      pen = 0;
      lastSpace = -1;
      any = false;
      prev = nullptr;
      continue;
    }
    float kern = prev && prev->size == it.size ? font.Kerning(prev->ch, it.ch, it.size) : 0.f;
    const float advance = float(it.glyph.advance);
    // Spaces never cause a wrap and may run past the width. With width 50, advances of 10 and no
    // kerning, "aaa bbb" overflows at the second b (50 + 10): the first line closes at the space
    // with width 30 and the first b is placed again at 0. The moved part may still be too wide
    // with this character, hence a loop; it runs at most twice, since a break at a space clears
    // lastSpace and the other kind clears `any`. A lone character wider than the line stays on it.
    while (wrap && any && it.ch != ' ' && pen + kern + advance > width + kFitSlack) {
      if (lastSpace >= 0) {  // the line ends at its last space, which it keeps but does not count
        EndLine(font, start, lastSpace + 1, items_[std::size_t(lastSpace)].x, lineSpacing_);
        start = lastSpace + 1;
        pen = PlaceFrom(font, start, i);
        lastSpace = -1;
        any = false;
        prev = nullptr;
        for (int k = start; k < i; ++k)
          if (!items_[std::size_t(k)].tag) {
            any = true;
            prev = &items_[std::size_t(k)];
          }
      } else {  // one word wider than the line: broken before this character
        EndLine(font, start, i, pen, lineSpacing_);
        start = i;
        pen = 0;
        any = false;
        prev = nullptr;
      }
      kern = prev && prev->size == it.size ? font.Kerning(prev->ch, it.ch, it.size) : 0.f;
    }
    pen += kern;
    it.x = pen;
    pen += advance;
    if (it.ch == ' ') lastSpace = i;
    any = true;
    prev = &it;
  }
  EndLine(font, start, n, pen, lineSpacing_);
}

void TextGenerator::Build(const TextGenerationSettings& s) {
  const float scale = s.scaleFactor;
  const float extW = std::max(Finite(s.generationExtents.x, 0), 0.f) * scale;
  const float extH = std::max(Finite(s.generationExtents.y, 0), 0.f) * scale;
  const Vector2 pivot{Finite(s.pivot.x, 0.5f), Finite(s.pivot.y, 0.5f)};
  // The pivot is the origin: an extent of 200 with pivot 0.5 spans -100 to 100. y grows upwards,
  // so `top` falls line by line.
  const float xMin = -pivot.x * extW, xMax = xMin + extW;
  const float yMin = -pivot.y * extH, yMax = yMin + extH;

  std::size_t kept = lines_.size();
  if (s.verticalOverflow == VerticalWrapMode::Truncate) {
    float sum = 0;
    kept = 0;
    while (kept < lines_.size() && sum + lines_[kept].height <= extH + kFitSlack) sum += lines_[kept++].height;
  }
  // Only kept lines count, so truncated text is centred or bottom aligned by what remains of it.
  float blockHeight = 0;
  for (std::size_t l = 0; l < kept; ++l) blockHeight += lines_[l].height;

  const int anchor = std::clamp(int(s.textAnchor), 0, 8);
  const int column = anchor % 3, row = anchor / 3;
  float top = row == 0 ? yMax : row == 1 ? (yMin + yMax) / 2 + blockHeight / 2 : yMin + blockHeight;

  verts_.clear();
  lineInfo_.clear();
  quadChars_.clear();
  chars_.assign(items_.size() + 1, TextCharInfo{});
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool anyQuad = false;
  Vector2 end{xMin, yMax};
  for (std::size_t l = 0; l < kept; ++l) {
    const Line& line = lines_[l];
    const float x0 = column == 0 ? xMin : column == 1 ? (xMin + xMax) / 2 - line.width / 2 : xMax - line.width;
    const float baseline = top - line.ascent;
    lineInfo_.push_back({line.begin, line.height, top, 0});
    float pen = 0;
    for (int i = line.begin; i < line.end; ++i) {
      const Item& it = items_[std::size_t(i)];
      const float x = x0 + it.x;
      pen = it.x + (it.tag ? 0.f : float(it.glyph.advance));
      chars_[std::size_t(i)] = {{x, top}, it.tag || IsBreak(it.ch) ? 0.f : float(it.glyph.advance)};
      if (it.tag || Invisible(it.ch)) continue;
      const GlyphInfo& g = it.glyph;
      const float l0 = x + float(g.minX), r0 = x + float(g.maxX);
      const float b0 = baseline + float(g.minY), t0 = baseline + float(g.maxY);
      const Color32 c = it.color;
      verts_.push_back(UiVertex::At({l0, t0, 0}, c, g.uvTopLeft));
      verts_.push_back(UiVertex::At({r0, t0, 0}, c, g.uvTopRight));
      verts_.push_back(UiVertex::At({r0, b0, 0}, c, g.uvBottomRight));
      verts_.push_back(UiVertex::At({l0, b0, 0}, c, g.uvBottomLeft));
      quadChars_.push_back(i);
      // The first quad sets the bounds; starting from the zeros would pull the origin into them.
      if (!anyQuad) {
        minX = l0, maxX = r0, minY = b0, maxY = t0;
        anyQuad = true;
      }
      minX = std::min(minX, l0), maxX = std::max(maxX, r0), minY = std::min(minY, b0), maxY = std::max(maxY, t0);
    }
    if (line.end > line.begin && IsBreak(items_[std::size_t(line.end - 1)].ch)) pen = 0;
    end = {x0 + pen, top};
    // BreakLines adds a line after every newline, so the last kept line can end in one only when
    // truncation dropped what follows.
    if (line.end > line.begin && items_[std::size_t(line.end - 1)].ch == '\n' && l + 1 == kept) {
      end = {x0, top - line.height};  // after a final break the end sits on the next line
    }
    top -= line.height;
  }
  // Characters of dropped lines, and the end, sit where the kept text ends.
  const std::size_t firstDropped = kept < lines_.size() ? std::size_t(lines_[kept].begin) : items_.size();
  // The range includes items_.size(), the entry for the text's end; with nothing dropped, that is
  // the only one written.
  for (std::size_t i = firstDropped; i <= items_.size(); ++i) chars_[i] = {end, 0};
  extents_ = anyQuad ? Rect::MinMax(minX, minY, maxX, maxY) : Rect{};
}

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
  if (!settings.font) {
    verts_.clear();
    chars_.clear();
    lineInfo_.clear();
    quadChars_.clear();
    extents_ = {};
    // The outputs were just emptied, so a later call with the previous text and settings must not
    // take the early return.
    valid_ = false;
    return false;
  }
  if (valid_ && text == lastText_ && settings == lastSettings_) return true;
  TextGenerationSettings s = settings;
  if (!std::isfinite(s.scaleFactor) || s.scaleFactor <= 0) s.scaleFactor = 1;
  lineSpacing_ = std::max(Finite(s.lineSpacing, 1), 0.f);
  Parse(text, s);
  Measure(*s.font);
  const float width = std::max(Finite(s.generationExtents.x, 0), 0.f) * s.scaleFactor;
  BreakLines(*s.font, s.horizontalOverflow == HorizontalWrapMode::Wrap, width);
  Build(s);
  lastText_.assign(text);
  // The caller's settings are stored, not the corrected copy, because the early return compares
  // them with the next caller's.
  lastSettings_ = settings;
  valid_ = true;
  return true;
}

// Only newlines end a line here, so the extents do not limit the result. Going through Populate
// replaces the quads and lines held for other settings.
float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
  TextGenerationSettings s = settings;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  if (!Populate(text, s)) return 0;
  float width = 0;
  for (const Line& l : lines_) width = std::max(width, l.width);
  return width;
}

// Wrapping stays as set, so the width of the extents affects the result. An empty text measures
// one line.
float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
  TextGenerationSettings s = settings;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  if (!Populate(text, s)) return 0;
  float height = 0;
  for (const Line& l : lines_) height += l.height;
  return height;
}

}  // namespace engine
