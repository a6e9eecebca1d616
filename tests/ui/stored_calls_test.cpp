// Templates store a control's event calls and its references by path; both resolve against the
// spawned copy, and again in a live copy of it.

#include <string>

#include "UiFixture.h"
#include "engine/Json.h"
#include "engine/NodeTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "tests/support/LogCapture.h"

namespace uitest {
namespace {

using engine::Node;

// Paths start at the node that holds the component: "../Relay" is a sibling of Ok, "Check" a child
// of Option. No node is called Nobody, so that call has no target in either copy.
constexpr const char* kTree = R"({
  "name": "Dialog",
  "children": [
    {"name": "Ok", "components": [{"type": "Button", "fields": {"onClick": [
       {"target": "../Relay", "type": "Button", "method": "Press"},
       {"target": "../Nobody", "type": "Button", "method": "Press"}]}}]},
    {"name": "Relay", "components": [{"type": "Button"}]},
    {"name": "Option", "components": [{"type": "Toggle", "fields": {"graphic": "Check", "isOn": false}}],
     "children": [{"name": "Check", "components": [{"type": "Image"}]}]}
  ]
})";

class StoredCallsTest : public UiTest {
 protected:
  Node* Spawn() {
    engine::Json tree;
    std::string error;
    EXPECT_TRUE(engine::Json::Parse(kTree, tree, error)) << error;
    return engine::NodeTemplate::Spawn(tree, canvasNode, {});
  }
};

TEST_F(StoredCallsTest, ACallStoredInTheTemplateReachesItsTargetAndPathsResolveInTheCopy) {
  // Must exist before the first press, since the count at the end covers both passes.
  halltest::LogCapture log;
  for (int copy = 0; copy < 2; ++copy) {
    // The second pass clones the dialog the first one left under the canvas, so a live tree is the
    // source instead of the JSON.
    Node* dialog = copy == 0 ? Spawn() : engine::NodeTemplate::Clone(*canvasNode->FindChild("Dialog"), canvasNode);
    auto* ok = dialog->FindChild("Ok")->GetComponent<engine::Button>();
    auto* relay = dialog->FindChild("Relay")->GetComponent<engine::Button>();
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(relay, nullptr);
    // Counts this copy's Relay. A clone whose Ok still called the first dialog's Relay would leave
    // it at 0.
    int relayed = 0;
    relay->onClick.AddListener([&relayed] { ++relayed; });
    ok->Press();
    EXPECT_EQ(relayed, 1) << "copy " << copy;
    auto* toggle = dialog->FindChild("Option")->GetComponent<engine::Toggle>();
    auto* check = dialog->FindChild("Option/Check")->GetComponent<engine::Image>();
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->enabled()) << "the toggle is off, so its check mark is hidden, copy " << copy;
    // A pointer comparison, so a clone still bound to the first dialog's check mark would fail.
    EXPECT_EQ(toggle->graphic.Get(*toggle), check) << "its own copy's child, copy " << copy;
    toggle->SetIsOn(true);
    EXPECT_TRUE(check->enabled());
    toggle->SetIsOn(false);
    EXPECT_FALSE(check->enabled());
  }
  // One press in each pass, with one unresolved call per press, makes two.
  EXPECT_EQ(log.Count("UI event: no target for Button.Press"), 2);
}

}  // namespace
}  // namespace uitest
