// The typed-unit filter on a real input field, its patterns' errors and limits, and EmojiFilter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/widgets/WidgetsFixture.h"
#include "ui/InputEmojiFilter.h"
#include "ui/UnitPatterns.h"

namespace {

class InputFilterTest : public WidgetsFixture {
 protected:
  void SetUp() override {
    WidgetsFixture::SetUp();
    engine::Node* n = NodeNamed("field");
    n->AddComponent<engine::RectTransform>();
    field_ = n->AddComponent<engine::InputField>();
    filter_ = n->AddComponent<hostui::InputEmojiFilter>();
    mirror_ = NodeNamed("mirror")->AddComponent<engine::Text>();
    ended_ = NodeNamed("ended")->AddComponent<engine::Text>();
    filter_->input.Set(field_);
    filter_->tex1.Set(mirror_);
    filter_->tex.Set(ended_);
    Step();  // the first frame hooks the field
  }
  std::string TypedAlone(const std::string& s) {
    field_->SetText("");
    field_->Type(s);
    return field_->text();
  }
  engine::InputField* field_ = nullptr;
  hostui::InputEmojiFilter* filter_ = nullptr;
  engine::Text* mirror_ = nullptr;
  engine::Text* ended_ = nullptr;
};

TEST_F(InputFilterTest, TypedCharacters) {
  struct Case {
    char16_t replace;
    std::string typed, kept;
  };
  const std::vector<Case> cases = {
      {0, "\xF0\x9F\x98\x80", ""},         // U+1F600: two surrogates, both refused
      {u'*', "\xF0\x9F\x98\x80", "**"},    // one replacement per unit
      {0, "\xE2\x9C\x85", ""},             // U+2705, in the dingbat range
      {0, "\xE2\x9E\xB1", "\xE2\x9E\xB1"}, // U+27B1, just past it
      {0, "ab1\xE4\xB8\xAD\xE6\x96\x87", "ab1\xE4\xB8\xAD\xE6\x96\x87"},  // letters, digits, CJK
  };
  for (const Case& c : cases) {
    filter_->replaceChar = c.replace;
    EXPECT_EQ(TypedAlone(c.typed), c.kept) << c.typed;
  }
  filter_->replaceChar = 0;
  filter_->ClearPatterns("");
  EXPECT_EQ(TypedAlone("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80");
  EXPECT_FALSE(filter_->BEmoji("\xE2\x9C\x85"));
  // A pattern added later applies from the next unit; BEmoji over whole texts.
  filter_->AddPatterns("[0-9]");
  EXPECT_EQ(TypedAlone("a1b"), "ab");
  EXPECT_TRUE(filter_->BEmoji("x9"));
  EXPECT_FALSE(filter_->BEmoji("xy"));
}

TEST_F(InputFilterTest, ALoneSurrogateLeftInTheFieldReadsAsReplacementCharacter) {
  filter_->ClearPatterns("");
  filter_->AddPatterns("[\\uDC00-\\uDFFF]");  // the low halves only
  EXPECT_EQ(TypedAlone("\xF0\x9F\x98\x80"), "\xEF\xBF\xBD");
}

TEST_F(InputFilterTest, MirrorsFollowKeystrokesAndTheEndOfEdit) {
  field_->Type("h");
  EXPECT_EQ(mirror_->text(), "h");
  field_->Type("i");
  EXPECT_EQ(mirror_->text(), "hi");
  EXPECT_EQ(ended_->text(), "");
  field_->DeactivateInputField();
  EXPECT_EQ(ended_->text(), "hi");
}

TEST_F(InputFilterTest, BadAndCatastrophicPatternsAreSkippedOnce) {
  hostui::UnitPatterns p;
  p.Add("([a-");
  p.Add("(a+)+$");
  p.Add("z");
  EXPECT_FALSE(p.compiled(0));
  EXPECT_TRUE(p.compiled(1));
  EXPECT_EQ(Logged("Input filter pattern \"([a-\" does not compile at"), 1);
  std::u16string subject(40, u'a');
  subject += u'b';
  EXPECT_FALSE(p.Matches(subject.data(), subject.size()));  // the limit ends it: no match
  EXPECT_FALSE(p.Matches(subject.data(), subject.size()));
  EXPECT_EQ(Logged("reached its match limit"), 1);
  subject += u'z';
  EXPECT_TRUE(p.Matches(subject.data(), subject.size()));
}

TEST_F(InputFilterTest, EmojiFilterCopiesIntoTheChildText) {
  engine::Node* child = NodeNamed("Text", field_->node());
  auto* label = child->AddComponent<engine::Text>();
  auto* copy = field_->node()->AddComponent<hostui::EmojiFilter>();
  copy->input.Set(field_);
  field_->SetText("abc");
  copy->OnInputChange();
  EXPECT_EQ(label->text(), "abc");
  auto* lone = NodeNamed("other")->AddComponent<hostui::EmojiFilter>();
  lone->OnInputChange();  // no field
  engine::Node* bare = NodeNamed("bare");
  lone->input.Set(bare->AddComponent<engine::InputField>());
  lone->OnInputChange();  // no child "Text"
}

}  // namespace
