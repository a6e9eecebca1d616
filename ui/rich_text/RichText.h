#pragma once
// RichText: a masked UI graphic that lays out its own markup (RichTextParser) character by
// character on its font's glyph metrics and draws the quads of its lines (RichTextLines):
// one-colour and two-colour runs, bold, italic, sized, underlined and struck-through runs,
// links with hit rectangles, and inline pictures from loaded bundles placed as child image
// nodes. It is a layout input reporting the preferred size of its last layout. Every setter
// reruns the layout at once; the image nodes follow on the frame after the mesh build.
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Font.h"
#include "engine/Sprite.h"
#include "engine/ui/EventHandler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextGenerator.h"
#include "ui/rich_text/RichTextDelegateUtil.h"
#include "ui/rich_text/RichTextLines.h"
#include "ui/rich_text/RichTextParser.h"

namespace engine {
class Node;
class PointerData;
class Texture2D;
}  // namespace engine

namespace hostui {

// Marks the image nodes a RichText makes.
class RichTextAssetIdentify final : public engine::Behaviour {};

class RichText : public engine::MaskedGraphic, public engine::LayoutInput, public engine::EventHandler {
 public:
  using CharType = hostui::CharType;
  using WireType = hostui::WireType;
  using CharData = hostui::CharData;
  using WireData = hostui::WireData;
  using LinkData = hostui::LinkData;
  using LineData = hostui::LineData;
  using AssetData = hostui::AssetData;

  // The layout cursor.
  struct CalcCharData {
    int i = 0;
    int blockType = 0, blockLen = 0;
    float charX = 0, charW = 0;
    engine::Color sclr, eclr;
    float advanceX = 0, offcharX = 0;
    engine::FontStyle fontStyle = engine::FontStyle::Normal;
    int fontSize = 0;
    bool isSpaceOrTabChar = false;
    std::optional<WireData> underWireData, deleteWireData;
    std::optional<AssetData> assetData;
    std::optional<LinkData> linkData;
    LineData* linedata = nullptr;
  };

  static constexpr const char* kRefHeightGoName = "OrvRichTextRefHeightGo";
  static constexpr const char* kUiCameraTag = "UICamera";
  static constexpr const char* kLoadErrorPrefix = "===============RichText.LoadAsset asset not exit!!! 资源不存在！！！：";

  RichText();
  ~RichText() override;

  // ---- settings ----
  const std::string& text() const { return m_Text; }
  void SetText(std::string value);
  engine::Font* font() const { return m_Font.get(); }
  const std::shared_ptr<engine::Font>& sharedFont() const { return m_Font; }
  void SetFont(std::shared_ptr<engine::Font> value);
  int fontSize() const { return m_FontSize; }
  void SetFontSize(int value);
  float lineHeght() const { return m_LineHeght; }
  void SetLineHeght(float value);
  float lineSpacing() const { return m_LineSpacing; }
  void SetLineSpacing(float value);
  float offCharX() const { return m_OffCharX; }
  void SetOffCharX(float value);
  int maxChars() const { return m_MaxChars; }
  void SetMaxChars(int value);
  bool isCustomWidthToNewLine() const { return m_IsCustomWidthToNewLine; }
  void SetIsCustomWidthToNewLine(bool value);
  float customWidthToNewLine() const { return m_CustomWidthToNewLine; }
  void SetCustomWidthToNewLine(float value);
  bool isNeedOutLine() const { return m_IsNeedOutLine; }
  void SetIsNeedOutLine(bool value);
  engine::Color32 outLineColor() const { return m_OutLineColor; }
  void SetOutLineColor(engine::Color32 value);
  // The default run colour; it takes the place of the graphic's own colour in the vertices.
  engine::Color tColor() const { return engine::Color(m_TColor); }
  void SetTColor(engine::Color value);
  bool isAutoAdaptiveWidthHeight() const { return m_IsAutoAdaptiveWidthHeight; }
  void SetIsAutoAdaptiveWidthHeight(bool value);
  engine::HorizontalWrapMode horizontalOverflow() const { return m_HorizontalOverflow; }
  void SetHorizontalOverflow(engine::HorizontalWrapMode value);
  engine::VerticalWrapMode verticalOverflow() const { return m_VerticalOverflow; }
  void SetVerticalOverflow(engine::VerticalWrapMode value);
  bool enableRichText() const { return m_EnableRichText; }
  void SetEnableRichText(bool value);
  engine::TextAnchor alignment() const { return m_Alignment; }
  void SetAlignment(engine::TextAnchor value);

  RichTextDelegateUtil::StringDelegate onLinkClick;

  // ---- layout input ----
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0; }
  float preferredWidth() const override { return m_PreferredWidth; }
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override { return m_PreferredHeight; }
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return 0; }

  // The font's atlas when there is one, else the white texture.
  engine::Texture* mainTexture() const override;

  // ---- what the layout left ----
  const std::vector<std::unique_ptr<LineData>>& lines() const { return m_Lines; }
  const std::u32string& parsedText() const { return m_ParsedText; }
  const RichTextMask& strMask() const { return m_StrMask; }
  const RichTextParams& paramDict() const { return m_ParamDict; }
  const PreloadMap& preLoadAssetDic() const { return m_PreLoadAssetDic; }
  const std::map<std::string, AssetData>& assetDataDict() const { return m_AssetDataDict; }
  bool isDrag() const { return m_IsDrag; }
  // The image nodes made by the last UpdateAssetGo that still exist.
  std::vector<engine::Node*> assetNodes() const;

  void ParseText();
  void UpdateLines();
  void PreLoadAsset();
  std::shared_ptr<engine::Sprite> LoadAsset(const std::string& assetPath, engine::AssetKind assetType,
                                            const std::string& bundleName);
  void UpdateAssetGo();
  void ClearAssetGo();

  // ---- pointer handlers (also reached by scripts) ----
  void OnPointerClick(engine::PointerData* eventData);
  void OnPointerDown(engine::PointerData* eventData);
  void OnPointerUp(engine::PointerData* eventData);
  void OnBeginDrag(engine::PointerData* eventData);
  void OnEndDrag(engine::PointerData* eventData);

  engine::EventMask HandledEvents() const override;
  void OnEvent(engine::EventKind kind, engine::EventData& data) override;

 protected:
  void PopulateMesh(engine::MeshBuilder& mb) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnRectTransformDimensionsChange() override;

 private:
  // Tag handlers: true when the tag is consumed, false when it shows as text.
  bool CalcColorBegin(CalcCharData& cd);
  bool CalcColorEnd(CalcCharData& cd);
  bool CalcUnderLineBegin(CalcCharData& cd);
  bool CalcUnderLineEnd(CalcCharData& cd);
  bool CalcDelLineBegin(CalcCharData& cd);
  bool CalcDelLineEnd(CalcCharData& cd);
  bool CalcLinkBegin(CalcCharData& cd);
  bool CalcLinkEnd(CalcCharData& cd);
  bool CalcBoldBegin(CalcCharData& cd);
  bool CalcBoldEnd(CalcCharData& cd);
  bool CalcItalicBegin(CalcCharData& cd);
  bool CalcItalicEnd(CalcCharData& cd);
  bool CalcFontSizeBegin(CalcCharData& cd);
  bool CalcFontSizeEnd(CalcCharData& cd);
  bool RunTagHandler(CalcCharData& cd);
  void SplitUnderLine(CalcCharData& cd);

  void CalcNormalChar(CalcCharData& cd, const engine::GlyphInfo& info, char32_t ch);
  void CalcPic(CalcCharData& cd, const engine::GlyphInfo& info);
  bool CalcNewLine(CalcCharData& cd, int strLen, float& totalWidth, float& totalHeight);
  void CalcAlign();
  const std::string* ParamAt(int i) const;

  void Layout();
  std::unique_ptr<LineData> NewLine();
  void Subscribe();
  void Unsubscribe();

  std::string m_Text;
  std::shared_ptr<engine::Font> m_Font;
  int m_FontSize = 28;
  float m_LineHeght = 40;
  float m_LineSpacing = 0;
  float m_OffCharX = 8;
  int m_MaxChars = 1000;
  bool m_IsCustomWidthToNewLine = false;
  float m_CustomWidthToNewLine = 100;
  bool m_IsNeedOutLine = false;
  engine::Color32 m_OutLineColor{0, 0, 0, 255};
  engine::Color32 m_TColor{0, 0, 0, 255};
  bool m_IsAutoAdaptiveWidthHeight = false;
  engine::HorizontalWrapMode m_HorizontalOverflow = engine::HorizontalWrapMode::Wrap;
  engine::VerticalWrapMode m_VerticalOverflow = engine::VerticalWrapMode::Truncate;
  bool m_EnableRichText = true;
  engine::TextAnchor m_Alignment = engine::TextAnchor::UpperLeft;

  float m_PreferredWidth = 0, m_PreferredHeight = 0;
  std::vector<std::unique_ptr<LineData>> m_Lines;
  RichTextMask m_StrMask;
  RichTextParams m_ParamDict;
  PreloadMap m_PreLoadAssetDic;
  std::u32string m_ParsedText;
  bool m_IsFontTextureDirty = false;
  bool m_IsPopulateMeshDone = false;
  std::map<std::string, AssetData> m_AssetDataDict;
  std::string m_RefHeightGoName = kRefHeightGoName;
  bool m_IsDrag = false;

  // The image nodes this component made, so clearing never touches anyone else's.
  std::vector<engine::Handle<engine::Node>> assetNodes_;
  // One sprite per texture, shared by every parse while anything still shows it.
  std::unordered_map<std::int64_t, std::weak_ptr<engine::Sprite>> sprites_;
  // The current line of a running layout until CalcNewLine keeps it.
  std::unique_ptr<LineData> pendingLine_;
  std::vector<std::unique_ptr<LineData>> spareLines_;
  int rebuiltListener_ = 0;
  bool layingOut_ = false;
};

}  // namespace hostui
