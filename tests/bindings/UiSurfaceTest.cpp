// The event system's module, the controls in the UI module and the new callback rows are where
// scripts look for them, and the constructors make callbacks the host can call.

#include "BindingsFixture.h"
#include "engine/ui/DropdownOption.h"
#include "engine/ui/EventData.h"
#include "script_delegates/DelegateFactory.h"
#include "script_delegates/DelegateTypes.h"

namespace {

class UiSurfaceTest : public BindingsFixture {};

TEST_F(UiSurfaceTest, EventSystemModuleAndControlsAreBound) {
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

TEST_F(UiSurfaceTest, OptionAndPointerCallbackRowsConstructCallbacks) {
  Run(R"(
    seen = {}
    pred = Lang.Predicate_Engine_UI_Dropdown_Option(function(o) return o == nil end)
    act = Lang.Action_Engine_UI_Dropdown_Option(function(o) seen[#seen + 1] = 'action' end)
    cmp = Lang.Comparison_Engine_UI_Dropdown_Option(function(a, b) return 7 end)
    touch = Tovrak_EventTriggerUtility.VoidDelegate(function(self, data) seen[#seen + 1] = self.tag .. ':' .. data.pointerId end, {tag = 't'})
  )");
  auto pred = Eval<script::Lang_Predicate_Engine_UI_Dropdown_Option>("pred");
  EXPECT_TRUE(pred(nullptr));
  EXPECT_FALSE(pred(std::make_shared<engine::DropdownOption>("a")));
  Eval<script::Lang_Action_Engine_UI_Dropdown_Option>("act")(nullptr);
  EXPECT_EQ(Eval<script::Lang_Comparison_Engine_UI_Dropdown_Option>("cmp")(nullptr, nullptr), 7);
  auto data = std::make_shared<engine::PointerData>();
  data->pointerId = 4;
  Eval<script::Tovrak_EventTriggerUtility_VoidDelegate>("touch")(data);
  EXPECT_EQ(Eval<std::string>("table.concat(seen, ',')"), "action,t:4");
}

TEST_F(UiSurfaceTest, TheOptionListHoldsOptionsInOrder) {
  Run(R"(
    local Option = Engine.UI.Dropdown.Option
    list = Lang.Collections.Generic.List_Engine_UI_Dropdown_Option.New()
    list:Add(Option.New('b'))
    list:Insert(0, Option.New('a'))
    list:Add(Option.New())
    list:RemoveAt(2)
    first = list:get_Item(0).text .. list:get_Item(1).text
  )");
  EXPECT_EQ(Eval<std::string>("first"), "ab");
  EXPECT_EQ(Eval<int>("list.Count"), 2);
  EXPECT_NE(ErrorOf("list:get_Item(5)"), "");
}

}  // namespace
