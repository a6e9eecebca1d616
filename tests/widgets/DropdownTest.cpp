// DropdownUI's helpers, CustomDropdown's opened list and ToggleChange.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "startup/ResourceManager.h"
#include "tests/widgets/WidgetsFixture.h"
#include "ui/CustomDropdown.h"
#include "ui/ToggleChange.h"

namespace {

using engine::Node;

// A one-pixel PNG.
std::string Png() {
  static const unsigned char png[] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 1,
                                      0, 0, 0, 1, 8, 6, 0, 0, 0, 0x1f, 0x15, 0xc4, 0x89, 0, 0, 0, 13, 'I', 'D', 'A',
                                      'T', 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0, 5, 0, 1, 0xff, 0x89, 0x99,
                                      0x3d, 0x1d, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
  return std::string(reinterpret_cast<const char*>(png), sizeof png);
}

class DropdownTest : public WidgetsFixture {
 protected:
  engine::RectTransform* Rect(const char* name, Node* parent, float height = 0) {
    Node* n = engine::Node::New(name);
    n->transform()->SetParent(parent->transform(), false);
    auto* rt = n->AddComponent<engine::RectTransform>();
    if (height > 0) rt->SetSizeDelta({200, height});
    return rt;
  }
  // A dropdown with a caption, a caption image and a list template whose entry is 40 high in a
  // content `contentHeight` high.
  template <class D>
  D* MakeDropdown(const char* name, float contentHeight = 400) {
    Node* n = NodeNamed(name);
    n->AddComponent<engine::RectTransform>();
    D* d = n->AddComponent<D>();
    d->captionText.Set(Rect("Label", n)->node()->template AddComponent<engine::Text>());
    d->captionImage.Set(Rect("Icon", n)->node()->template AddComponent<engine::Image>());
    Node* tpl = Rect("Template", n)->node();
    Node* content = Rect("Content", Rect("Viewport", tpl)->node(), contentHeight)->node();
    Node* item = Rect("Item", content, 40)->node();
    item->AddComponent<engine::Toggle>();
    Rect("Item Label", item)->node()->AddComponent<engine::Text>()->SetColor(engine::Color::black());
    tpl->AddComponent<engine::Canvas>();
    tpl->SetActive(false);
    return d;
  }
  std::string Caption(engine::Dropdown* d) { return d->captionText.Get(*d)->text(); }
};

TEST_F(DropdownTest, SetDropdownFillsTextsAndPictures) {
  hostcore::ResourceManager::AddBundle("image", Bundle("image", {{"icons/gold.png", Png()}}), false);
  auto* d = MakeDropdown<engine::Dropdown>("dd");
  Run(R"(
    DropdownUI.SetDropdown(dd, 0, {"one", "two", "three"}, {"gold"})
  )");
  const auto& items = d->options()->items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2]->text, "three");
  EXPECT_NE(items[0]->image, nullptr);
  EXPECT_EQ(items[1]->image, nullptr);
  EXPECT_EQ(Caption(d), "one");
  EXPECT_NE(d->captionImage.Get(*d)->sprite(), nullptr);

  Run(R"(DropdownUI.SetDropdown(dd, 1, {"a", "b"}, nil))");
  EXPECT_EQ(Caption(d), "b");
  Run(R"(DropdownUI.SetDropdown(dd, 1, {"x", "y"}, nil))");  // the same value: the new text
  EXPECT_EQ(Caption(d), "y");
  Run(R"(DropdownUI.SetDropdown(dd, 5, {"p", "q"}, nil))");
  EXPECT_EQ(d->value(), 1);  // clamped by the dropdown

  Run(R"(DropdownUI.SetDropdown(dd, 0, nil, nil))");
  EXPECT_TRUE(d->options()->items.empty());
  EXPECT_EQ(Logged("SetDropdown  null"), 1);
}

TEST_F(DropdownTest, HelpersOnNodesWithoutADropdownLogOrRaise) {
  NodeNamed("plain");
  MakeDropdown<engine::Dropdown>("dd");
  Run(R"(
    DropdownUI.SetDropdown(plain, 0, {"a"}, nil)
    DropdownUI.DropdownEnabled(plain)
    DropdownUI.AddDropdownOnValueChange(plain, function() end)
    seen = {}
    DropdownUI.AddDropdownOnValueChange(dd, function(i) seen[#seen + 1] = i end)
    DropdownUI.AddDropdownOnValueChange(dd, function(i) seen[#seen + 1] = i * 10 end)
    DropdownUI.SetDropdown(dd, 0, {"a", "b", "c"}, nil)
    DropdownUI.SetCurrentNode(dd, 2)
    DropdownUI.DropdownEnabled(dd)
  )");
  EXPECT_EQ(Logged("SetDropdown Errornull reference: no dropdown on \"plain\""), 1);
  EXPECT_EQ(Logged("null reference: no dropdown on \"plain\""), 2);
  EXPECT_EQ(Eval<int>("#seen"), 2);
  EXPECT_EQ(Eval<int>("seen[2]"), 20);
  EXPECT_FALSE(Eval<bool>("dd:GetComponent(Engine.UI.Dropdown).enabled"));
  const std::string error = ErrorOf("DropdownUI.SetCurrentNode(plain, 1)");
  EXPECT_NE(error.find("no dropdown"), std::string::npos) << error;
  EXPECT_TRUE(Eval<bool>("Tebrix_DropdownUI == nil and DropdownUI.New() ~= nil"));
}

TEST_F(DropdownTest, CustomDropdownOpensScrolledToTheSelectionWithItsLabelHighlighted) {
  struct Case {
    float contentHeight;
    int selected;
    float up;
  };
  for (const Case& c : std::vector<Case>{{400, 3, 120}, {100, 3, 100}, {400, 0, 0}}) {
    auto* d = MakeDropdown<hostui::CustomDropdown>("custom", c.contentHeight);
    std::vector<std::string> texts;
    for (int i = 0; i < 10; ++i) texts.push_back("entry " + std::to_string(i));
    d->UpdateDropdownView(texts);
    EXPECT_EQ(Caption(d), "entry 0");
    d->SetValue(c.selected);
    d->SetHighlightedColor({255, 0, 0, 255});
    d->Show();
    Node* content = d->list()->FindChild("Viewport/Content");
    ASSERT_NE(content, nullptr);
    EXPECT_FLOAT_EQ(content->GetComponent<engine::RectTransform>()->anchoredPosition().y, c.up) << c.contentHeight << " " << c.selected;
    int red = 0;
    for (Node* entry : content->children()) {
      const engine::Color color = entry->FindChild("Item Label")->GetComponent<engine::Text>()->color();
      if (color == engine::Color::red()) ++red;
      else EXPECT_TRUE(color == engine::Color::black());
    }
    EXPECT_EQ(red, 1);
    engine::Object::DestroyImmediate(d->node());
  }
}

TEST_F(DropdownTest, CustomDropdownListSortingTemplateAndAnEmptyView) {
  auto* d = MakeDropdown<hostui::CustomDropdown>("custom");
  Run(R"(
    c = custom:GetComponent(CustomDropdown)
    c:UpdateDropdownView({"a", "b"})
    c:SetCanvasSoringOrder("Default", 5)  -- closed: nothing
    c:SetTempleteRect(Vector2(300, 150))
    c:Show()
    c:SetCanvasSoringOrder("Default", 0)
  )");
  engine::Canvas* listCanvas = d->list()->GetComponent<engine::Canvas>();
  ASSERT_NE(listCanvas, nullptr);
  EXPECT_EQ(listCanvas->sortingOrder(), 3000);
  Run(R"(c:SetCanvasSoringOrder("Default", -1))");
  EXPECT_EQ(listCanvas->sortingOrder(), 3000);
  Run(R"(c:SetCanvasSoringOrder("Default", 12))");
  EXPECT_EQ(listCanvas->sortingOrder(), 12);
  auto* tpl = dynamic_cast<engine::RectTransform*>(d->node()->FindChild("Template")->transform());
  EXPECT_EQ(tpl->sizeDelta(), engine::Vector2(300, 150));
  d->Hide();
  Run(R"(c:UpdateDropdownView({}))");  // no error; the caption kept
  EXPECT_TRUE(d->options()->items.empty());
  EXPECT_EQ(Caption(d), "a");
}

TEST_F(DropdownTest, ToggleChangeRecoloursItsLabelAndShadow) {
  Node* n = NodeNamed("tab");
  auto* toggle = n->AddComponent<engine::Toggle>();
  toggle->SetIsOnWithoutNotify(true);
  Node* labelNode = NodeNamed("label", n);
  auto* label = labelNode->AddComponent<engine::Text>();
  label->SetColor(engine::Color::black());
  auto* shadow = labelNode->AddComponent<engine::Shadow>();
  shadow->SetEffectColor(engine::Color::blue());
  auto* change = n->AddComponent<hostui::ToggleChange>();
  change->_text.Set(label);
  change->_dstTxtColor = engine::Color::red();
  change->_dstShadowColor = engine::Color::green();
  Step();
  EXPECT_TRUE(label->color() == engine::Color::red());  // on at start: the on colours at once
  EXPECT_TRUE(shadow->effectColor() == engine::Color::green());
  toggle->SetIsOn(false);
  EXPECT_TRUE(label->color() == engine::Color::black());
  EXPECT_TRUE(shadow->effectColor() == engine::Color::blue());

  NodeNamed("bare")->AddComponent<hostui::ToggleChange>();
  Step();
  EXPECT_EQ(Logged("ToggleTextColor Error No GetComponent "), 1);
}

}  // namespace
