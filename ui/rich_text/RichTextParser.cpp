/*
 * Finds the tags in rich text and notes where they are, without removing them. ParseInPlace first
 * settles the final text, then sizes the mask to it, then visits each "<": Candidates narrows the
 * choice by the next characters, MatchAt tests it, and Record writes the mask entry, the parameter
 * and, for images, the preload entry. That order matters because positions are counted in the
 * final text. ParseSingle runs one pattern over a text with the same MatchAt and Record.
 */
#include "ui/rich_text/RichTextParser.h"

#include <algorithm>
#include <array>

#include "engine/Utf8.h"

namespace hostui {
namespace {

using P = RichTextPattern;
// Must equal the number of RichTextPattern values, since the code table and the per-pattern
// positions are arrays indexed by the enum.
constexpr int kPatternCount = 15;

// One match: its length and its last group ([groupBegin, groupBegin + groupLen)), or the whole
// match when the pattern has no group (groupLen < 0).
struct Match {
  std::size_t len = 0;
  std::size_t groupBegin = 0;
  long groupLen = -1;
};

// Needs p no greater than s.size(), as the unsigned subtraction would wrap otherwise.
bool Starts(std::u32string_view s, std::size_t p, std::u32string_view lit) {
  return s.size() - p >= lit.size() && s.compare(p, lit.size(), lit) == 0;
}

bool IsHex(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }

// "<name=(.+?)>": at least one character, none a line break, up to the first ">" after it.
bool Lazy(std::u32string_view s, std::size_t p, std::u32string_view prefix, Match& m) {
  if (!Starts(s, p, prefix)) return false;
  const std::size_t g = p + prefix.size();
  if (g >= s.size() || s[g] == '\n') return false;
  // The search starts one past the group's first character, so a ">" in that place counts as
  // content: "<res=>>" yields the value ">", while "<res=>" alone does not match. For "<res=a>"
  // the length is 7 and the group is the one character at 5.
  for (std::size_t j = g + 1; j < s.size(); ++j) {
    if (s[j] == '\n') return false;
    if (s[j] == '>') {
      m = {j + 1 - p, g, long(j - g)};
      return true;
    }
  }
  return false;
}

bool Fixed(std::u32string_view s, std::size_t p, std::u32string_view tag, Match& m) {
  if (!Starts(s, p, tag)) return false;
  m = {tag.size(), p, -1};
  return true;
}

// "<prefix" followed by a run of characters of one class (at most `cap` counted) and ">": the
// run's length, or -1 when the prefix or the closing ">" is not there.
template <class Class>
long RunThenClose(std::u32string_view s, std::size_t p, std::u32string_view prefix, Class in, std::size_t cap) {
  if (!Starts(s, p, prefix)) return -1;
  const std::size_t g = p + prefix.size();
  // The run may count one past `cap`, which lets the caller tell too long from just right: with a
  // cap of 16, 17 hex digits and ">" return 17, which ColorTag refuses. With 20 digits the count
  // stops at 17, the next character is no ">", and the result is -1.
  std::size_t n = 0;
  while (n <= cap && g + n < s.size() && in(s[g + n])) ++n;
  if (g + n >= s.size() || s[g + n] != '>') return -1;
  return long(n);
}

// "<color=([0-9a-fA-F]{8}|[0-9a-fA-F]{16})>": a run of exactly 8 or 16 digits, then ">".
bool ColorTag(std::u32string_view s, std::size_t p, Match& m) {
  constexpr std::u32string_view prefix = U"<color=";
  const long h = RunThenClose(s, p, prefix, IsHex, 16);
  if (h != 8 && h != 16) return false;
  // Seven characters of prefix, the digits and the ">" make a tag of 16 or 24 code points.
  m = {prefix.size() + std::size_t(h) + 1, p + prefix.size(), h};
  return true;
}

// "<size=(\d+)>" with ASCII digits only.
bool SizeTag(std::u32string_view s, std::size_t p, Match& m) {
  constexpr std::u32string_view prefix = U"<size=";
  // The cap is the whole text, so the digit count has no limit of its own; an overlong tag still
  // matches here and is dropped by Record.
  const long d = RunThenClose(s, p, prefix, IsAsciiDigit, s.size());
  if (d < 1) return false;
  m = {prefix.size() + std::size_t(d) + 1, p + prefix.size(), d};
  return true;
}

// `m` is written only on a match, so after a false result it may still hold an earlier one.
bool MatchAt(std::u32string_view s, std::size_t p, P k, Match& m) {
  switch (k) {
    case P::Res: return Lazy(s, p, U"<res=", m);
    case P::Color: return ColorTag(s, p, m);
    case P::Url: return Lazy(s, p, U"<url=", m);
    case P::UnderLine: return Fixed(s, p, U"<u>", m);
    case P::UrlEnd: return Fixed(s, p, U"</url>", m);
    case P::ColorEnd: return Fixed(s, p, U"</color>", m);
    case P::UnderLineEnd: return Fixed(s, p, U"</u>", m);
    case P::Bold: return Fixed(s, p, U"<b>", m);
    case P::BoldEnd: return Fixed(s, p, U"</b>", m);
    case P::Italic: return Fixed(s, p, U"<i>", m);
    case P::ItalicEnd: return Fixed(s, p, U"</i>", m);
    case P::Size: return SizeTag(s, p, m);
    case P::SizeEnd: return Fixed(s, p, U"</size>", m);
    case P::DeleteLine: return Fixed(s, p, U"<d>", m);
    case P::DeleteLineEnd: return Fixed(s, p, U"</d>", m);
  }
  return false;
}

// Records one match unless it is too long for the mask's coding.
void Record(std::u32string_view s, std::size_t p, const Match& m, int ibase, RichTextMask& mask,
            RichTextParams& param, PreloadMap& preload) {
  // Kind codes are multiples of 100, so the length has to stay below 100 to be read back: a
  // 16-character colour tag is coded 20016, but a length of 100 would give 20100, the code of a
  // link.
  if (m.len >= std::size_t(RichTextParser::kMaxTagLength)) return;
  mask[p] = ibase + int(m.len);
  // Tags without a group store their own text, such as "<b>", as the parameter.
  std::string value = m.groupLen < 0 ? RichTextParser::Encode(s.substr(p, m.len))
                                     : RichTextParser::Encode(s.substr(m.groupBegin, std::size_t(m.groupLen)));
  // An image used twice is listed once. This has to come before the value is moved into the
  // parameters below.
  if (ibase == RichTextParser::RICHTEXT_RES_PATH_BASE && !preload.Contains(value))
    preload.Add(value, RichTextParser::RICHTEXT_RES_PATH_BASE);
  // Tags are found in ascending position, so hinting at the end of the map makes the insertion
  // cheap.
  param.insert_or_assign(param.end(), int(p), std::move(value));
}

// The patterns that can start at "<" followed by `c` (and `c2` after "</").
int Candidates(char32_t c, char32_t c2, std::array<P, 2>& out) {
  // Only "u", alone or after "/", leaves two patterns to try, which is why `out` holds two.
  switch (c) {
    case 'r': out[0] = P::Res; return 1;
    case 'c': out[0] = P::Color; return 1;
    case 'u': out = {P::Url, P::UnderLine}; return 2;
    case 'b': out[0] = P::Bold; return 1;
    case 'i': out[0] = P::Italic; return 1;
    case 's': out[0] = P::Size; return 1;
    case 'd': out[0] = P::DeleteLine; return 1;
    case '/':
      switch (c2) {
        case 'u': out = {P::UrlEnd, P::UnderLineEnd}; return 2;
        case 'c': out[0] = P::ColorEnd; return 1;
        case 'b': out[0] = P::BoldEnd; return 1;
        case 'i': out[0] = P::ItalicEnd; return 1;
        case 's': out[0] = P::SizeEnd; return 1;
        case 'd': out[0] = P::DeleteLineEnd; return 1;
        default: return 0;
      }
    default: return 0;
  }
}

}  // namespace

// A linear search over the list, which keeps the entries in order of first occurrence without a
// second index.
bool PreloadMap::Contains(std::string_view key) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
}

bool PreloadMap::Add(std::string key, int value) {
  if (Contains(key)) return false;
  entries_.emplace_back(std::move(key), value);
  return true;
}

int RichTextParser::CodeOf(RichTextPattern rex) {
  // Indexed by the enum's value, so the order here must follow RichTextPattern: Url is 2 and gives
  // 20100. Reordering one without the other would mark tags with the wrong kind.
  static constexpr std::array<int, kPatternCount> kCodes = {
      RICHTEXT_RES_PATH_BASE, RICHTEXT_COLOR_BASE,     RICHTEXT_LINK_BASE,        RICHTEXT_UNDER_LINE_BASE,
      RICHTEXT_LINK_END,      RICHTEXT_COLOR_END,      RICHTEXT_UNDER_LINE_END,   RICHTEXT_BOLD_BASE,
      RICHTEXT_BOLD_END,      RICHTEXT_ITALIC_BASE,    RICHTEXT_ITALIC_END,       RICHTEXT_SIZE_BASE,
      RICHTEXT_SIZE_END,      RICHTEXT_DELETE_LINE_BASE, RICHTEXT_DELETE_LINE_END};
  return kCodes[std::size_t(rex)];
}

void RichTextParser::ParseSingle(std::u32string_view str, RichTextPattern rex, int ibase, RichTextMask& mask,
                                 RichTextParams& param, PreloadMap& preLoadAsset) {
  // A short mask is extended with zeros, but existing entries stay, and neither map is cleared, so
  // passes for several patterns can build on the same containers.
  if (mask.size() < str.size()) mask.resize(str.size(), 0);
  Match m;
  for (std::size_t p = 0; p < str.size();) {
    if (str[p] == '<' && MatchAt(str, p, rex, m)) {
      Record(str, p, m, ibase, mask, param, preLoadAsset);
      p += m.len;
    } else {
      ++p;
    }
  }
}

namespace {

// Parses `text` (the source) into the parsed text in place.
void ParseInPlace(std::u32string& text, RichTextMask& mask, RichTextParams& param, PreloadMap& preLoadAsset,
                  bool enableRichText) {
  // The caller's containers are refilled from empty (their storage reused across parses).
  RichTextMask& outMask = mask;
  RichTextParams& outParam = param;
  PreloadMap& outPreload = preLoadAsset;
  outParam.clear();
  outPreload.clear();
  if (enableRichText) {
    // "<r>" becomes a line break, moving the text down over the two characters it frees.
    std::size_t w = 0;
    // Writing never overtakes reading, since three characters shrink to one: "a<r>b" becomes "a",
    // a break and "b". This runs before the tag search, so masks and parameters use the shortened
    // positions.
    for (std::size_t r = 0; r < text.size();) {
      if (text[r] == U'<' && r + 2 < text.size() && text[r + 1] == U'r' && text[r + 2] == U'>') {
        text[w++] = U'\n';
        r += 3;
      } else {
        text[w++] = text[r++];
      }
    }
    text.resize(w);
  }
  // Even an empty source gives a text of one line break and a mask with one zero.
  text += U'\n';
  outMask.assign(text.size(), 0);
  if (enableRichText) {
    // One walk over the "<"s stands for the fifteen passes: no two patterns match at one
    // position, and each pattern resumes after its own last match, as its own pass would.
    std::array<std::size_t, kPatternCount> nextFree{};
    std::array<P, 2> cand{};
    Match m;
    const std::u32string_view s = text;
    // Progress is tracked per pattern, so tags of different kinds may overlap. In "<res=a<u>" the
    // image tag takes all 9 characters with the value "a<u" and is coded 10209, and the "<u>" at 6
    // is still marked 20203. A second "<res=" inside the first would be skipped.
    for (std::size_t p = s.find(U'<'); p != std::u32string_view::npos; p = s.find(U'<', p + 1)) {
      // The shortest tag has three characters, so nothing from here on can match, and the two
      // characters read below are sure to exist.
      if (p + 2 >= s.size()) break;
      const int n = Candidates(s[p + 1], s[p + 2], cand);
      for (int c = 0; c < n; ++c) {
        const std::size_t k = std::size_t(cand[std::size_t(c)]);
        if (p < nextFree[k] || !MatchAt(s, p, cand[std::size_t(c)], m)) continue;
        Record(s, p, m, RichTextParser::CodeOf(cand[std::size_t(c)]), outMask, outParam, outPreload);
        // Moved on even when Record dropped the tag for its length, just as ParseSingle steps over
        // such a match.
        nextFree[k] = p + m.len;
        break;
      }
    }
  }
}

}  // namespace

std::u32string RichTextParser::Parse(std::u32string_view str, RichTextMask& mask, RichTextParams& param,
                                     PreloadMap& preLoadAsset, bool enableRichText) {
  std::u32string text;
  // The extra place is for the line break that ParseInPlace appends, which then needs no
  // reallocation.
  text.reserve(str.size() + 1);
  text.assign(str);
  ParseInPlace(text, mask, param, preLoadAsset, enableRichText);
  return text;
}

std::string RichTextParser::Parse(std::string_view str, RichTextMask& mask, RichTextParams& param,
                                  PreloadMap& preLoadAsset, bool enableRichText) {
  std::u32string text = Decode(str);
  ParseInPlace(text, mask, param, preLoadAsset, enableRichText);
  return Encode(text);
}

// The two ranges meet without a gap: 499 gives 10000 and 500 gives 10100, while 0 and 1000 give
// -9999.
int RichTextParser::GetEmoteType(int idx) {
  if (idx >= EMOTE_IDX_BEGIN && idx <= EMOTE_IDX_END) return RICHTEXT_EMOTE_BASE;
  if (idx >= ANIM_EMOTE_IDX_BEGIN && idx <= ANIM_EMOTE_IDX_END) return RICHTEXT_ANIM_EMOTE_BASE;
  return RICHTEXT_UNKNOWN;
}

bool RichTextParser::IsPunctuation(char32_t ch) {
  static constexpr std::u32string_view kMarks = U"[【】]~!！@#,，.。？?";
  return kMarks.find(ch) != std::u32string_view::npos;
}

// Returns a fixed notice in Chinese saying that the rich text log is switched off to save
// performance; nothing is collected.
std::string RichTextParser::GetLog() { return "为了避免不必要的性能消耗，富文本的log被屏蔽了=、="; }

std::u32string RichTextParser::Decode(std::string_view utf8) {
  // A code point takes at least one byte, so the byte count is room enough, and the surplus is cut
  // off at the end. ASCII is copied directly; for other bytes the loop relies on NextUtf8 to
  // advance `pos`.
  std::u32string out(utf8.size(), U'\0');
  char32_t* w = out.data();
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[pos]);
    if (b < 0x80) {
      *w++ = b;
      ++pos;
    } else {
      *w++ = engine::NextUtf8(utf8, pos);
    }
  }
  out.resize(std::size_t(w - out.data()));
  return out;
}

std::string RichTextParser::Encode(std::u32string_view text) {
  std::size_t bytes = 0;
  // These limits must agree with the branches below, which write through a bare pointer into
  // exactly this much room. U+00E9, for example, counts as 2 and is written as C3 A9.
  for (char32_t c : text) bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  std::string out(bytes, '\0');
  char* w = out.data();
  for (char32_t c : text) {
    if (c < 0x80) {
      *w++ = char(c);
    } else if (c < 0x800) {
      *w++ = char(0xC0 | (c >> 6));
      *w++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      *w++ = char(0xE0 | (c >> 12));
      *w++ = char(0x80 | ((c >> 6) & 0x3F));
      *w++ = char(0x80 | (c & 0x3F));
    } else {
      *w++ = char(0xF0 | ((c >> 18) & 0x07));
      *w++ = char(0x80 | ((c >> 12) & 0x3F));
      *w++ = char(0x80 | ((c >> 6) & 0x3F));
      *w++ = char(0x80 | (c & 0x3F));
    }
  }
  out.resize(std::size_t(w - out.data()));
  return out;
}

}  // namespace hostui
