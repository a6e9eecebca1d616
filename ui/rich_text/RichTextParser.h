#pragma once
// RichTextParser: turns a RichText's source text into the parsed text (every tag still there,
// character for character), a mask with one entry per code point that marks the first
// character of each recognised tag with kind code + tag length, the parameter of each tag by
// position, and the image specifications to load first. Fifteen fixed tags, each found by its
// own hand-written scanner; pairing and nesting are left to the layout.
//
// Units: the source is UTF-8 (an ill-formed byte reads as U+FFFD); positions and lengths count
// code points. A tag of kMaxTagLength code points or more cannot be coded in the mask's two
// low decimal digits, so it is left unmarked and shows as plain text.
//
// Everything works on the caller's values, so Parse is re-entrant and thread-safe.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hostui {

// Image tag → 10200, in order of first occurrence.
class PreloadMap {
 public:
  using Entry = std::pair<std::string, int>;
  bool Contains(std::string_view key) const;
  // False when the key is there already (its place and value stay).
  bool Add(std::string key, int value);
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  const Entry& operator[](std::size_t i) const { return entries_[i]; }

 private:
  std::vector<Entry> entries_;
};

using RichTextMask = std::vector<int>;
using RichTextParams = std::map<int, std::string>;

// The fifteen tag patterns, in the order Parse applies them.
enum class RichTextPattern : std::uint8_t {
  Res,          // <res=(.+?)>
  Color,        // <color=([0-9a-fA-F]{8}|[0-9a-fA-F]{16})>
  Url,          // <url=(.+?)>
  UnderLine,    // <u>
  UrlEnd,       // </url>
  ColorEnd,     // </color>
  UnderLineEnd, // </u>
  Bold,         // <b>
  BoldEnd,      // </b>
  Italic,       // <i>
  ItalicEnd,    // </i>
  Size,         // <size=(\d+)>
  SizeEnd,      // </size>
  DeleteLine,   // <d>
  DeleteLineEnd // </d>
};

class RichTextParser {
 public:
  static constexpr int RICHTEXT_MULL_BASE = 100;
  static constexpr int RICHTEXT_EMOTE_BASE = 10000;
  static constexpr int RICHTEXT_ANIM_EMOTE_BASE = 10100;
  static constexpr int RICHTEXT_RES_PATH_BASE = 10200;
  static constexpr int RICHTEXT_CICON_BASE = 10300;
  static constexpr int RICHTEXT_COLOR_BASE = 20000;
  static constexpr int RICHTEXT_LINK_BASE = 20100;
  static constexpr int RICHTEXT_UNDER_LINE_BASE = 20200;
  static constexpr int RICHTEXT_LINK_END = 20300;
  static constexpr int RICHTEXT_COLOR_END = 20400;
  static constexpr int RICHTEXT_ENTER = 20500;
  static constexpr int RICHTEXT_UNDER_LINE_END = 20600;
  static constexpr int RICHTEXT_BOLD_BASE = 20700;
  static constexpr int RICHTEXT_BOLD_END = 20800;
  static constexpr int RICHTEXT_ITALIC_BASE = 20900;
  static constexpr int RICHTEXT_ITALIC_END = 21000;
  static constexpr int RICHTEXT_SIZE_BASE = 21100;
  static constexpr int RICHTEXT_SIZE_END = 21200;
  static constexpr int RICHTEXT_DELETE_LINE_BASE = 21300;
  static constexpr int RICHTEXT_DELETE_LINE_END = 21400;
  static constexpr int RICHTEXT_UNKNOWN = -9999;

  static constexpr int FIXED_LEN_COLOR_BLOCK = 16;
  static constexpr int FIXED_LEN_COLOR_MORPH_BLOCK = 24;
  static constexpr int EMOTE_IDX_BEGIN = 1;
  static constexpr int EMOTE_IDX_END = 499;
  static constexpr int ANIM_EMOTE_IDX_BEGIN = 500;
  static constexpr int ANIM_EMOTE_IDX_END = 999;

  // The longest tag the mask can code is one shorter.
  static constexpr int kMaxTagLength = RICHTEXT_MULL_BASE;

  // The parsed text (the source with "<r>" made line breaks when rich text is on, then one
  // "\n" appended) as UTF-8; the mask has one entry per code point of it.
  static std::string Parse(std::string_view str, RichTextMask& mask, RichTextParams& param,
                           PreloadMap& preLoadAsset, bool enableRichText);
  // The same on code points, as the layout walks them.
  static std::u32string Parse(std::u32string_view str, RichTextMask& mask, RichTextParams& param,
                              PreloadMap& preLoadAsset, bool enableRichText);

  // Applies one pattern to `str`, recording every match (leftmost, not overlapping one
  // another) with the kind code `ibase`. `mask` must be as long as `str`.
  static void ParseSingle(std::u32string_view str, RichTextPattern rex, int ibase, RichTextMask& mask,
                          RichTextParams& param, PreloadMap& preLoadAsset);

  static int GetEmoteType(int idx);
  static bool IsPunctuation(char32_t ch);
  static std::string GetLog();

  // The kind code Parse gives a pattern's tags.
  static int CodeOf(RichTextPattern rex);

  // UTF-8 ↔ code points, as the rich text uses them (ill-formed bytes read as U+FFFD).
  static std::u32string Decode(std::string_view utf8);
  static std::string Encode(std::u32string_view text);
};

}  // namespace hostui
