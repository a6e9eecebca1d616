// Line records and the mesh on the synthetic face: where a finished line puts its glyphs, bars
// and link pieces, and the quads (with outline copies) the mesh gets.

#include "tests/rich_text/RichTextFixture.h"

namespace {

using engine::GlyphInfo;
using hostui::CharType;
using hostui::LineData;
using hostui::WireData;
using hostui::WireType;

// Most of these tests build a line record by hand on the fixture's component, which separates the
// line's own arithmetic from the wrapping and alignment that normally feed it.
class RichTextLines : public richtest::RichTextTest {};

// Makes a glyph with a chosen box, so that no expected number depends on a font. The advance
// equals the right edge, and the UV corners all differ, which exposes a swapped corner. V grows
// upwards: 0.9 is the top.
GlyphInfo Glyph(int minY, int maxY, int minX = 0, int maxX = 10) {
  GlyphInfo g;
  g.minX = minX;
  g.maxX = maxX;
  g.minY = minY;
  g.maxY = maxY;
  g.advance = maxX;
  g.uvTopLeft = {0.1f, 0.9f};
  g.uvTopRight = {0.2f, 0.9f};
  g.uvBottomRight = {0.2f, 0.8f};
  g.uvBottomLeft = {0.1f, 0.8f};
  return g;
}

TEST_F(RichTextLines, AGlyphRestsItsLowestDescenderOnTheLineBottom) {
  LineData line(rich, 40);
  // The arguments after the glyph are the left and right edge relative to the line, then the top
  // and the bottom colour.
  line.AddCharData(U'g', Glyph(-5, 20), 3, 13, {255, 0, 0, 255}, {0, 0, 255, 255});
  // The extent is 20 - (-5) = 25. It is below the minimum of 40 given to the constructor, so the
  // line's height stays 40.
  EXPECT_EQ(line.charMaxHeight, 25);
  EXPECT_EQ(line.height, 40);
  line.x = 7;
  line.y = 100;
  // The line's position must be set first, since this call turns the relative quads into final
  // ones.
  line.OnFinish();
  const auto& v = line.charDatas.at(0).vertices;
  // The line's top is 100 and its height 40, so the bottom is 60. The descender of -5 rests there,
  // which puts the baseline at 65 and the glyph's top at 65 + 20 = 85. Horizontally, 7 + 3 = 10
  // and 7 + 13 = 20.
  EXPECT_EQ(v[0].position, (engine::Vector3{10, 85, 0}));
  EXPECT_EQ(v[1].position, (engine::Vector3{20, 85, 0}));
  EXPECT_EQ(v[2].position, (engine::Vector3{20, 60, 0}));
  EXPECT_EQ(v[3].position, (engine::Vector3{10, 60, 0}));
  // Top colour above, bottom colour below; the glyph's UV corners in order.
  EXPECT_EQ(v[0].color, (engine::Color32{255, 0, 0, 255}));
  EXPECT_EQ(v[2].color, (engine::Color32{0, 0, 255, 255}));
  EXPECT_EQ(v[1].uv0, (engine::Vector4{0.2f, 0.9f, 0, 0}));
  EXPECT_EQ(v[3].uv0, (engine::Vector4{0.1f, 0.8f, 0, 0}));
}

TEST_F(RichTextLines, ALineBreakRaisesTheExtentsWithoutAQuad) {
  LineData line(rich, 10);
  line.AddCharData(U'\n', Glyph(-3, 12), 0, 0, {}, {});
  EXPECT_TRUE(line.charDatas.empty());
  EXPECT_EQ(line.charMinY, -3);
  EXPECT_EQ(line.charMaxY, 12);
  // The extent of 12 + 3 = 15 exceeds the minimum of 10, so even a line with nothing to draw grows
  // to its font's size.
  EXPECT_EQ(line.height, 15);
}

TEST_F(RichTextLines, BarsTakeTheirThicknessFromTheUnderscoreAndTheMiddleOfTheBlock) {
  // Bars are cut from the block character and take their thickness from the underscore, so both
  // are put into the font before they are looked up.
  font->RequestCharacters("\u2587_", 10);
  GlyphInfo block;
  font->GetCharacterInfo(U'\u2587', block, 10);
  LineData line(rich, 40);
  // A bar that ends before it starts is refused, as is a null one, and neither leaves a quad
  // behind.
  WireData backwards{WireType::UnderWire, 5, 4, {1, 2, 3, 255}};
  EXPECT_FALSE(line.AddWireData(&backwards));
  EXPECT_FALSE(line.AddWireData(nullptr));
  EXPECT_TRUE(line.charDatas.empty());

  // Equal ends are accepted: the bar has no width but still takes up an entry.
  WireData point{WireType::DeleteWire, 5, 5, {1, 2, 3, 255}};
  ASSERT_TRUE(line.AddWireData(&point));
  const auto& c = line.charDatas.at(0);
  EXPECT_EQ(c.cType, CharType::DeleteWire);
  // "_" is 7 high at size 10: the bar is 7 / 2 = 3.
  EXPECT_EQ(c.vertices[0].position, (engine::Vector3{5, 3, 0}));
  EXPECT_EQ(c.vertices[2].position, (engine::Vector3{5, 0, 0}));
  EXPECT_EQ(c.vertices[3].color, (engine::Color32{1, 2, 3, 255}));
  // The UVs are pulled in by a quarter of the block on each side, so the bar shows only the middle
  // half of it in both directions.
  const float du = (block.uvTopRight.x - block.uvTopLeft.x) / 4;
  const float dv = (block.uvTopLeft.y - block.uvBottomLeft.y) / 4;
  EXPECT_FLOAT_EQ(c.vertices[0].uv0.x, block.uvTopLeft.x + du);
  EXPECT_FLOAT_EQ(c.vertices[0].uv0.y, block.uvTopLeft.y - dv);
  EXPECT_FLOAT_EQ(c.vertices[2].uv0.x, block.uvBottomRight.x - du);
  EXPECT_FLOAT_EQ(c.vertices[2].uv0.y, block.uvBottomRight.y + dv);

  // Strike-throughs sit at half the glyph extent, underlines on the bottom.
  WireData under{WireType::UnderWire, 0, 8, {}};
  line.AddWireData(&under);
  // The glyph comes after both bars, yet its extent of 8 + 2 = 10 decides their height, because
  // bars are placed only when the line is finished.
  line.AddCharData(U'a', Glyph(-2, 8), 0, 10, {}, {});
  line.y = 50;
  line.OnFinish();
  // The line's bottom is 50 - 40 = 10, and half of the extent of 10 adds 5.
  EXPECT_EQ(line.charDatas[0].vertices[3].position.y, 10 + 5);
  EXPECT_EQ(line.charDatas[1].vertices[3].position.y, 10);
  EXPECT_EQ(line.charDatas[2].vertices[3].position.y, 10 + 2 - 2);
}

TEST_F(RichTextLines, LinkPiecesAreAsTallAsTheGlyphExtent) {
  rich->SetText("<url=go>ab</url>");
  ASSERT_EQ(rich->lines().size(), 1u);
  const auto& line = *rich->lines()[0];
  // Two neighbouring letters of one link share a single piece.
  ASSERT_EQ(line.linkDatas.size(), 1u);
  const hostui::LinkRect r = line.linkDatas[0].rect;
  // 400 x 200 around its centre: the line starts at x -200 and its bottom is 100 - 40.
  EXPECT_EQ(r.xMin, -200);
  EXPECT_EQ(r.xMax, -200 + 6 + 8 + 6);
  EXPECT_EQ(r.yMin, 60);
  // The piece is 7 high like the letters, not 40 like the line, so the empty space above the text
  // is not part of the link.
  EXPECT_EQ(r.yMax, 60 + 7);
  EXPECT_EQ(line.linkDatas[0].arg, "go");
}

TEST_F(RichTextLines, OutlineCopiesPrecedeEachGlyphAndIndicesCountOnAcrossLines) {
  rich->SetOutLineColor({9, 9, 9, 255});
  rich->SetText("<u>ab</u>\nc");
  engine::CanvasRebuildRegistry::UpdateNow();
  EXPECT_EQ(rich->mesh().vertexCount(), 4 * 4);  // three glyphs and one bar
  rich->SetIsNeedOutLine(true);
  engine::CanvasRebuildRegistry::UpdateNow();
  const engine::MeshBuilder& mb = rich->mesh();
  // Each of the three glyphs brings four copies and itself, and the bar stays single: 16 quads, 64
  // vertices.
  ASSERT_EQ(mb.vertexCount(), 4 * (3 * 5 + 1));
  for (int q = 0; q < mb.vertexCount() / 4; ++q) {
    // Each quad is two triangles, 0 1 2 and 0 2 3, counted from its first vertex. The c on the
    // second line must go on from the first line's count; starting again at 0 would redraw the
    // earlier quads.
    const std::vector<int> expect = {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3};
    EXPECT_EQ(std::vector<int>(mb.indices().begin() + 6 * q, mb.indices().begin() + 6 * q + 6), expect) << q;
  }
  // The mesh opens with the first glyph's four copies, then the glyph itself.
  const auto glyphs = Glyphs(*rich);
  const engine::Vector3 a = glyphs[0]->vertices[0].position;
  const engine::Vector2 offsets[4] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  for (int k = 0; k < 4; ++k) {
    // Vertex 4 * k is the top left corner of copy k, which is moved by one unit along a diagonal.
    const engine::UiVertex& v = mb.vertices()[std::size_t(4 * k)];
    EXPECT_EQ(v.color, (engine::Color32{9, 9, 9, 255}));
    EXPECT_EQ(v.position, (engine::Vector3{a.x + offsets[k].x, a.y + offsets[k].y, 0})) << k;
  }
  // The four copies take vertices 0 to 15. Quads are drawn in order, so the glyph that follows
  // covers its outline.
  EXPECT_EQ(mb.vertices()[16].position, a);
  EXPECT_EQ(mb.vertices()[16].color, (engine::Color32{0, 0, 0, 255}));
}

}  // namespace
