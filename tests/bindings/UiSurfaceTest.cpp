// The event system's module, the controls in the UI module and the new callback rows are where
// scripts look for them, and the constructors make callbacks the host can call.

#include "BindingsFixture.h"
#include "engine/ui/DropdownOption.h"
#include "engine/ui/EventData.h"
#include "script_delegates/DelegateFactory.h"
#include "script_delegates/DelegateTypes.h"

namespace {

// Checks the script side of the event system and the UI controls, going from plain presence to
// working objects. Scripts build callbacks, option lists, an input field and a dropdown; the tests
// then read the results back through Lua globals or call the script callbacks from C++. Several
// scripts change a list while it is being walked, or have a value refused, to pin down what the
// host does in those cases.
class UiSurfaceTest : public BindingsFixture {};

TEST_F(UiSurfaceTest, EventSystemModuleAndControlsAreBound) {
  // Engine.EventSystem is the module and also the name of a class inside it, so scripts write
  // Engine.EventSystem.EventSystem for the class.
  for (const char* cls : {"EventSystem", "Raycaster", "RaycastResult", "EventData", "PointerData", "PointerButton",
                          "EventDelivery"})
    EXPECT_EQ(Eval<std::string>(std::string("type(Engine.EventSystem.") + cls + ")"), "table") << cls;
  for (const char* cls : {"Selectable", "Button", "Toggle", "ToggleGroup", "Slider", "Scrollbar", "ScrollView",
                          "GraphicRaycaster"})
    EXPECT_EQ(Eval<std::string>(std::string("type(Engine.UI.") + cls + ")"), "table") << cls;
  EXPECT_EQ(Eval<int>("Engine.EventSystem.PointerButton.Right"), 1);
  EXPECT_EQ(Eval<std::string>("type(PointerEventListener)"), "table");
  EXPECT_EQ(Eval<float>("Engine.Input.mousePosition.x"), 0);
}

TEST_F(UiSurfaceTest, RendererBoundsReadAsVectors) {
  Run(R"(
    local n = Engine.Node.New('R')
    n.transform.position = Vector3.New(1, 2, 3)
    b = n:AddComponent(Engine.Renderer).bounds
  )");
  // The bounds are centred on the node's position: 1 + 2 + 3 = 6.
  EXPECT_EQ(Eval<float>("b.center.x + b.center.y + b.center.z"), 6);
  // min.z and max.z lie evenly around the centre and add up to 2 * 3 = 6, so the size and extents
  // terms must add nothing: the bounds of this bare renderer are empty.
  EXPECT_EQ(Eval<float>("b.size.x + b.extents.y + b.min.z + b.max.z"), 6);
  // The vectors arrive as the script library's own Vector3 values, so its operators and methods
  // work on them.
  EXPECT_TRUE(Eval<bool>("getmetatable(b.center) == Vector3"));
  EXPECT_NE(ErrorOf("Engine.Node.New('S'):AddComponent(Engine.Renderer).bounds = b"), "");
}

TEST_F(UiSurfaceTest, OptionAndPointerCallbackRowsConstructCallbacks) {
  // The last constructor also takes a table, which is handed to the function as its first
  // argument. That is how `self.tag` is found when the host passes only the pointer data.
  Run(R"(
    seen = {}
    pred = Lang.Predicate_Engine_UI_Dropdown_Option(function(o) return o == nil end)
    act = Lang.Action_Engine_UI_Dropdown_Option(function(o) seen[#seen + 1] = 'action' end)
    cmp = Lang.Comparison_Engine_UI_Dropdown_Option(function(a, b) return 7 end)
    touch = Tovrak_EventTriggerUtility.VoidDelegate(function(self, data) seen[#seen + 1] = self.tag .. ':' .. data.pointerId end, {tag = 't'})
  )");
  auto pred = Eval<script::Lang_Predicate_Engine_UI_Dropdown_Option>("pred");
  // A null option reaches the script as nil, so the predicate answers true for it and false for a
  // real option.
  EXPECT_TRUE(pred(nullptr));
  EXPECT_FALSE(pred(std::make_shared<engine::DropdownOption>("a")));
  Eval<script::Lang_Action_Engine_UI_Dropdown_Option>("act")(nullptr);
  EXPECT_EQ(Eval<script::Lang_Comparison_Engine_UI_Dropdown_Option>("cmp")(nullptr, nullptr), 7);
  auto data = std::make_shared<engine::PointerData>();
  data->pointerId = 4;
  Eval<script::Tovrak_EventTriggerUtility_VoidDelegate>("touch")(data);
  // Both callbacks wrote to the same table in the order they were called, and the second joined
  // its own tag with the pointer id 4.
  EXPECT_EQ(Eval<std::string>("table.concat(seen, ',')"), "action,t:4");
}

TEST_F(UiSurfaceTest, TheOptionListHoldsOptionsInOrder) {
  // Indexes start at 0. The list goes from b to a, b and then to a, b and an empty option, which
  // RemoveAt(2) takes off again. New accepts nothing, a text, a picture, or a text with a picture.
  Run(R"(
    local Option = Engine.UI.Dropdown.Option
    list = Lang.Collections.Generic.List_Engine_UI_Dropdown_Option.New()
    list:Add(Option.New('b'))
    list:Insert(0, Option.New('a'))
    list:Add(Option.New())
    list:RemoveAt(2)
    first = list:get_Item(0).text .. list:get_Item(1).text
    local picture = Engine.Sprite.Create(Engine.Texture2D.New(4, 4), Rect.New(0, 0, 4, 4))
    pictured = Option.New(picture)
    both = Option.New('c', picture)
  )");
  EXPECT_EQ(Eval<std::string>("first"), "ab");
  EXPECT_EQ(Eval<std::string>("pictured.text"), "") << "a picture-only option";
  EXPECT_TRUE(Eval<bool>("pictured.image == both.image and pictured.image ~= nil"));
  EXPECT_EQ(Eval<std::string>("both.text"), "c");
  EXPECT_EQ(Eval<int>("list.Count"), 2);
  // Only indexes 0 and 1 exist, so reading index 5 raises a script error instead of answering nil.
  EXPECT_NE(ErrorOf("list:get_Item(5)"), "");
}

TEST_F(UiSurfaceTest, TheOptionListFindsVisitsAndSortsThroughItsCallbacks) {
  // Find is given a bare function and then a constructed predicate, so both forms must be
  // accepted. The sort callback adds options while sorting, and the ForEach callback clears the
  // list on its first visit.
  Run(R"(
    local Option = Engine.UI.Dropdown.Option
    list = Lang.Collections.Generic.List_Engine_UI_Dropdown_Option.New()
    for _, t in ipairs({'pear', 'fig', 'apple', 'kiwi'}) do list:Add(Option.New(t)) end
    found = list:Find(function(o) return #o.text == 3 end).text
    missing = list:Find(Lang.Predicate_Engine_UI_Dropdown_Option(function(o) return false end)) == nil
    -- a comparison that also grows the list sorts what was there
    list:Sort(function(a, b)
      if list.Count < 6 then list:Add(Option.New('zz')) end
      return #a.text - #b.text
    end)
    seen = {}
    list:ForEach(function(o) seen[#seen + 1] = o.text; list:Clear() end)
  )");
  EXPECT_EQ(Eval<std::string>("found"), "fig");
  EXPECT_TRUE(Eval<bool>("missing"));
  // The lengths are pear 4, fig 3, apple 5 and kiwi 4. fig comes first, pear stays ahead of kiwi
  // as it was added earlier, and apple is last. The options added during the sort are not visited,
  // and clearing the list does not cut the four visits short.
  EXPECT_EQ(Eval<std::string>("table.concat(seen, ',')"), "fig,pear,kiwi,apple")
      << "stable by length; each visit sees the list as it was";
  EXPECT_NE(ErrorOf("list:Sort(nil)"), "");
}

TEST_F(UiSurfaceTest, AScriptValidatorSeesEachUtf16UnitOfTypedText) {
  // Answering 0 drops the unit and any other answer is what gets inserted, so this validator
  // refuses digits and lets the rest through.
  Run(R"(
    local n = Engine.Node.New('Field')
    field = n:AddComponent(Engine.UI.InputField)
    units = {}
    field.onValidateInput = function(text, pos, unit)
      units[#units + 1] = pos .. ':' .. unit
      if unit >= 48 and unit <= 57 then return 0 end
      return unit
    end
    changed = 0
    field.onValueChanged:AddListener(function(s) changed = changed + 1 end)
    field:Type('a7\xF0\x9F\x98\x80')
  )");
  // The last character was checked as two halves, yet they join again into one four-byte character
  // in the stored text.
  EXPECT_EQ(Eval<std::string>("field.text"), "a\xF0\x9F\x98\x80");
  // The position counts units already accepted. The 7 is offered at 1 and refused, so the next
  // unit is offered at 1 again and its second half at 2.
  EXPECT_EQ(Eval<std::string>("table.concat(units, ',')"), "0:97,1:55,1:55357,2:56832");
  // Typing several characters in one call reports a single change, not one for each unit.
  EXPECT_EQ(Eval<int>("changed"), 1);
  EXPECT_TRUE(Eval<bool>("field.onValidateInput ~= nil"));
}

TEST_F(UiSurfaceTest, AScriptedDropdownSharesItsOptionListAndClampsItsValue) {
  // options hands out the dropdown's own list, so the option added through it counts as a third
  // choice beside the two from AddOptions.
  Run(R"(
    local n = Engine.Node.New('Dropdown')
    dd = n:AddComponent(Engine.UI.Dropdown)
    local label = Engine.Node.New('Label')
    label.transform:SetParent(n.transform)
    dd.captionText = label:AddComponent(Engine.UI.Text)
    dd:AddOptions({'red', 'green'})
    dd.options:Add(Engine.UI.Dropdown.Option.New('blue'))
    heard = {}
    dd.onValueChanged:AddListener(function(v) heard[#heard + 1] = v end)
    dd.value = 9
    dd.value = 2
  )");
  EXPECT_EQ(Eval<int>("dd.options.Count"), 3);
  EXPECT_EQ(Eval<int>("dd.value"), 2);
  // With three options the highest value is 2, so 9 becomes 2 and is reported once. Setting 2
  // again changes nothing and stays silent.
  EXPECT_EQ(Eval<std::string>("table.concat(heard, ',')"), "2") << "clamped once, unchanged after";
  // The caption shows the option added directly to the list, so it follows the value that was
  // actually kept.
  EXPECT_EQ(Eval<std::string>("dd.captionText.text"), "blue");
  EXPECT_FALSE(Eval<bool>("dd.isExpanded")) << "no template: nothing to show";
}

}  // namespace
