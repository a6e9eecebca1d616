/*
 * Turns marked-up text into laid-out lines, a glyph mesh and child image nodes. ParseText cuts the
 * source, has it split into plain text, a per-character tag mask and tag parameters, and loads the
 * sprites; Layout then walks that text, running tag handlers and breaking lines. PopulateMesh
 * draws the finished lines, and the next Update creates the image nodes. Parsing has to come
 * before layout, because the mask and the parameters are looked up by position in the parsed text.
 * Font atlas rebuilds seen outside a layout only set a flag, which Update answers with a new
 * layout.
 */
#include "ui/rich_text/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Texture2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "startup/ResourceManager.h"

namespace hostui {

using engine::Color;
using engine::Color32;
using engine::FontStyle;
using engine::GlyphInfo;
using P = RichTextParser;

namespace {

// Requested at the start of each layout, in the component's own size and normal style, so they are
// asked for even when the text does not contain them.
constexpr const char* kBarGlyphs = "\u2587_";

// Lines kept for the next layout, at most.
constexpr std::size_t kSpareLines = 64;

// Exact comparison is enough: a false mismatch only costs one more conversion in Layout.
bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Gives at least one part and keeps empty ones: "a  b" split at spaces is "a", "" and "b". The
// parts are views into the argument, so its characters must outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  for (std::size_t start = 0;;) {
    const std::size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

// A plain decimal: optional sign, digits, optional point and fraction (at least one digit in
// all). Anything else, or a value that does not fit a double, is no number.
bool ParsePlainDecimal(std::string_view s, double& out) {
  std::size_t k = 0;
  bool negative = false;
  // The sign is taken by hand because from_chars does not accept a leading plus. "-.5" sets
  // negative, converts ".5" and stores -0.5.
  if (k < s.size() && (s[k] == '+' || s[k] == '-')) negative = s[k++] == '-';
  const std::size_t digitsFrom = k;
  std::size_t digits = 0;
  while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k, ++digits;
  if (k < s.size() && s[k] == '.') {
    ++k;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k, ++digits;
  }
  // A lone "." has no digits, and "1e3" stops at the "e", so both are refused.
  if (digits == 0 || k != s.size()) return false;
  double v = 0;
  const auto r = std::from_chars(s.data() + digitsFrom, s.data() + s.size(), v, std::chars_format::fixed);
  // An overflowing value is refused as well, and out is written only on success, so callers keep
  // their earlier value.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
  out = negative ? -v : v;
  return true;
}

// "RRGGBBAA" as a colour, each channel / 255.
bool HexColor(std::string_view hex, Color& out) {
  if (hex.size() != 8) return false;
  float ch[4];
  // "FF8000FF" gives 1, 128/255 (about 0.502), 0 and 1.
  for (int c = 0; c < 4; ++c) {
    unsigned v = 0;
    const char* from = hex.data() + 2 * c;
    const auto r = std::from_chars(from, from + 2, v, 16);
    // The end pointer matters: for "1G" from_chars succeeds after one digit, and only this
    // comparison rejects the pair.
    if (r.ec != std::errc() || r.ptr != from + 2) return false;
    ch[c] = float(v) / 255.f;
  }
  out = Color(ch[0], ch[1], ch[2], ch[3]);
  return true;
}

}  // namespace

RichText::RichText() = default;

// Also covers an object destroyed without OnDestroy; after an earlier Unsubscribe the id is 0 and
// nothing happens.
RichText::~RichText() { Unsubscribe(); }

// ---- settings ----

void RichText::SetText(std::string value) {
  // Layout reads the parse results, so the parse comes first. Setters that change only
  // measurements skip it and lay out the existing parse again.
  m_Text = std::move(value);
  ParseText();
  UpdateLines();
}

void RichText::SetFont(std::shared_ptr<engine::Font> value) {
  m_Font = std::move(value);
  // mainTexture comes from the font, so a new font means a new texture as well as new lines.
  SetMaterialDirty();
  UpdateLines();
}

void RichText::SetFontSize(int value) {
  m_FontSize = std::max(value, 1);
  UpdateLines();
}

void RichText::SetLineHeght(float value) {
  m_LineHeght = value;
  UpdateLines();
}

void RichText::SetLineSpacing(float value) {
  m_LineSpacing = value;
  UpdateLines();
}

void RichText::SetOffCharX(float value) {
  m_OffCharX = value;
  UpdateLines();
}

void RichText::SetMaxChars(int value) {
  // The limit is applied to the source before parsing, so changing it needs a fresh parse; 0
  // leaves no text.
  m_MaxChars = std::max(value, 0);
  ParseText();
  UpdateLines();
}

void RichText::SetIsCustomWidthToNewLine(bool value) {
  m_IsCustomWidthToNewLine = value;
  UpdateLines();
}

void RichText::SetCustomWidthToNewLine(float value) {
  m_CustomWidthToNewLine = value;
  UpdateLines();
}

void RichText::SetIsNeedOutLine(bool value) {
  m_IsNeedOutLine = value;
  UpdateLines();
}

void RichText::SetOutLineColor(Color32 value) {
  m_OutLineColor = value;
  // With the outline off the colour is only stored; turning the outline on later redoes the lines.
  if (m_IsNeedOutLine) UpdateLines();
}

void RichText::SetTColor(Color value) {
  m_TColor = Color32(value);
  ParseText();
  UpdateLines();
}

void RichText::SetIsAutoAdaptiveWidthHeight(bool value) {
  m_IsAutoAdaptiveWidthHeight = value;
  UpdateLines();
}

void RichText::SetHorizontalOverflow(engine::HorizontalWrapMode value) {
  m_HorizontalOverflow = value;
  UpdateLines();
}

void RichText::SetVerticalOverflow(engine::VerticalWrapMode value) {
  m_VerticalOverflow = value;
  UpdateLines();
}

void RichText::SetEnableRichText(bool value) {
  m_EnableRichText = value;
  ParseText();
  UpdateLines();
}

void RichText::SetAlignment(engine::TextAnchor value) {
  m_Alignment = value;
  UpdateLines();
}

engine::Texture* RichText::mainTexture() const {
  // Glyph quads sample the font's atlas; the base texture stands in until a font with a texture is
  // set.
  if (m_Font && m_Font->texture()) return m_Font->texture().get();
  return MaskedGraphic::mainTexture();
}

// The handles do not keep nodes alive, so nodes destroyed elsewhere are left out.
std::vector<engine::Node*> RichText::assetNodes() const {
  std::vector<engine::Node*> out;
  for (const auto& h : assetNodes_)
    if (engine::Node* n = h.get()) out.push_back(n);
  return out;
}

// ---- parse ----

void RichText::ParseText() {
  // The mask and the parameters keep their old contents here; with a text length of 0 the layout
  // does not read them.
  if (m_Text.empty()) {
    m_ParsedText.clear();
    return;
  }
  std::u32string source = RichTextParser::Decode(m_Text);
  // The cut counts decoded characters of the source, those of tags included, so heavy markup
  // leaves less visible text under the same limit.
  if (source.size() > std::size_t(m_MaxChars)) source.resize(std::size_t(m_MaxChars));
  m_ParsedText = RichTextParser::Parse(std::u32string_view(source), m_StrMask, m_ParamDict, m_PreLoadAssetDic,
                                       m_EnableRichText);
  // Runs between the parse, which lists the pictures wanted, and the layout, where CalcPic needs
  // their sizes.
  PreLoadAsset();
}

// The key is the position of the tag's first character in the parsed text. A null result makes the
// tag handlers refuse the tag.
const std::string* RichText::ParamAt(int i) const {
  auto it = m_ParamDict.find(i);
  return it == m_ParamDict.end() ? nullptr : &it->second;
}

// ---- layout ----

std::unique_ptr<LineData> RichText::NewLine() {
  if (spareLines_.empty()) return std::make_unique<LineData>(this, m_LineHeght);
  // A line of an earlier layout, emptied: its lists keep their storage.
  std::unique_ptr<LineData> line = std::move(spareLines_.back());
  spareLines_.pop_back();
  // The line height may have changed since this line was last used, so it is set again.
  line->Reset(m_LineHeght);
  return line;
}

void RichText::UpdateLines() {
  engine::Font* font = m_Font.get();
  // A rebuild during the pass can move glyphs already copied into lines, so the count is compared
  // afterwards.
  const int rebuilds = font ? font->rebuildCount() : 0;
  // Notices caused by this layout's own requests are answered here, not next frame: one more
  // pass finds every glyph in place (unless the atlas cannot hold them all), and a text whose
  // glyphs never fit cannot make every frame repack.
  layingOut_ = true;
  // Clears the flag on every way out, exceptions included; left set, it would make the font
  // listener ignore later rebuilds.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{layingOut_};
  Layout();
  if (font && font->rebuildCount() != rebuilds) Layout();
}

void RichText::Layout() {
  // Lines beyond the spare limit stay in m_Lines and are destroyed by the clear below.
  for (auto& line : m_Lines)
    if (spareLines_.size() < kSpareLines) spareLines_.push_back(std::move(line));
  m_Lines.clear();
  // Reset before the font check, so a text without a font reports a preferred size of zero.
  m_PreferredWidth = m_PreferredHeight = 0;
  engine::Font* font = m_Font.get();
  if (!font) return;
  font->RequestCharacters(kBarGlyphs, m_FontSize, FontStyle::Normal);

  CalcCharData cd;
  cd.fontStyle = FontStyle::Normal;
  cd.fontSize = m_FontSize;
  cd.sclr = cd.eclr = Color(m_TColor);
  float totalWidth = 0, totalHeight = 0;
  const std::u32string& text = m_ParsedText;
  const int len = int(std::min<std::size_t>(text.size(), std::size_t(std::numeric_limits<int>::max())));
  if (len > 0) {
    // pendingLine_ owns the line being filled and cd.linedata only points at it. CalcNewLine moves
    // a finished line into m_Lines and starts the next.
    pendingLine_ = NewLine();
    cd.linedata = pendingLine_.get();
    // The run colours as vertex colours, converted again only when a tag changes them.
    Color shownTop = cd.sclr, shownBottom = cd.eclr;
    Color32 top32(shownTop), bottom32(shownBottom);
    for (cd.i = 0; cd.i < len; ++cd.i) {
      const int m = std::size_t(cd.i) < m_StrMask.size() ? m_StrMask[std::size_t(cd.i)] : 0;
      // A mask value is a tag kind, a multiple of the base, plus the tag's length. Were the base
      // 1000, 3007 would mean kind 3000 and length 7. A tag as long as the base would spill into
      // the next kind.
      cd.blockType = (m / P::RICHTEXT_MULL_BASE) * P::RICHTEXT_MULL_BASE;
      cd.blockLen = m - cd.blockType;
      // A tag always moves the walk forward, whatever the mask holds.
      const int skip = std::max(cd.blockLen - 1, 0);
      // A handled tag of length 8 at index 3 moves i to 10, and the loop's step goes on at 11. A
      // refused tag falls through, so its first character is laid out as text.
      if (RunTagHandler(cd)) {
        cd.i += skip;
        continue;
      }
      const char32_t ch = text[std::size_t(cd.i)];
      GlyphInfo info;
      // Glyphs already in the atlas need no request; only a miss asks for the single glyph and
      // looks again.
      if (!font->GetCharacterInfo(ch, info, cd.fontSize, cd.fontStyle)) {
        const engine::GlyphRequest request{ch, cd.fontSize, cd.fontStyle};
        font->RequestCharacters(std::span<const engine::GlyphRequest>(&request, 1));
        font->GetCharacterInfo(ch, info, cd.fontSize, cd.fontStyle);
      }
      if (cd.blockType == P::RICHTEXT_RES_PATH_BASE) CalcPic(cd, info);
      else CalcNormalChar(cd, info, ch);
      cd.advanceX = cd.charW + m_OffCharX;
      cd.offcharX = m_OffCharX;
      totalWidth += cd.advanceX;
      // Has to run before the character is placed, since it may reset charX and switch cd.linedata
      // to a new line. True means the line no longer fits the height, which ends the walk.
      if (CalcNewLine(cd, len, totalWidth, totalHeight)) break;
      // A picture is measured and wrapped like a character, so its tag is skipped here and not in
      // RunTagHandler.
      if (cd.assetData) {
        cd.linedata->AddAssetData(std::move(*cd.assetData), cd.charX);
        cd.assetData.reset();
        cd.i += skip;
      } else if (!cd.isSpaceOrTabChar) {
        if (!SameColor(cd.sclr, shownTop) || !SameColor(cd.eclr, shownBottom)) {
          shownTop = cd.sclr;
          shownBottom = cd.eclr;
          top32 = Color32(shownTop);
          bottom32 = Color32(shownBottom);
        }
        // The quad spans the glyph's own edges, not its advance: at charX 20 with minX 1 and maxX
        // 9 it covers 21 to 29.
        cd.linedata->AddCharData(ch, info, cd.charX + float(info.minX), cd.charX + float(info.maxX), top32, bottom32);
      }
      // Uses cd.offcharX because a line break zeroes it along with charW, so the next line starts
      // at exactly 0.
      cd.charX += cd.charW + cd.offcharX;
    }
  }
  // A line that did not fit (or none at all) is dropped.
  if (pendingLine_ && spareLines_.size() < kSpareLines) spareLines_.push_back(std::move(pendingLine_));
  pendingLine_.reset();
  // Each kept line added its spacing, but nothing follows the last: two lines of 20 with spacing 4
  // total 48 and give 44. With no lines the result is held at 0.
  m_PreferredHeight = std::max(totalHeight - m_LineSpacing, 0.f);
  // Needs the preferred height just computed, and gives the lines their final positions before the
  // mesh is marked for rebuilding.
  CalcAlign();
  SetVerticesDirty();
}

// False means "lay this character out as text". Pictures have no case here and reach CalcPic
// through that default.
bool RichText::RunTagHandler(CalcCharData& cd) {
  switch (cd.blockType) {
    case P::RICHTEXT_COLOR_BASE: return CalcColorBegin(cd);
    case P::RICHTEXT_COLOR_END: return CalcColorEnd(cd);
    case P::RICHTEXT_UNDER_LINE_BASE: return CalcUnderLineBegin(cd);
    case P::RICHTEXT_UNDER_LINE_END: return CalcUnderLineEnd(cd);
    case P::RICHTEXT_DELETE_LINE_BASE: return CalcDelLineBegin(cd);
    case P::RICHTEXT_DELETE_LINE_END: return CalcDelLineEnd(cd);
    case P::RICHTEXT_LINK_BASE: return CalcLinkBegin(cd);
    case P::RICHTEXT_LINK_END: return CalcLinkEnd(cd);
    case P::RICHTEXT_BOLD_BASE: return CalcBoldBegin(cd);
    case P::RICHTEXT_BOLD_END: return CalcBoldEnd(cd);
    case P::RICHTEXT_ITALIC_BASE: return CalcItalicBegin(cd);
    case P::RICHTEXT_ITALIC_END: return CalcItalicEnd(cd);
    case P::RICHTEXT_SIZE_BASE: return CalcFontSizeBegin(cd);
    case P::RICHTEXT_SIZE_END: return CalcFontSizeEnd(cd);
    default: return false;
  }
}

// An open underline ends at the colour tag and goes on in the new run colour without a gap.
void RichText::SplitUnderLine(CalcCharData& cd) {
  if (!cd.underWireData) return;
  // charX already includes the gap after the last character, so the gap is taken off: charX 50
  // with gap 2 ends the bar at 48.
  cd.underWireData->endX = cd.charX - m_OffCharX;
  const bool drawn = cd.linedata->AddWireData(&*cd.underWireData);
  WireData next;
  next.wireType = WireType::UnderWire;
  next.uColor = Color32(cd.sclr);
  // If the first part was drawn, the next starts where it ended, which closes the gap; otherwise
  // it starts at the coming character.
  next.beginX = drawn ? cd.charX - m_OffCharX : cd.charX;
  cd.underWireData = next;
}

bool RichText::CalcColorBegin(CalcCharData& cd) {
  const std::string* hex = ParamAt(cd.i);
  if (!hex) return false;
  Color top, bottom;
  // Sixteen digits are a top colour followed by a bottom colour, eight digits one colour for both.
  // The tag length must agree with the digit count.
  if (cd.blockLen == P::FIXED_LEN_COLOR_MORPH_BLOCK && hex->size() == 16) {
    if (!HexColor(std::string_view(*hex).substr(0, 8), top) || !HexColor(std::string_view(*hex).substr(8), bottom))
      return false;
  } else if (cd.blockLen == P::FIXED_LEN_COLOR_BLOCK && HexColor(*hex, top)) {
    bottom = top;
  } else {
    return false;
  }
  // The run colours change only once all digits are valid, and before SplitUnderLine, which reads
  // the new one.
  cd.sclr = top;
  cd.eclr = bottom;
  SplitUnderLine(cd);
  return true;
}

bool RichText::CalcColorEnd(CalcCharData& cd) {
  // Colours do not nest: the end tag returns to the component's colour, not to that of an
  // enclosing tag.
  cd.sclr = cd.eclr = Color(m_TColor);
  SplitUnderLine(cd);
  return true;
}

bool RichText::CalcUnderLineBegin(CalcCharData& cd) {
  WireData w;
  w.wireType = WireType::UnderWire;
  w.beginX = cd.charX;
  w.uColor = Color32(cd.sclr);
  cd.underWireData = w;
  return true;
}

bool RichText::CalcUnderLineEnd(CalcCharData& cd) {
  // An end tag with no open underline is refused and shows as text, while a stray delete-line end
  // is swallowed.
  if (!cd.underWireData) return false;
  cd.underWireData->endX = cd.charX - m_OffCharX;
  cd.linedata->AddWireData(&*cd.underWireData);
  cd.underWireData.reset();
  return true;
}

bool RichText::CalcDelLineBegin(CalcCharData& cd) {
  WireData w;
  w.wireType = WireType::DeleteWire;
  w.beginX = cd.charX;
  // Takes the component's colour rather than the run's, so colour tags leave a delete line in one
  // piece.
  w.uColor = m_TColor;
  cd.deleteWireData = w;
  return true;
}

bool RichText::CalcDelLineEnd(CalcCharData& cd) {
  if (cd.deleteWireData) {
    cd.deleteWireData->endX = cd.charX - m_OffCharX;
    cd.linedata->AddWireData(&*cd.deleteWireData);
    cd.deleteWireData.reset();
  }
  return true;
}

bool RichText::CalcLinkBegin(CalcCharData& cd) {
  const std::string* arg = ParamAt(cd.i);
  if (!arg) return false;
  LinkData link;
  link.arg = *arg;
  // Only the left edge is known here; the right edge is handed to the line when the link closes or
  // the line breaks.
  link.rect.xMin = cd.charX;
  cd.linkData = std::move(link);
  return true;
}

bool RichText::CalcLinkEnd(CalcCharData& cd) {
  if (!cd.linkData) return false;
  cd.linedata->AddLinkData(std::move(*cd.linkData), cd.charX - m_OffCharX);
  cd.linkData.reset();
  // Closing a link also drops the current run colour.
  cd.sclr = cd.eclr = Color(m_TColor);
  return true;
}

bool RichText::CalcBoldBegin(CalcCharData& cd) {
  cd.fontStyle = cd.fontStyle == FontStyle::Italic ? FontStyle::BoldAndItalic : FontStyle::Bold;
  return true;
}

bool RichText::CalcBoldEnd(CalcCharData& cd) {
  // Leaves the other style in place: BoldAndItalic becomes Italic, Bold becomes Normal.
  // CalcItalicEnd mirrors this.
  cd.fontStyle = engine::IsItalic(cd.fontStyle) ? FontStyle::Italic : FontStyle::Normal;
  return true;
}

bool RichText::CalcItalicBegin(CalcCharData& cd) {
  cd.fontStyle = cd.fontStyle == FontStyle::Bold ? FontStyle::BoldAndItalic : FontStyle::Italic;
  return true;
}

bool RichText::CalcItalicEnd(CalcCharData& cd) {
  cd.fontStyle = engine::IsBold(cd.fontStyle) ? FontStyle::Bold : FontStyle::Normal;
  return true;
}

bool RichText::CalcFontSizeBegin(CalcCharData& cd) {
  const std::string* digits = ParamAt(cd.i);
  if (!digits) return false;
  int value = 0;
  const auto r = std::from_chars(digits->data(), digits->data() + digits->size(), value);
  // The whole parameter must be a number, so "24px" is refused.
  if (r.ec != std::errc() || r.ptr != digits->data() + digits->size()) return false;
  // Markup cannot ask for glyphs beyond the font's cap.
  cd.fontSize = std::clamp(value, engine::Font::kMinSize, engine::Font::kMaxSize);
  return true;
}

bool RichText::CalcFontSizeEnd(CalcCharData& cd) {
  // Sizes do not nest either; the end tag restores the component's size.
  cd.fontSize = m_FontSize;
  return true;
}

void RichText::CalcNormalChar(CalcCharData& cd, const GlyphInfo& info, char32_t ch) {
  // Blanks move the pen but get no quad.
  cd.isSpaceOrTabChar = ch == U' ' || ch == U'\t';
  cd.charW = float(info.advance);
}

void RichText::CalcPic(CalcCharData& cd, const GlyphInfo& info) {
  const std::string* spec = ParamAt(cd.i);
  // The key is the full parameter, options included, exactly as PreLoadAsset stored it.
  auto loaded = spec ? m_AssetDataDict.find(*spec) : m_AssetDataDict.end();
  if (loaded == m_AssetDataDict.end()) {
    // Not loaded: the tag's "<" is an ordinary character and the rest follows as text.
    cd.charW = float(info.advance);
    cd.isSpaceOrTabChar = false;
    return;
  }
  AssetData a;
  a.assetPath = *spec;
  a.aType = P::RICHTEXT_RES_PATH_BASE;
  a.obj = loaded->second.obj;
  a.width = loaded->second.width;
  a.height = loaded->second.height;
  cd.charW = a.width;
  const std::vector<std::string_view> tokens = Split(*spec, ' ');
  // Token 0 is the asset path, so options start at 1. One without "=" ends the list, and so does
  // the empty token a double space makes; a bad number only skips its own option.
  for (std::size_t t = 1; t < tokens.size(); ++t) {
    const std::vector<std::string_view> parts = Split(tokens[t], '=');
    if (parts.size() < 2) break;
    if (parts[0].empty() || parts[1].empty()) continue;
    double value = 0;
    if (!ParsePlainDecimal(parts[1], value)) continue;
    const float v = float(value);
    // A value can fit a double yet overflow a float, such as 1 followed by 39 zeros.
    if (!std::isfinite(v)) continue;
    if (parts[0] == "x") {
      a.offsetX = v;
    } else if (parts[0] == "y") {
      a.offsetY = v;
    } else if (parts[0] == "size") {
      // A negative scale would run the line backwards.
      if (v < 0) continue;
      // A 32 by 16 picture with size=1.5 becomes 48 by 24, and its advance grows to 48 so the text
      // keeps clear of it.
      a.width *= v;
      a.height *= v;
      cd.charW *= v;
    }
  }
  // A filled assetData is what tells Layout to place a picture and skip the rest of the tag.
  cd.assetData = std::move(a);
}

bool RichText::CalcNewLine(CalcCharData& cd, int strLen, float& totalWidth, float& totalHeight) {
  const engine::RectTransform* rt = rectTransform();
  const engine::Rect rect = rt ? rt->rect() : engine::Rect{};
  const float limit = m_IsCustomWidthToNewLine ? m_CustomWidthToNewLine : rect.width;
  const bool isBreak = m_ParsedText[std::size_t(cd.i)] == U'\n';
  // totalWidth already counts this character. With limit 100, width 10 and gap 2, the ninth gives
  // 108 - 2 = 106 and wraps; reaching the limit exactly wraps too.
  if (!isBreak && !(m_HorizontalOverflow == engine::HorizontalWrapMode::Wrap && totalWidth - m_OffCharX >= limit))
    return false;
  LineData& line = *cd.linedata;
  // The character that wrapped is not part of this line: 108 - 12 - 2 = 94, eight characters and
  // seven gaps.
  line.width = std::max(totalWidth - cd.advanceX - m_OffCharX, 0.f);
  // Runs left open go on at the start of the next line.
  for (std::optional<WireData>* bar : {&cd.underWireData, &cd.deleteWireData}) {
    if (!*bar) continue;
    (*bar)->endX = cd.charX - m_OffCharX;
    line.AddWireData(&**bar);
    // The copy keeps the bar's type and colour; only its ends restart.
    WireData next = **bar;
    next.beginX = 0;
    next.endX = 0;
    *bar = next;
  }
  if (cd.linkData) {
    LinkData next;
    // The argument is copied before the old link is moved away. Each line gets its own rectangle,
    // so a wrapped link answers clicks on all its lines.
    next.arg = cd.linkData->arg;
    line.AddLinkData(std::move(*cd.linkData), cd.charX - m_OffCharX);
    cd.linkData = std::move(next);
  }
  totalHeight += line.height;
  // Checked before the line is kept. At height 50 with lines of 20 and spacing 4, the third
  // reaches 68 and stops the layout; the line stays pending for Layout to recycle.
  if (m_VerticalOverflow == engine::VerticalWrapMode::Truncate && totalHeight > rect.height) return true;
  totalHeight += m_LineSpacing;
  m_PreferredWidth = std::max(m_PreferredWidth, line.width);
  cd.charX = 0;
  if (isBreak) {
    totalWidth = 0;
    cd.charW = 0;
    cd.offcharX = 0;
  } else {
    // The wrapped character opens the new line, so its advance already counts there; a break
    // character adds nothing.
    totalWidth = cd.advanceX;
  }
  // Only ownership moves; cd.linedata still points at the same line, which the return below relies
  // on.
  m_Lines.push_back(std::move(pendingLine_));
  if (cd.i == strLen - 1) return false;  // the line just kept stays current
  pendingLine_ = NewLine();
  cd.linedata = pendingLine_.get();
  return false;
}

void RichText::CalcAlign() {
  const engine::RectTransform* rt = rectTransform();
  const engine::Rect rect = rt ? rt->rect() : engine::Rect{};
  const engine::Vector2 pivot = rt ? rt->pivot() : engine::Vector2{0.5f, 0.5f};
  const float w = rect.width, h = rect.height;
  // Anchors run row by row, three to a row: 4 is row 1, column 1, the centre.
  const int row = int(m_Alignment) / 3, column = int(m_Alignment) % 3;
  // Coordinates are relative to the pivot with y upwards: a height of 100 and pivot 0.5 put the
  // top at 50.
  float top = (1 - pivot.y) * h;
  // A block taller than the rect stays at its top.
  if (row == 1) top = std::min(top, top - (h - m_PreferredHeight) / 2);
  else if (row == 2) top = std::min(top, top - (h - m_PreferredHeight));
  for (const auto& line : m_Lines) {
    // For width 200, pivot 0.5 and a line of 80, x is -100 on the left, -40 centred and 20 on the
    // right.
    float x = -pivot.x * w;
    if (column == 1) x = (w - line->width) / 2 - pivot.x * w;
    else if (column == 2) x = w - line->width - pivot.x * w;
    line->x = x;
    line->y = top;
    // Called only after x and y are set, so the line finishes with its final position.
    line->OnFinish();
    top -= line->height + m_LineSpacing;
  }
}

void RichText::PopulateMesh(engine::MeshBuilder& mb) {
  mb.Clear();
  // Counted first so the builder reserves once. Outlined characters take five quads each, so three
  // of them need 60 vertices and 90 indices.
  int quads = 0;
  for (const auto& line : m_Lines)
    for (const CharData& c : line->charDatas) quads += m_IsNeedOutLine && c.cType == CharType::Normal ? 5 : 1;
  mb.Reserve(4 * quads, 6 * quads);
  int j = 0;
  for (const auto& line : m_Lines) line->OnPopulateCharMesh(mb, j);
  // Image nodes are not made here; the flag leaves them to the next Update.
  m_IsPopulateMeshDone = true;
}

// ---- images ----

void RichText::PreLoadAsset() {
  std::map<std::string, AssetData> loaded;
  const engine::RectTransform* ref = nullptr;
  // The first direct child with the configured name sets the picture height; without one, pictures
  // keep their sprite's size.
  for (engine::Node* child : node()->children())
    if (child->name() == m_RefHeightGoName) {
      ref = child->GetComponent<engine::RectTransform>();
      break;
    }
  for (const auto& [spec, code] : m_PreLoadAssetDic) {
    // Options after the first space do not affect loading: "bundle:path x=3" loads from
    // "bundle:path".
    const std::string_view token = std::string_view(spec).substr(0, spec.find(' '));
    const std::vector<std::string_view> parts = Split(token, ':');
    if (parts.size() < 2) continue;
    std::shared_ptr<engine::Sprite> sprite = LoadAsset(std::string(parts[1]), engine::AssetKind::Sprite, std::string(parts[0]));
    // A picture that fails to load gets no record, so CalcPic lays its tag out as text.
    if (!sprite) continue;
    const float w = sprite->rect().width, h = sprite->rect().height;
    AssetData a;
    a.obj = std::move(sprite);
    a.assetPath = spec;
    a.width = w;
    a.height = h;
    // Width follows height to keep the proportions: a 64 by 32 sprite against a reference of 16
    // becomes 32 by 16. The check on h avoids dividing by zero.
    if (ref && h > 0) {
      const float H = ref->rect().height;
      a.width = w * (H / h);
      a.height = H;
    }
    loaded.insert_or_assign(spec, std::move(a));
  }
  // The old records go only now, so a sprite still in use is found again below.
  m_AssetDataDict = std::move(loaded);
}

std::shared_ptr<engine::Sprite> RichText::LoadAsset(const std::string& assetPath, engine::AssetKind,
                                                    const std::string& bundleName) {
  // Only the last path segment names the asset: "icons/gold" asks for "gold".
  const std::size_t slash = assetPath.rfind('/');
  const std::string name = slash == std::string::npos ? assetPath : assetPath.substr(slash + 1);
  auto* texture = hostcore::ResourceManager::LoadAsset<engine::Texture2D>(bundleName, name);
  std::shared_ptr<engine::Texture2D> held = texture ? engine::Asset::SharedFrom(texture) : nullptr;
  if (!held) {
    engine::Log::Error(std::string(kLoadErrorPrefix) + assetPath);
    return nullptr;
  }
  // One sprite is shared per texture. The entry is weak, so the cache alone keeps no sprite alive.
  std::weak_ptr<engine::Sprite>& slot = sprites_[held->instanceId()];
  if (auto sprite = slot.lock(); sprite && sprite->texture() == held.get()) return sprite;
  auto sprite = std::make_shared<engine::Sprite>(
      held->name(), held->path(), held, engine::Rect(0, 0, float(held->width()), float(held->height())),
      engine::Vector2{0.5f, 0.5f});
  // Must come before the purge below: a slot still empty counts as expired and would be erased.
  slot = sprite;
  // Forget textures nobody shows any more.
  std::erase_if(sprites_, [](const auto& e) { return e.second.expired(); });
  return sprite;
}

void RichText::UpdateAssetGo() {
  // Nodes are rebuilt from scratch after each mesh, not matched against the previous ones.
  ClearAssetGo();
  for (const auto& line : m_Lines) {
    for (const AssetData& a : line->assetDatas) {
      engine::Node* n = engine::Node::New("RichTextAsset", node());
      auto* rt = n->AddComponent<engine::RectTransform>();
      rt->SetPivot({0.5f, 0.5f});
      rt->SetAnchorMin({0, 1});
      rt->SetAnchorMax({0, 1});
      rt->SetSizeDelta({a.width, a.height});
      rt->SetLocalScale({1, 1, 1});
      rt->SetLocalEulerAngles({0, 0, 0});
      // The x and y options move only the image; the space reserved in the line stays put.
      rt->SetLocalPosition({a.x + a.offsetX, a.y + a.offsetY, line->z});
      n->AddComponent<engine::Image>()->SetSprite(a.obj);
      n->AddComponent<RichTextAssetIdentify>();
      assetNodes_.emplace_back(n);
    }
  }
  // Only an overflowing axis is resized. A wrapping width or truncating height is an input to the
  // layout and must not follow its result.
  if (!m_IsAutoAdaptiveWidthHeight) return;
  engine::RectTransform* rt = rectTransform();
  if (!rt) return;
  const engine::Vector2 size = rt->rect().size();
  // Set only when it differs, so the relayout this causes settles on the next pass.
  if (m_HorizontalOverflow == engine::HorizontalWrapMode::Overflow && size.x != m_PreferredWidth)
    rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, m_PreferredWidth);
  if (m_VerticalOverflow == engine::VerticalWrapMode::Overflow && size.y != m_PreferredHeight)
    rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, m_PreferredHeight);
}

void RichText::ClearAssetGo() {
  for (const auto& h : assetNodes_)
    if (engine::Node* n = h.get()) engine::Object::Destroy(n);
  assetNodes_.clear();
}

// ---- links and pointer events ----

void RichText::OnPointerClick(engine::PointerData* eventData) {
  // The end of a drag must not count as a click, so nothing is sent while m_IsDrag is set.
  if (!eventData || !onLinkClick || m_IsDrag) return;
  engine::Node* cameraNode = engine::Node::FindByTag(kUiCameraTag);
  engine::Camera* camera = cameraNode ? cameraNode->GetComponent<engine::Camera>() : nullptr;
  const engine::RectTransform* rt = rectTransform();
  if (!camera || !rt) return;
  engine::Vector2 local;
  // Link rectangles are compared in this component's local space, so the screen position is
  // converted through the UI camera first.
  if (!engine::RectTransform::ScreenPointToLocalPoint(*rt, eventData->position, camera, local)) return;
  for (const auto& line : m_Lines) {
    for (const LinkData& link : line->linkDatas) {
      if (!link.rect.Contains(local)) continue;
      // The handler may change the text (and so the lines) or destroy this component.
      const RichTextDelegateUtil::StringDelegate handler = onLinkClick;
      const std::string arg = link.arg;
      handler(arg);
      // Leaves at once, because the handler may have replaced the lines being iterated. The first
      // matching link wins.
      return;
    }
  }
}

void RichText::OnPointerDown(engine::PointerData*) {}
void RichText::OnPointerUp(engine::PointerData*) {}
void RichText::OnBeginDrag(engine::PointerData*) { m_IsDrag = true; }
void RichText::OnEndDrag(engine::PointerData*) { m_IsDrag = false; }

engine::EventMask RichText::HandledEvents() const {
  using K = engine::EventKind;
  // Keep in step with the switch in OnEvent, which ignores kinds it does not list.
  return engine::EventBits(K::PointerClick, K::PointerDown, K::PointerUp, K::BeginDrag, K::EndDrag);
}

void RichText::OnEvent(engine::EventKind kind, engine::EventData& data) {
  // Data that is not pointer data becomes null, which OnPointerClick checks and the other handlers
  // do not read.
  auto* p = dynamic_cast<engine::PointerData*>(&data);
  switch (kind) {
    case engine::EventKind::PointerClick: OnPointerClick(p); break;
    case engine::EventKind::PointerDown: OnPointerDown(p); break;
    case engine::EventKind::PointerUp: OnPointerUp(p); break;
    case engine::EventKind::BeginDrag: OnBeginDrag(p); break;
    case engine::EventKind::EndDrag: OnEndDrag(p); break;
    default: break;
  }
}

// ---- engine moments ----

void RichText::Subscribe() {
  if (rebuiltListener_) return;
  // The listener is held by the font class, so it captures a handle, which reads as null once this
  // component is gone.
  engine::Handle<RichText> self(this);
  rebuiltListener_ = engine::Font::AddTextureRebuilt([self](engine::Font* f) {
    RichText* t = self.get();
    // Only marks the text: other fonts are ignored, and rebuilds during its own layout are
    // answered by UpdateLines.
    if (t && f == t->font() && !t->layingOut_) t->m_IsFontTextureDirty = true;
  });
}

void RichText::Unsubscribe() {
  if (rebuiltListener_) engine::Font::RemoveTextureRebuilt(rebuiltListener_);
  rebuiltListener_ = 0;
}

void RichText::Start() {
  if (!m_Font) m_Font = engine::Font::GetBuiltin(engine::Font::kBuiltinName);
  Subscribe();
  // Runs the full parse and layout now that a font is present; the argument is a copy, so passing
  // the member itself works.
  SetText(m_Text);
}

void RichText::Update() {
  if (m_IsPopulateMeshDone) {
    // Cleared before the work, so a mesh built as a result is picked up by a later Update.
    m_IsPopulateMeshDone = false;
    UpdateAssetGo();
  }
  if (m_IsFontTextureDirty) {
    m_IsFontTextureDirty = false;
    UpdateLines();
  }
}

void RichText::OnRectTransformDimensionsChange() {
  // The wrap limit, the truncation height and the alignment all come from the rect, so a new size
  // needs new lines.
  UpdateLines();
  MaskedGraphic::OnRectTransformDimensionsChange();
}

void RichText::OnDestroy() {
  Unsubscribe();
  ClearAssetGo();
  m_Lines.clear();
  spareLines_.clear();
  m_AssetDataDict.clear();
  // Lets go of the link handler and whatever it captured.
  onLinkClick = nullptr;
  MaskedGraphic::OnDestroy();
}

}  // namespace hostui
