// Engine.Font and the text enums: glyph information, and the rebuilt notice's script slot taking
// script functions and row callbacks, read back as a callback object.

#include "BindingsFixture.h"
#include "engine/Font.h"
#include "script_runtime/ObjectStack.h"
#include "tests/support/SyntheticFace.h"

namespace {

// Checks from scripts that a font can be asked for glyphs and their metrics, and that atlas
// rebuilds and mesh builds reach script handlers. SetUp publishes one synthetic font as the script
// global `font`, so the C++ calls and the script lines act on the same object. The rebuilt slot
// belongs to the font class rather than to an instance, so TearDown empties it before the base
// fixture's own teardown.
class FontWrapTest : public BindingsFixture {
 protected:
  void SetUp() override {
    BindingsFixture::SetUp();
    Step();
    script::PushObject<engine::Font>(Lua().L(), font.get());
    lua_setglobal(Lua().L(), "font");
  }
  void TearDown() override {
    // The slot is static and outlives the test, so a script function left here would still be
    // installed when the next test starts.
    engine::Font::SetTextureRebuilt(nullptr);
    BindingsFixture::TearDown();
  }
  std::shared_ptr<engine::Font> font = halltest::MakeSyntheticFont();
};

TEST_F(FontWrapTest, RebuiltSlotTakesFunctionsAndCallbacks) {
  Run("hits = {} Engine.Font.textureRebuilt = function(f) hits[#hits + 1] = f == font end");
  font->RequestCharacters("A", 400);  // the atlas grows: glyphs move
  EXPECT_EQ(Eval<int>("#hits"), 1);
  EXPECT_TRUE(Eval<bool>("hits[1]"));
  // The plain function assigned above reads back as a callback object, whose text names its row
  // type.
  EXPECT_EQ(Eval<std::string>("tostring(Engine.Font.textureRebuilt)"), "Delegate Lang.Action_Engine_Font");
  // Adding joins callbacks: the slot now runs the first function and then cb, so one more rebuild
  // takes the count from 1 to 3.
  Run("local cb = Lang.Action_Engine_Font(function() hits[#hits + 1] = 'cb' end)"
      " Engine.Font.textureRebuilt = Engine.Font.textureRebuilt + cb");
  font->RequestCharacters("B", 500);
  EXPECT_EQ(Eval<int>("#hits"), 3);
  EXPECT_EQ(Eval<std::string>("hits[3]"), "cb");
  // The slot keeps the callback object itself: reading it back gives an equal one.
  Run("cb0 = Lang.Action_Engine_Font(function() end) Engine.Font.textureRebuilt = cb0");
  EXPECT_TRUE(Eval<bool>("Engine.Font.textureRebuilt == cb0"));
  Run("Engine.Font.textureRebuilt = nil");
  EXPECT_FALSE(engine::Font::textureRebuilt());
  EXPECT_NE(ErrorOf("Engine.Font.textureRebuilt = 5"), "");
}

TEST_F(FontWrapTest, GlyphInformationAndEnums) {
  // Glyphs are kept per size and style. Size 11 was not requested, so that lookup answers false,
  // the first of the two results.
  Run("font:RequestCharactersInTexture('Ag', 10, Engine.FontStyle.Bold)"
      " ok, info = font:GetCharacterInfo('A', 10, Engine.FontStyle.Bold)"
      " none = font:GetCharacterInfo('A', 11)");
  EXPECT_TRUE(Eval<bool>("ok"));
  EXPECT_FALSE(Eval<bool>("none"));
  EXPECT_EQ(Eval<int>("info.maxX"), 6);
  EXPECT_EQ(Eval<int>("info.advance"), 7);
  EXPECT_EQ(Eval<int>("info.index"), 'A');
  EXPECT_TRUE(Eval<bool>("info.uvTopLeft.y > info.uvBottomLeft.y and info.uvTopRight.x > info.uvTopLeft.x"));
  EXPECT_TRUE(Eval<bool>("font:HasCharacter('g') and not font:HasCharacter(0x4E01)"));
  EXPECT_EQ(Eval<int>("font:GetLineHeight(10)"), 10);
  EXPECT_EQ(Eval<int>("Engine.TextAnchor.LowerRight"), 8);
  EXPECT_EQ(Eval<int>("Engine.FontStyle.BoldAndItalic"), 3);
  EXPECT_EQ(Eval<int>("Engine.HorizontalWrapMode.Overflow"), 1);
  EXPECT_EQ(Eval<int>("Engine.VerticalWrapMode.Truncate"), 0);
}

TEST_F(FontWrapTest, ScriptsBuildTextsAndHearMeshBuilds) {
  Run("local t = Engine.Node.New('T'):AddComponent(Engine.UI.Text)"
      " t.font = font t.fontSize = 10 t.text = '<b>a</b> b' label = t"
      " local m = Engine.Node.New('M'):AddComponent(TextMesh.MeshText)"
      " m.font = font m.fontSize = 10 m.alignment = Engine.TextAnchor.LowerRight"
      " m.onMeshBuilt = function(info) seen = info end m.text = 'ab c' mesh = m");
  Step();
  EXPECT_EQ(Eval<std::string>("label.text"), "<b>a</b> b");
  // The tags take no width: 7 for the bold a, 3 for the space and 6 for the plain b.
  EXPECT_FLOAT_EQ(Eval<float>("label.preferredWidth"), 7 + 3 + 6);
  EXPECT_TRUE(Eval<bool>("label.font == font and label.color.a == 1"));  // Graphic's surface too
  // In 'ab c' the space counts as a character but draws nothing: 4 characters, 3 visible, and 3 *
  // 4 = 12 corners.
  EXPECT_EQ(Eval<int>("seen.visibleCharacterCount"), 3);
  EXPECT_EQ(Eval<int>("seen.characterCount"), 4);
  EXPECT_EQ(Eval<int>("seen.corners.Length"), 12);
  // Maps a visible glyph back to its place in the text: the third one, c, sits at index 3 because
  // the space was skipped.
  EXPECT_EQ(Eval<int>("seen.charIndices[2]"), 3);
  EXPECT_TRUE(Eval<bool>("seen == mesh.info"));
  EXPECT_EQ(Eval<std::string>("tostring(mesh.onMeshBuilt)"), "Delegate Lang.Action_TextMesh_MeshTextInfo");
}

}  // namespace
