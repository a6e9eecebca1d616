// The controls that show text: the input field's typing path (validator per UTF-16 unit, limit,
// line type, events; the keyboard's text through the event system) and the dropdown's list built from its template.

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Input.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace uitest {
namespace {

using engine::Node;

class TextControlsTest : public UiTest {};

TEST_F(TextControlsTest, TypingPassesEachUnitThroughTheValidatorAndTheLimit) {
  auto* field = Add<engine::InputField>("Field");
  auto* label = Add<engine::Text>("Text", field->node());
  auto* hint = Add<engine::Text>("Placeholder", field->node());
  field->textComponent.Set(label);
  field->placeholder.Set(hint);
  std::vector<int> positions;
  field->onValidateInput = [&positions](std::string, int pos, char16_t c) -> char16_t {
    positions.push_back(pos);
    if (c >= u'0' && c <= u'9') return 0;  // digits refused
    return c == u'x' ? u'X' : c;
  };
  std::vector<std::string> changed, ended;
  field->onValueChanged.AddListener([&](std::string s) { changed.push_back(s); });
  field->onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });
  EXPECT_TRUE(hint->enabled());
  field->Type("a1x\xF0\x9F\x98\x80");  // a, 1, x, U+1F600 (two units)
  EXPECT_EQ(field->text(), "aX\xF0\x9F\x98\x80");
  EXPECT_EQ(positions, (std::vector<int>{0, 1, 1, 2, 3}));
  EXPECT_EQ(label->text(), field->text());
  EXPECT_FALSE(hint->enabled());
  EXPECT_EQ(changed.size(), 1u);

  field->SetText("");
  field->SetCharacterLimit(3);
  field->Type("ab\xF0\x9F\x98\x80");  // the pair would pass the limit: neither half stays
  EXPECT_EQ(field->text(), "ab");
  field->Type("q\nrest");  // single line: the break ends the edit
  EXPECT_EQ(field->text(), "abq");
  EXPECT_EQ(ended, (std::vector<std::string>{"abq"}));
  EXPECT_FALSE(field->isFocused());

  field->SetCharacterLimit(0);
  field->lineType = engine::InputField::LineType::MultiLineNewline;
  field->Type("\nz");
  EXPECT_EQ(field->text(), "abq\nz");
  field->SetEnabled(false);  // disabling ends the edit
  EXPECT_EQ(ended, (std::vector<std::string>{"abq", "abq\nz"}));
}

TEST_F(TextControlsTest, TheKeyboardTypesIntoTheSelectedEditingField) {
  canvasNode->AddComponent<engine::GraphicRaycaster>();
  auto* system = Node::New("EventSystem")->AddComponent<engine::EventSystem>();
  auto* field = Add<engine::InputField>("Field");
  field->node()->AddComponent<engine::Image>();
  field->rectTransform()->SetSizeDelta({200, 40});
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });
  Frame();

  engine::Input::TypeText("lost");  // nothing edits yet
  Frame();
  system->InjectPress({640, 360});
  system->InjectRelease({640, 360});  // the click selects the field and starts the edit
  ASSERT_EQ(system->selected(), field->node());
  ASSERT_TRUE(field->isFocused());
  engine::Input::TypeText("h");
  engine::Input::TypeText("i");
  EXPECT_EQ(field->text(), "");  // taken in at the next frame, all together
  Frame();
  EXPECT_EQ(field->text(), "hi");
  Frame();
  EXPECT_EQ(field->text(), "hi");  // each frame's text is typed once

  // Return typed with its key pressed ends a single-line edit; the key does not start it again.
  engine::Input::TypeText("!\n");
  engine::Input::Press(engine::KeyCode::Return);
  Frame();
  EXPECT_EQ(field->text(), "hi!");
  EXPECT_EQ(ended, (std::vector<std::string>{"hi!"}));
  EXPECT_FALSE(field->isFocused());
  engine::Input::Release(engine::KeyCode::Return);
  engine::Input::TypeText("z");  // selected but not editing: ignored
  Frame();
  EXPECT_EQ(field->text(), "hi!");

  // Return alone submits to the selected field, which edits again.
  engine::Input::Press(engine::KeyCode::Return);
  Frame();
  EXPECT_TRUE(field->isFocused());
  field->DeactivateInputField();  // before `ended` goes
  EXPECT_EQ(ended.size(), 2u);
}

TEST_F(TextControlsTest, TheDropdownListIsACopyOfItsTemplateWithOneItemPerOption) {
  auto* dd = Add<engine::Dropdown>("Dropdown");
  Node* d = dd->node();
  dd->captionText.Set(Add<engine::Text>("Label", d));
  Node* tpl = NewRect("Template", d)->node();
  Node* viewport = NewRect("Viewport", tpl)->node();
  Node* content = NewRect("Content", viewport)->node();
  auto* item = Add<engine::Toggle>("Item", content);
  Add<engine::Text>("Item Label", item->node());
  tpl->SetActive(false);

  dd->AddOptions(std::vector<std::string>{"red", "green", "blue"});
  dd->SetValue(1);
  EXPECT_EQ(dd->captionText.Get(*dd)->text(), "green");
  dd->Show();
  Node* list = d->FindChild("Dropdown List");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->activeSelf());
  Node* shown = list->FindChild("Viewport/Content");
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->childCount(), 3);
  std::vector<std::string> labels;
  std::vector<bool> on;
  for (Node* child : shown->children()) {
    EXPECT_EQ(child->name(), "Item");
    labels.push_back(child->FindChild("Item Label")->GetComponent<engine::Text>()->text());
    on.push_back(child->GetComponent<engine::Toggle>()->isOn());
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"red", "green", "blue"}));
  EXPECT_EQ(on, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(tpl->activeSelf()) << "the template itself stays hidden";

  int picked = -1;
  dd->onValueChanged.AddListener([&picked](int v) { picked = v; });
  shown->GetChild(2)->GetComponent<engine::Toggle>()->SetIsOn(true);  // choosing "blue"
  EXPECT_EQ(picked, 2);
  EXPECT_EQ(dd->captionText.Get(*dd)->text(), "blue");
  EXPECT_FALSE(dd->IsExpanded());
  Frame();
  EXPECT_EQ(d->FindChild("Dropdown List"), nullptr);

  dd->SetValue(10);
  EXPECT_EQ(dd->value(), 2);
  dd->ClearOptions();
  EXPECT_EQ(dd->value(), 0);
  EXPECT_EQ(dd->captionText.Get(*dd)->text(), "");
}

}  // namespace
}  // namespace uitest
