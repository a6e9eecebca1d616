// RichText from a script through the real state owner and the binding registry: settings,
// the link handler as a plain function and as a StringDelegate with a self table, taps
// injected at a link's screen point, and the members scripts may only read.

#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "tests/bindings/BindingsFixture.h"
#include "ui/rich_text/RichText.h"

namespace {

// Sets up a small scene with a camera, a canvas, an event system and one text, so that a tap
// injected from Lua takes the same way to the component as a real one.
class RichTextLua : public BindingsFixture {
 protected:
  void SetUp() override {
    BindingsFixture::SetUp();
    engine::Node* camNode = engine::Node::New("UICamera");
    // The tag comes from the component's own constant, so the two can't drift apart.
    camNode->SetTag(hostui::RichText::kUiCameraTag);
    camera_ = camNode->AddComponent<engine::Camera>();
    camera_->SetOrthographic(true);
    camera_->SetOrthographicSize(360);
    camNode->transform()->SetPosition({0, 0, -10});
    engine::Node* canvasNode = engine::Node::New("Canvas");
    auto* canvas = canvasNode->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera_);
    canvas->SetPlaneDistance(5);
    canvasNode->AddComponent<engine::GraphicRaycaster>();
    engine::Node::New("Events")->AddComponent<engine::EventSystem>();
    engine::Node* n = engine::Node::New("Rich", canvasNode);
    rich_ = n->AddComponent<hostui::RichText>();
    rich_->rectTransform()->SetSizeDelta({600, 200});
  }

  // Makes the screen point of the centre of link piece `k` of line 0 the globals x, y.
  void PointAtLink(std::size_t k) {
    // The rect is in the component's local space, so its centre goes to world space and from there
    // through the canvas's camera to the screen. The result holds only for the current layout:
    // call this again after a change of text, font size or alignment.
    const hostui::LinkRect r = rich_->lines().at(0)->linkDatas.at(k).rect;
    const engine::Vector3 world =
        rich_->transform()->TransformPoint({(r.xMin + r.xMax) / 2, (r.yMin + r.yMax) / 2, 0});
    const engine::Vector2 p = engine::RectTransform::WorldToScreenPoint(camera_, world);
    Run("x, y = " + std::to_string(p.x) + ", " + std::to_string(p.y));
  }

  // Both are set anew for each test and point to components that belong to scene nodes.
  engine::Camera* camera_ = nullptr;
  hostui::RichText* rich_ = nullptr;
};

TEST_F(RichTextLua, AScriptSetsTheTextAndGetsTheTappedLinksArgument) {
  // Until this frame has passed the component has no font, and setting the text would give no
  // lines and no links to tap.
  Step();  // the first frame: the built-in font
  // Keeps the component, the list of received arguments and the tap function as Lua globals, since
  // later chunks use them. A tap is a press and a release at the same point, read from x and y at
  // the time of the call.
  Run(R"(
    rt = Engine.Node.Find('Canvas/Rich'):GetComponent(RichText)
    rt.text = '<url=first>ab</url> <url=second>cd</url>'
    rt.color = Color(1, 0, 0, 1)
    rt.alignment = Engine.TextAnchor.MiddleCenter
    rt.fontSize = 0
    got = {}
    rt.onLinkClick = function(arg) got[#got + 1] = arg end
    function tap()
      local es = Engine.EventSystem.EventSystem.current
      es:InjectPress(Vector2(x, y))
      es:InjectRelease(Vector2(x, y))
    end
  )");
  EXPECT_EQ(rich_->text(), "<url=first>ab</url> <url=second>cd</url>");
  EXPECT_EQ(rich_->alignment(), engine::TextAnchor::MiddleCenter);
  EXPECT_EQ(Eval<int>("rt.fontSize"), 1);
  // The size of 0 was clamped to 1, which would leave links too small to aim at.
  Run("rt.fontSize = 30");
  EXPECT_TRUE(Eval<bool>("rt.color.r == 1 and rt.color.g == 0 and rt.enableRichText and rt.maxChars == 1000"));
  // The text has no colour tag, so its letters take the component's colour, with 1 converted to
  // 255.
  EXPECT_EQ(rich_->lines().at(0)->charDatas.at(0).vertices[0].color, (engine::Color32{255, 0, 0, 255}));
  Step();
  // Pieces are numbered from 0, so this is the second link.
  PointAtLink(1);
  Run("tap()");
  // Exactly one entry: the tap called the handler once and with the argument of the link under it.
  EXPECT_EQ(Eval<std::string>("table.concat(got, ',')"), "second");

  // A StringDelegate made with a self table gets the table first.
  Run(R"(
    owner = {}
    rt.onLinkClick = RichTextDelegateUtil.StringDelegate(function(self, arg) self.seen = arg end, owner)
  )");
  // The first link this time, so that a leftover argument from the earlier tap can't pass for a
  // new one.
  PointAtLink(0);
  Run("tap()");
  EXPECT_EQ(Eval<std::string>("owner.seen"), "first");
  // The list is unchanged, which shows that the new handler replaced the plain function and was
  // not added to it.
  EXPECT_EQ(Eval<std::string>("table.concat(got, ',')"), "second");
  EXPECT_TRUE(Eval<bool>("rt.onLinkClick ~= nil"));
  Run("rt.onLinkClick = nil");
  // The point is still on the first link. With the handler cleared, the tap must pass without a
  // script error.
  Run("tap()");
  EXPECT_TRUE(Eval<bool>("rt.onLinkClick == nil"));
}

TEST_F(RichTextLua, LayoutValuesAndTheTextureAreReadOnly) {
  // Gives the component its font; without it the preferred width could not be above 0.
  Step();
  Run("rt = Engine.Node.Find('Canvas/Rich'):GetComponent(RichText) rt.text = 'abc'");
  EXPECT_GT(Eval<float>("rt.preferredWidth"), 0);
  EXPECT_TRUE(Eval<bool>("rt.minWidth == 0 and rt.flexibleWidth == -1 and rt.layoutPriority == 0"));
  EXPECT_TRUE(Eval<bool>("rt.mainTexture == rt.font.texture or rt.mainTexture ~= nil"));
  // Assigning to any of these must raise an error that names the reason, not be ignored silently.
  for (const char* member : {"preferredWidth", "preferredHeight", "minHeight", "flexibleHeight", "mainTexture"})
    EXPECT_NE(ErrorOf(std::string("rt.") + member + " = 1").find("read-only"), std::string::npos) << member;
  // Two lookups of one component compare equal in Lua, so scripts may compare what they get.
  EXPECT_TRUE(Eval<bool>("rt == Engine.Node.Find('Canvas/Rich'):GetComponent(RichText)"));
  EXPECT_NE(Eval<std::string>("tostring(rt)").find("Rich"), std::string::npos);
  // Handlers and the layout calculations are functions.
  Run("rt:OnBeginDrag(nil) rt:CalculateLayoutInputHorizontal() rt:CalculateLayoutInputVertical()");
  EXPECT_TRUE(rich_->isDrag());
  Run("rt:OnEndDrag(nil) rt:OnPointerClick(nil) rt:OnPointerDown(nil) rt:OnPointerUp(nil)");
  EXPECT_FALSE(rich_->isDrag());
  // Something that is not a function is refused when the delegate is made, not at the first tap.
  EXPECT_NE(ErrorOf("RichTextDelegateUtil.StringDelegate(3)"), "");
}

TEST_F(RichTextLua, LinkDelegateCallsTheFunctionWithTheArgument) {
  // The wrapper turns a Lua function into something C++ can call with the link's argument. What
  // the function returns is dropped.
  const auto handler = hostui::RichTextDelegateUtil::LinkDelegate(
      Eval<script::LuaFunction>("function(arg) seen = arg return 'ignored' end"));
  handler("room:7");
  EXPECT_EQ(Eval<std::string>("seen"), "room:7");
  // An empty function gives a handler that can be called all the same, and the global keeps its
  // earlier value.
  hostui::RichTextDelegateUtil::LinkDelegate(script::LuaFunction())("nobody");  // does nothing
  EXPECT_EQ(Eval<std::string>("seen"), "room:7");
}

}  // namespace
