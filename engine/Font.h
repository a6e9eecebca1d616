#pragma once
// Font: a TrueType font from a ".ttf"/".otf" entry (or the built-in "Arial.ttf"), with a
// dynamic glyph atlas. Glyphs are rasterised on request, per size and style, into one
// shelf-packed RGBA32 texture (white, coverage in alpha) that starts at 256 px a side and
// doubles up to 4096. When a request does not fit even then, the atlas is cleared and packed
// with that request alone; whenever glyphs already handed out move (growth or repack), the
// process-wide "texture rebuilt" notice fires once, so texts lay themselves out again.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Asset.h"
#include "engine/FontFace.h"
#include "engine/GlyphSource.h"
#include "engine/Math.h"

namespace engine {

class Texture2D;

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

inline bool IsBold(FontStyle s) { return (int(s) & 1) != 0; }
inline bool IsItalic(FontStyle s) { return (int(s) & 2) != 0; }

// One character at a size and style: its box relative to the pen position and the baseline
// (y up, whole pixels), its advance, and the corners of its picture in the atlas.
struct GlyphInfo {
  char32_t index = 0;
  int size = 0;
  FontStyle style = FontStyle::Normal;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  int advance = 0;
  Vector2 uvTopLeft, uvTopRight, uvBottomRight, uvBottomLeft;
  int glyphWidth() const { return maxX - minX; }
  int glyphHeight() const { return maxY - minY; }
};

struct GlyphRequest {
  char32_t ch = 0;
  int size = 0;
  FontStyle style = FontStyle::Normal;
};

class Font final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Font;
  // Pixel sizes outside this range are clamped, so markup cannot ask for huge glyphs.
  static constexpr int kMinSize = 1;
  static constexpr int kMaxSize = 512;
  static constexpr int kFirstAtlasSide = 256;
  static constexpr int kMaxAtlasSide = 4096;
  static constexpr const char* kBuiltinName = "Arial.ttf";

  AssetKind kind() const override { return kKind; }
  ~Font() override;

  // Null with `error` set when the bytes hold no usable font.
  static std::shared_ptr<Font> Decode(std::string name, std::string path, std::vector<uint8_t> bytes,
                                      std::string& error);
  // A font over any glyph source (tests use a table-driven face).
  static std::shared_ptr<Font> FromSource(std::string name, std::unique_ptr<GlyphSource> source);
  // The engine's built-in font by file name ("Arial.ttf"), one instance per process; null for
  // any other name.
  static std::shared_ptr<Font> GetBuiltin(std::string_view name);
  // The built-in face's file bytes.
  static std::span<const std::uint8_t> BuiltinData();

  static int ClampSize(int size);

  // The TrueType face; unloaded for a font over another source.
  const FontFace& face() const { return face_; }
  const GlyphSource& source() const { return *source_; }

  // Puts every requested glyph that is not there yet into the atlas. Sizes are clamped.
  void RequestCharacters(std::string_view utf8, int size, FontStyle style = FontStyle::Normal);
  void RequestCharacters(std::span<const GlyphRequest> glyphs);
  // False when the glyph was never requested (line breaks, spaces and tabs always answer).
  bool GetCharacterInfo(char32_t ch, GlyphInfo& info, int size, FontStyle style = FontStyle::Normal) const;
  bool HasCharacter(char32_t ch) const;

  FaceMetrics Metrics(int size) const;
  // Baseline to baseline: ascent − descent + line gap, rounded.
  int LineHeight(int size) const;
  float Kerning(char32_t left, char32_t right, int size) const;

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  // How often glyphs handed out have moved (growth or repack) since the font was made.
  int rebuildCount() const { return rebuilds_; }

  // The process-wide notice that some font's atlas was rebuilt. A callback added during a
  // notice is first called at the next one; one removed during it is not called again.
  using RebuiltCallback = std::function<void(Font*)>;
  static int AddTextureRebuilt(RebuiltCallback callback);
  static void RemoveTextureRebuilt(int id);
  // The one slot scripts fill (Engine.Font.textureRebuilt), called before the listeners.
  static const RebuiltCallback& textureRebuilt();
  static void SetTextureRebuilt(RebuiltCallback callback);

 private:
  struct Slot {
    int x = 0, y = 0;  // bottom-left pixel in the atlas
    GlyphBox box;
    bool placed = false;  // false: no room even in a fresh atlas; the glyph draws nothing
  };
  struct Shelf {
    int y = 0, height = 0, used = 0;
  };

  Font(std::string name, std::string path);
  void InitAtlas();
  int GlyphOf(char32_t ch) const;
  GlyphBox StyledBox(int glyph, int size, FontStyle style) const;
  // False when the atlas is at its largest and the glyph does not fit; `grew` is set when the
  // atlas had to double first.
  bool Ensure(const GlyphRequest& r, bool mayFail, bool& grew);
  bool Pack(int w, int h, int& x, int& y);
  void Grow();
  void Rasterize(int glyph, int size, FontStyle style, const GlyphBox& box, int x, int y);
  void ClearAtlas();
  static bool Special(char32_t ch);
  static void NotifyRebuilt(Font* font);

  FontFace face_;
  std::unique_ptr<GlyphSource> owned_;
  GlyphSource* source_ = &face_;
  std::shared_ptr<Texture2D> texture_;
  int side_ = 0;
  std::vector<Shelf> shelves_;
  std::unordered_map<std::uint64_t, Slot> slots_;
  mutable std::unordered_map<char32_t, int> glyphOf_;
  mutable std::unordered_map<std::uint64_t, float> kerning_;
  mutable std::unordered_map<int, FaceMetrics> metrics_;
  std::vector<std::uint8_t> scratch_, styled_;
  int rebuilds_ = 0;
};

}  // namespace engine
