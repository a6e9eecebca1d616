// The markup parser: the mask coding, the parameter and preload maps, the grammar of the
// fifteen patterns (checked against PCRE2 running the same patterns), code point units and the
// tags too long for the mask.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/rich_text/Pcre2Markup.h"
#include "ui/rich_text/RichTextParser.h"

namespace {

using hostui::PreloadMap;
using hostui::RichTextMask;
using hostui::RichTextParams;
using hostui::RichTextParser;

// Everything one parse produces. The mask has one entry per code point of the text, the parameters
// are keyed by the position of their tag, and the preload map keeps the order in which images
// first appear.
struct Parsed {
  std::string text;
  RichTextMask mask;
  RichTextParams param;
  PreloadMap preload;
};

// Starts from empty maps each time, so no result carries over between calls.
Parsed Parse(const std::string& s, bool rich = true) {
  Parsed p;
  p.text = RichTextParser::Parse(s, p.mask, p.param, p.preload, rich);
  return p;
}

// The non-zero mask entries as (position, value).
std::vector<std::pair<int, int>> Marks(const RichTextMask& mask) {
  std::vector<std::pair<int, int>> out;
  for (std::size_t i = 0; i < mask.size(); ++i)
    if (mask[i]) out.emplace_back(int(i), mask[i]);
  return out;
}

using Marked = std::vector<std::pair<int, int>>;

TEST(RichTextParser, PlainTextAndLineBreakTag) {
  const Parsed abc = Parse("abc");
  // A line break is added at the end and has its own mask entry, hence 4 entries for three
  // letters.
  EXPECT_EQ(abc.text, "abc\n");
  EXPECT_EQ(abc.mask, RichTextMask(4, 0));
  EXPECT_TRUE(abc.param.empty() && abc.preload.empty());

  const Parsed on = Parse("a<r>b");
  // The break tag is replaced in the text before positions are counted, so it takes one entry and
  // not three.
  EXPECT_EQ(on.text, "a\nb\n");
  EXPECT_EQ(on.mask.size(), 4u);
  const Parsed off = Parse("a<r>b<b>", false);
  // With markup off even the break tag stays as text: eight characters and the added line break
  // make 9 entries, all zero.
  EXPECT_EQ(off.text, "a<r>b<b>\n");
  EXPECT_EQ(off.mask, RichTextMask(9, 0));
  EXPECT_TRUE(off.param.empty());
}

TEST(RichTextParser, ColourTagsAreCodedWithTheirLength) {
  const Parsed one = Parse("<color=FF0000ff>a</color>");
  // A mark is the tag's type code plus its length. The opening tag is 7 + 8 + 1 = 16 long, giving
  // 20000 + 16; the closing one has 8 characters and stands after the a, at 17.
  EXPECT_EQ(Marks(one.mask), (Marked{{0, 20016}, {17, 20408}}));
  EXPECT_EQ(one.param.at(0), "FF0000ff");
  // A tag without a parameter stores its own text in place of one.
  EXPECT_EQ(one.param.at(17), "</color>");
  // Sixteen digits are accepted as well as eight, and the length becomes 7 + 16 + 1 = 24.
  EXPECT_EQ(Marks(Parse("<color=FF0000FF00ff00FF>").mask), (Marked{{0, 20024}}));
}

TEST(RichTextParser, ImageTagsEnterThePreloadMapOnceInFirstOrder) {
  const std::string spec = "lobby:icons/coin size=.5";  // 24 characters
  ASSERT_EQ(spec.size(), 24u);
  const Parsed p = Parse("<res=" + spec + ">x<res=b:c><res=" + spec + ">");
  // The tag is 5 + 24 + 1 = 30 long, so the mark is 10200 + 30. The preload entries carry the bare
  // 10200, without a length.
  EXPECT_EQ(p.mask[0], 10230);
  EXPECT_EQ(p.param.at(0), spec);
  ASSERT_EQ(p.preload.size(), 2u);
  EXPECT_EQ(p.preload[0], (PreloadMap::Entry{spec, 10200}));
  EXPECT_EQ(p.preload[1], (PreloadMap::Entry{"b:c", 10200}));
}

TEST(RichTextParser, LazyParameterEndsAtTheFirstCloseAndInnerTagsAreMarked) {
  const Parsed p = Parse("<url=ab<b>>");
  // The link ends at the first closing bracket, the one of the bold tag, and is 10 long. The bold
  // tag inside is still marked at 7, because each pattern goes over the text on its own.
  EXPECT_EQ(Marks(p.mask), (Marked{{0, 20110}, {7, 20703}}));
  EXPECT_EQ(p.param.at(0), "ab<b");
  // Within one pattern matches do not overlap: the inner image tag is part of the outer one.
  const Parsed res = Parse("<res=<res=a>");
  EXPECT_EQ(Marks(res.mask), (Marked{{0, 10212}}));
  EXPECT_EQ(res.param.at(0), "<res=a");
  // A parameter may hold spaces and a ">" as its first character, never a line break.
  EXPECT_EQ(Parse("<url=>>").param.at(0), ">");
  EXPECT_EQ(Parse("<url=a b>").param.at(0), "a b");
  EXPECT_TRUE(Marks(Parse("<url=a\nb>").mask).empty());
  // The break tag has already become a line break when the image pattern runs, and a parameter
  // can't contain one.
  EXPECT_TRUE(Marks(Parse("<res=a<r>b>").mask).empty());
}

TEST(RichTextParser, TextsThatAreNotTags) {
  // Sizes take ASCII digits only, and colours exactly 8 or 16 hex digits, so 5, 6, 9 and 18 fail.
  // Names are lower case, no space is allowed inside a tag, a parameter can't be empty, and an
  // unclosed tag is plain text.
  for (const char* s : {"<size=>", "<size=12345a>", "<color=12345>", "<color=FF0000>", "<color=FF0000FF0>",
                        "<color=red>", "<color=FF0000FF00FF00FF00>", "<SIZE=3>", "<B>", "<b >", "< b>", "<u >",
                        "</ u>", "<size= 3>", "<size=\xd9\xa3>", "<size=\xef\xbc\x93>", "<url=>", "<res=",
                        "<r", "<"}) {
    EXPECT_TRUE(Marks(Parse(s).mask).empty()) << s;
  }
}

TEST(RichTextParser, EveryKindAndStrayClosingTags) {
  // The parser marks closing tags whether or not something is open; pairing them is left to the
  // layout. Opening and closing tags have separate codes, such as 20700 and 20800 for bold.
  const Parsed p = Parse("</url></u></d></b></i></size><size=40>x<d><u><b><i>");
  EXPECT_EQ(Marks(p.mask), (Marked{{0, 20306},
                                   {6, 20604},
                                   {10, 21404},
                                   {14, 20804},
                                   {18, 21004},
                                   {22, 21207},
                                   {29, 21109},
                                   {39, 21303},
                                   {42, 20203},
                                   {45, 20703},
                                   {48, 20903}}));
  EXPECT_EQ(p.param.at(29), "40");
  EXPECT_EQ(p.param.at(42), "<u>");
}

TEST(RichTextParser, PositionsCountCodePoints) {
  // "中" is three bytes, an ill-formed byte one code point (U+FFFD).
  const Parsed p = Parse("中<b>\xff</b>文<url=链接>");
  EXPECT_EQ(p.text, "中<b>\xef\xbf\xbd</b>文<url=链接>\n");
  // The first character counts as one, so the bold tag is at 1. The replaced byte takes position 4
  // and the closing tag 5. The link at 10 is 5 + 2 + 1 = 8 long, in code points and not bytes.
  EXPECT_EQ(Marks(p.mask), (Marked{{0 + 1, 20703}, {5, 20804}, {10, 20108}}));
  EXPECT_EQ(p.param.at(10), "链接");
  EXPECT_EQ(p.mask.size(), RichTextParser::Decode(p.text).size());
}

TEST(RichTextParser, TagsOfAHundredCharactersOrMoreStayUnmarked) {
  // The fixed part of the tag has 8 characters, so the filler makes up the rest of the wanted
  // length.
  auto image = [](std::size_t total) { return "<res=a:" + std::string(total - 8, 'x') + ">"; };
  ASSERT_EQ(image(99).size(), 99u);
  // The length has only the last two digits of the mark. At 100 the sum would be 10300 and no
  // longer read as an image tag, so 99 is the longest that can be coded.
  EXPECT_EQ(Parse(image(99)).mask[0], 10299);
  for (std::size_t total : {100u, 150u, 200u}) {
    const Parsed p = Parse(image(total) + "<b>");
    // The long tag leaves no trace in the mask, the parameters or the preload map, while the bold
    // tag right after it is marked as usual.
    EXPECT_EQ(Marks(p.mask), (Marked{{int(total), 20703}})) << total;
    EXPECT_TRUE(p.preload.empty());
    EXPECT_TRUE(p.param.find(0) == p.param.end());
  }
  // A long link still hides the inner tags of its own kind, as the pattern's own pass does.
  const Parsed link = Parse("<url=" + std::string(120, 'y') + "<url=a>>");
  EXPECT_TRUE(Marks(link.mask).empty());
}

TEST(RichTextParser, SinglePatternsAndHelpers) {
  const std::u32string text = U"<b>x<b><i>";
  // The mask is made as long as the text beforehand; this call runs one pattern and writes its
  // marks into it.
  RichTextMask mask(text.size(), 0);
  RichTextParams param;
  PreloadMap preload;
  RichTextParser::ParseSingle(text, hostui::RichTextPattern::Bold, 20700, mask, param, preload);
  // Only the bold tags are marked. The italic tag at 7 is left to its own pattern.
  EXPECT_EQ(Marks(mask), (Marked{{0, 20703}, {4, 20703}}));
  EXPECT_EQ(param.size(), 2u);

  // Checks both sides of each limit: 1 to 499 give one type, 500 to 999 the next, and 0 and 1000
  // lie outside.
  EXPECT_EQ(RichTextParser::GetEmoteType(0), RichTextParser::RICHTEXT_UNKNOWN);
  EXPECT_EQ(RichTextParser::GetEmoteType(1), 10000);
  EXPECT_EQ(RichTextParser::GetEmoteType(499), 10000);
  EXPECT_EQ(RichTextParser::GetEmoteType(500), 10100);
  EXPECT_EQ(RichTextParser::GetEmoteType(999), 10100);
  EXPECT_EQ(RichTextParser::GetEmoteType(1000), -9999);
  for (char32_t c : std::u32string(U"[【】]~!！@#,，.。？?")) EXPECT_TRUE(RichTextParser::IsPunctuation(c)) << int(c);
  // The semicolon, the colon and the enumeration comma do not count as punctuation here.
  for (char32_t c : std::u32string(U"a;:、 <")) EXPECT_FALSE(RichTextParser::IsPunctuation(c)) << int(c);
  EXPECT_EQ(RichTextParser::GetLog(), "为了避免不必要的性能消耗，富文本的log被屏蔽了=、=");
}

// The scanners keep the patterns' grammar exactly: the same marks as PCRE2 on tricky texts.
TEST(RichTextParser, AgreesWithThePatternsRunByPcre2) {
  // Built once and used for all the texts.
  richtest::Pcre2Markup reference;
  for (const char* s :
       {"<url=a<url=b>c>", "<res=x>>", "<color=0123456789abcdef><color=01234567>", "<size=007><size=1<size=2>",
        "<<b>>", "<u><u>>", "</url</url>", "<url=\n>", "<res=中文:图>", "<url=a<r>b>", "<color=ABCDEFab>>",
        "<size=99999999999>", "<url=<res=a:b>>", "<d></d><d>", "<i<i>", "</size></size>"}) {
    Parsed mine = Parse(s);
    RichTextMask mask;
    RichTextParams param;
    PreloadMap preload;
    // The reference gets the parsed text, with break tags replaced and the final line break added,
    // so its positions match the parser's.
    reference.Mark(mine.text, mask, param, preload);
    EXPECT_EQ(mine.mask, mask) << s;
    EXPECT_EQ(mine.param, param) << s;
    // Compared as lists, so the order of the images counts as well as their content.
    EXPECT_EQ(std::vector<PreloadMap::Entry>(mine.preload.begin(), mine.preload.end()),
              std::vector<PreloadMap::Entry>(preload.begin(), preload.end()))
        << s;
  }
}

}  // namespace
