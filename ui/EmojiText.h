#pragma once
// EmojiText: a UI text that draws emoji pictures and clickable links. A placeholder such as
// "[smile]" that the emoji table knows becomes one square quad (its picture's atlas cell in the
// second UV channel, inset by size/64) in place of its character quads; a link
// "<a href=name>text</a>" shows its text in blue and keeps one hit box per line it covers, and
// a click inside one reports the name. Counting rule, shared by the link ranges and the mesh: a
// visible character is a quad (four vertices), and with rich text on each table placeholder
// takes out 4 × (length − 1) vertices. Positions count code points, as the generator's quads do;
// every vertex read is bounded. The emoji table is one for the process, loaded from the first
// emoji text that has a table asset. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/TextAsset.h"
#include "engine/ui/EventHandler.h"
#include "engine/ui/Text.h"

namespace hostui {

struct EmojiInfo {
  float x = 0, y = 0, size = 0;
  int len = 0;
};

struct HrefInfo {
  int newStartIndex = 0;
  int newEndIndex = 0;
  std::string name;
  std::vector<engine::Rect> boxes;
};

// Set-if-changed helpers: assign and answer true only when the value differs.
struct PropertyUtility {
  template <class T>
  static bool SetClass(T& current, const T& value) {
    if (current == value) return false;
    current = value;
    return true;
  }
  static bool SetColor(engine::Color& current, engine::Color value);
};

class EmojiText : public engine::Text, public engine::EventHandler {
 public:
  using VoidOnHrefClick = std::function<void(const std::string& hrefName)>;
  using Table = std::unordered_map<std::string, EmojiInfo>;

  VoidOnHrefClick onHrefClick;
  float m_EmojiOffsetY = 0;
  float m_EmojiOffsetX = 0;

  engine::TextAsset* Emoji() const { return m_Emoji.get(); }
  void SetEmoji(std::shared_ptr<engine::TextAsset> asset);

  void SetVerticesDirty() override;
  virtual std::string GetOutputText(const std::string& text);
  // The visible characters of a text: the colour, size, link, bold and italic tags and every
  // space, tab and line break removed.
  static std::string ReplaceRichText(std::string_view text);

  const std::string& outputText() const { return m_OutputText; }
  const std::vector<HrefInfo>& hrefInfos() const { return m_HrefInfos; }

  // The process's table: null until loaded.
  static const Table* emojiIndex() { return EmojiIndex.get(); }
  // Parses a table text into `table` (line 0 a header, empty lines skipped, fields cut at tabs:
  // 1 the key, 3..5 x, y, size); false at the first bad line, what came before kept.
  static bool LoadTable(std::string_view text, Table& table, std::string& error);
  // Forgets the table (tests and the fuzz target start fresh).
  static void ResetEmojiIndex() { EmojiIndex.reset(); }

  engine::EventMask HandledEvents() const override;
  void OnEvent(engine::EventKind kind, engine::EventData& data) override;
  // The link hit test in the text's local coordinates: the name of the first box holding it.
  const HrefInfo* HrefAt(engine::Vector2 local) const;

 protected:
  void PopulateMesh(engine::MeshBuilder& mb) override;

 private:
  void EnsureTable();
  // ReplaceRichText of text that is valid UTF-8 already.
  static std::string Visible(std::string text);
  // Vertices the visible characters of `text` take: 4 each, less 4 × (len − 1) per table
  // placeholder when rich text is on.
  int VertexSpan(std::string_view text) const;
  std::map<int, EmojiInfo> EmojiQuads() const;
  void BuildBoxes(const engine::MeshBuilder& mb);

  std::shared_ptr<engine::TextAsset> m_Emoji;
  std::string m_OutputText;
  engine::UiVertex m_TempVerts[4];
  std::vector<HrefInfo> m_HrefInfos;

  static std::unique_ptr<Table> EmojiIndex;
};

}  // namespace hostui
