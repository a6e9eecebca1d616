/*
 * Draws glyphs on demand into one square RGBA atlas and answers metrics, kerning and texture
 * coordinates from caches. Callers request characters first and then read them with
 * GetCharacterInfo, which never draws. Missing glyphs are packed onto shelves; when nothing fits,
 * the atlas doubles, and at its largest side it is wiped and refilled from the current request.
 * Either event makes earlier texture coordinates stale, so the rebuilt listeners are told
 * afterwards.
 */
#include "engine/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/Utf8.h"

// The built-in face, embedded at build time (engine/BuiltinFont.cpp.in).
extern "C" const unsigned char hall_builtin_font[];
extern "C" const unsigned char hall_builtin_font_end[];

namespace engine {

namespace {

// Synthesised italic leans one pixel right per kSlantRise pixels of height.
constexpr int kSlantRise = 5;
constexpr float kSlant = 1.f / float(kSlantRise);

// Rounds down where `/` rounds towards zero: FloorDiv(-3, 5) is -1. CeilDiv rounds up: CeilDiv(7,
// 5) is 2.
int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int CeilDiv(int a, int b) { return -FloorDiv(-a, b); }

std::uint64_t SlotKey(int glyph, int size, FontStyle style) {
  // Style takes the low 2 bits, size the next 10 and the glyph the rest. Keys stay distinct only
  // for sizes below 1024, so callers clamp the size first.
  return (std::uint64_t(std::uint32_t(glyph)) << 12) | (std::uint64_t(size) << 2) | std::uint64_t(style);
}

// Extra columns for synthesised bold, at least one: size 10 gives 1, size 30 gives 2.
int BoldExtra(int size) { return std::max(1, (size + 10) / 20); }

bool IsBreak(char32_t ch) { return ch == '\n' || ch == '\r'; }

struct Listeners {
  Font::RebuiltCallback slot;
  int next = 1;
  std::vector<std::pair<int, Font::RebuiltCallback>> list;
};
Listeners& RebuiltListeners() {
  // Built on first use and shared by all fonts.
  static Listeners listeners;
  return listeners;
}

}  // namespace

Font::Font(std::string name, std::string path) : Asset(std::move(name), std::move(path)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Decode(std::string name, std::string path, std::vector<uint8_t> bytes,
                                   std::string& error) {
  std::shared_ptr<Font> font(new Font(std::move(name), std::move(path)));
  if (!font->face_.Load(std::move(bytes), error)) return nullptr;
  font->InitAtlas();
  return font;
}

std::shared_ptr<Font> Font::FromSource(std::string name, std::unique_ptr<GlyphSource> source) {
  std::shared_ptr<Font> font(new Font(std::move(name), {}));
  font->owned_ = std::move(source);
  font->source_ = font->owned_.get();
  font->InitAtlas();
  return font;
}

std::shared_ptr<Font> Font::GetBuiltin(std::string_view name) {
  if (name != kBuiltinName) return nullptr;
  // Decoded once; a failure is kept as well, so later calls return null without another attempt or
  // log line.
  static const std::shared_ptr<Font> builtin = [] {
    std::string error;
    const auto data = BuiltinData();
    std::vector<uint8_t> bytes(data.begin(), data.end());
    auto font = Decode("Arial", {}, std::move(bytes), error);
    if (!font) Log::Error("the built-in font does not load: " + error);
    return font;
  }();
  return builtin;
}

std::span<const std::uint8_t> Font::BuiltinData() {
  return {hall_builtin_font, std::size_t(hall_builtin_font_end - hall_builtin_font)};
}

int Font::ClampSize(int size) { return std::clamp(size, kMinSize, kMaxSize); }

void Font::InitAtlas() {
  side_ = kFirstAtlasSide;
  texture_ = std::make_shared<Texture2D>(side_, side_, TextureFormat::RGBA32, "Font Texture");
}

bool Font::Special(char32_t ch) { return IsBreak(ch) || ch == ' ' || ch == '\t'; }

int Font::GlyphOf(char32_t ch) const {
  auto it = glyphOf_.find(ch);
  if (it != glyphOf_.end()) return it->second;
  const int glyph = source_->GlyphIndex(ch);
  // Index 0, which HasCharacter reads as "not in the face", is cached too.
  glyphOf_.emplace(ch, glyph);
  return glyph;
}

bool Font::HasCharacter(char32_t ch) const { return Special(ch) || GlyphOf(ch) != 0; }

FaceMetrics Font::Metrics(int size) const {
  size = ClampSize(size);
  auto it = metrics_.find(size);
  if (it != metrics_.end()) return it->second;
  return metrics_.emplace(size, source_->Metrics(size)).first->second;
}

int Font::LineHeight(int size) const {
  const FaceMetrics m = Metrics(size);
  return int(std::lround(m.ascent - m.descent + m.lineGap));
}

float Font::Kerning(char32_t left, char32_t right, int size) const {
  size = ClampSize(size);
  const int a = GlyphOf(left), b = GlyphOf(right);
  if (a == 0 || b == 0) return 0.f;
  // Right glyph and size share the low 42 bits, the left glyph sits above them. The order matters,
  // since a pair may kern differently when swapped.
  const std::uint64_t key = (std::uint64_t(std::uint32_t(a)) << 42) | (std::uint64_t(std::uint32_t(b)) << 10) |
                            std::uint64_t(size);
  auto it = kerning_.find(key);
  if (it != kerning_.end()) return it->second;
  return kerning_.emplace(key, source_->Kerning(a, b, size)).first->second;
}

GlyphBox Font::StyledBox(int glyph, int size, FontStyle style) const {
  GlyphBox b = source_->Box(glyph, size);
  const bool empty = b.width() <= 0 || b.height() <= 0;
  if (IsBold(style)) {
    const int d = BoldExtra(size);
    if (!empty) b.maxX += d;
    b.advance += d;
  }
  if (IsItalic(style) && !empty) {
    // Shifts both edges by the lean at the box's bottom and top, rounded outwards so that sheared
    // pixels still fit. A box from -3 to 12 in height gets minX - 1 and maxX + 3. The advance
    // stays unslanted.
    b.minX += FloorDiv(b.minY, kSlantRise);
    b.maxX += CeilDiv(b.maxY, kSlantRise);
  }
  return b;
}

bool Font::GetCharacterInfo(char32_t ch, GlyphInfo& info, int size, FontStyle style) const {
  size = ClampSize(size);
  info = GlyphInfo{};
  info.index = ch;
  info.size = size;
  info.style = style;
  if (IsBreak(ch)) return true;
  // Blanks are answered without a prior request. A no-break space is treated as a space only when
  // the face lacks its glyph; Ensure makes the same choice.
  if (ch == ' ' || ch == '\t' || (ch == 0xA0 && GlyphOf(ch) == 0)) {
    const int space = GlyphOf(' ');
    int advance = 0;
    if (space == 0) {
      // Without a space glyph a quarter of the size stands in: 4 at size 16.
      advance = int(std::lround(float(size) * 0.25f));
    } else {
      auto it = slots_.find(SlotKey(space, size, style));
      advance = it != slots_.end() ? it->second.box.advance : StyledBox(space, size, style).advance;
    }
    info.advance = ch == '\t' ? 4 * advance : advance;
    return true;
  }
  auto it = slots_.find(SlotKey(GlyphOf(ch), size, style));
  // False means the glyph has not been requested at this size and style, or was dropped when the
  // atlas was wiped.
  if (it == slots_.end()) return false;
  const Slot& s = it->second;
  info.minX = s.box.minX;
  info.maxX = s.box.maxX;
  info.minY = s.box.minY;
  info.maxY = s.box.maxY;
  info.advance = s.box.advance;
  if (s.placed) {
    // Derived from the current side on each call. Pixel 64 is at 0.25 in an atlas of 256 and at
    // 0.125 once it has grown to 512, though the glyph has not moved.
    const float inv = 1.f / float(side_);
    const float l = float(s.x) * inv, r = float(s.x + s.box.width()) * inv;
    const float b = float(s.y) * inv, t = float(s.y + s.box.height()) * inv;
    info.uvTopLeft = {l, t};
    info.uvTopRight = {r, t};
    info.uvBottomRight = {r, b};
    info.uvBottomLeft = {l, b};
  }
  return true;
}

void Font::RequestCharacters(std::string_view utf8, int size, FontStyle style) {
  std::vector<GlyphRequest> batch;
  batch.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) batch.push_back({NextUtf8(utf8, pos), size, style});
  RequestCharacters(batch);
}

void Font::RequestCharacters(std::span<const GlyphRequest> glyphs) {
  bool grew = false, repacked = false;
  for (const GlyphRequest& r : glyphs) {
    if (Ensure(r, true, grew)) continue;
    // Full at the largest side: start afresh with this request alone.
    ClearAtlas();
    repacked = true;
    // Runs over the whole batch, because the wipe also dropped glyphs this request had already
    // found or placed. With mayFail off, Ensure cannot ask for another wipe.
    for (const GlyphRequest& again : glyphs) Ensure(again, false, grew);
    break;
  }
  // Glyphs added to free space leave existing coordinates alone, so no notice is due.
  if (!grew && !repacked) return;
  ++rebuilds_;
  NotifyRebuilt(this);
}

// Makes sure a slot exists for the request. False is returned only with mayFail set, when the
// atlas is full at its largest side; `grew` is set on growth and never cleared here.
bool Font::Ensure(const GlyphRequest& r, bool mayFail, bool& grew) {
  const int size = ClampSize(r.size);
  if (IsBreak(r.ch)) return true;
  char32_t ch = r.ch;
  if (ch == '\t' || (ch == 0xA0 && GlyphOf(ch) == 0)) ch = ' ';
  const int glyph = GlyphOf(ch);
  if (ch == ' ' && glyph == 0) return true;
  const std::uint64_t key = SlotKey(glyph, size, r.style);
  if (slots_.count(key)) return true;
  Slot slot;
  slot.box = StyledBox(glyph, size, r.style);
  // Keeps only the advance, which sends a space into the branch for empty boxes below.
  if (ch == ' ') slot.box = GlyphBox{0, 0, 0, 0, slot.box.advance};
  const int w = slot.box.width(), h = slot.box.height();
  if (w <= 0 || h <= 0) {
    slot.placed = true;  // nothing to draw: every corner at the atlas origin
    slots_.emplace(key, slot);
    return true;
  }
  // A loop, since one doubling may still be too small for a large glyph.
  while (!Pack(w, h, slot.x, slot.y)) {
    if (side_ < kMaxAtlasSide) {
      Grow();
      grew = true;
    } else if (mayFail) {
      return false;
    } else {
      slots_.emplace(key, slot);  // no room even in a fresh atlas: measured, not drawn
      return true;
    }
  }
  Rasterize(glyph, size, r.style, slot.box, slot.x, slot.y);
  slot.placed = true;
  slots_.emplace(key, slot);
  return true;
}

bool Font::Pack(int w, int h, int& x, int& y) {
  const int pw = w + 1, ph = h + 1;  // one transparent pixel between glyphs
  // Such a glyph would not fit even an empty atlas of this side.
  if (pw > side_ || ph > side_) return false;
  // The lowest shelf that holds the glyph without wasting more than its own height.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_) {
    // A glyph 9 high needs 10 rows, so shelves of 10 to 20 qualify; among them the lowest wins.
    if (s.height < ph || s.height > 2 * ph || s.used + pw > side_) continue;
    if (!best || s.height < best->height) best = &s;
  }
  if (!best) {
    // Shelves are stacked without gaps, so the end of the last one is where free space begins.
    const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (top + ph <= side_) {
      shelves_.push_back({top, ph, 0});
      best = &shelves_.back();
    } else {
      for (Shelf& s : shelves_)  // any shelf with room, however tall
        if (s.height >= ph && s.used + pw <= side_ && (!best || s.height < best->height)) best = &s;
      if (!best) return false;
    }
  }
  x = best->used;
  y = best->y;
  // Room on a shelf is handed out left to right and is returned only by ClearAtlas.
  best->used += pw;
  return true;
}

void Font::Grow() {
  const int old = side_;
  std::vector<uint8_t> pixels = std::move(texture_->rawData());
  side_ = std::min(old * 2, kMaxAtlasSide);
  texture_->Reinitialize(side_, side_);
  uint8_t* dst = texture_->rawData().data();
  // Copied row by row because rows are now longer. Each glyph keeps its pixel position, so the
  // slots need no update.
  for (int row = 0; row < old; ++row)
    std::memcpy(dst + std::size_t(row) * std::size_t(side_) * 4, pixels.data() + std::size_t(row) * std::size_t(old) * 4,
                std::size_t(old) * 4);
}

void Font::ClearAtlas() {
  slots_.clear();
  shelves_.clear();
  // Shelves restart at the origin, and the gaps between glyphs rely on untouched pixels being
  // transparent.
  std::fill(texture_->rawData().begin(), texture_->rawData().end(), uint8_t(0));
}

void Font::Rasterize(int glyph, int size, FontStyle style, const GlyphBox& box, int x, int y) {
  // The unstyled box gives the size of the source bitmap; `box` is the styled one that was packed.
  const GlyphBox base = source_->Box(glyph, size);
  int w = base.width();
  const int h = base.height();
  scratch_.assign(std::size_t(w) * std::size_t(h), 0);
  source_->Rasterize(glyph, size, scratch_.data(), w);
  if (IsBold(style)) {  // smear each row rightwards by the extra width
    const int d = BoldExtra(size);
    styled_.assign(std::size_t(w + d) * std::size_t(h), 0);
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w + d; ++c) {
        uint8_t v = 0;
        // Takes the strongest of the d + 1 pixels ending at this column. With d = 1, a row of 0
        // 200 0 becomes 0 200 200 0.
        for (int k = 0; k <= d; ++k)
          if (c - k >= 0 && c - k < w) v = std::max(v, scratch_[std::size_t(r) * std::size_t(w) + std::size_t(c - k)]);
        styled_[std::size_t(r) * std::size_t(w + d) + std::size_t(c)] = v;
      }
    scratch_.swap(styled_);
    w += d;
  }
  const int outW = box.width();
  if (IsItalic(style)) {  // shear: each row moves right by its height above the baseline
    styled_.assign(std::size_t(outW) * std::size_t(h), 0);
    for (int r = 0; r < h; ++r) {
      // Height of the row's centre above the baseline: the top row of a box with maxY 12 is at
      // 11.5 and leans 2.3 pixels.
      const float yc = float(box.maxY - r) - 0.5f;
      for (int c = 0; c < outW; ++c) {
        // Works backwards from output column to source position and blends the two nearest
        // columns. With both minX at 0, column 5 of that row reads position 2.7: 0.3 of column 2
        // plus 0.7 of column 3.
        const float sx = float(box.minX + c) - yc * kSlant - float(base.minX);
        const int i0 = int(std::floor(sx));
        const float f = sx - float(i0);
        auto at = [&](int i) -> float {
          return i >= 0 && i < w ? float(scratch_[std::size_t(r) * std::size_t(w) + std::size_t(i)]) : 0.f;
        };
        const float v = at(i0) * (1.f - f) + at(i0 + 1) * f;
        styled_[std::size_t(r) * std::size_t(outW) + std::size_t(c)] = uint8_t(std::clamp(std::lround(v), 0L, 255L));
      }
    }
    scratch_.swap(styled_);
    w = outW;
  }
  // Texture rows run from the bottom; the bitmap's from the top.
  uint8_t* px = texture_->rawData().data();
  for (int r = 0; r < h; ++r) {
    // Flips the rows: bitmap row 0 lands on the glyph's highest texture row, y + h - 1.
    uint8_t* row = px + (std::size_t(y + h - 1 - r) * std::size_t(side_) + std::size_t(x)) * 4;
    for (int c = 0; c < w && c < outW; ++c) {
      row[c * 4 + 0] = 255;
      row[c * 4 + 1] = 255;
      row[c * 4 + 2] = 255;
      // Coverage goes into alpha alone; the colour is constant white.
      row[c * 4 + 3] = scratch_[std::size_t(r) * std::size_t(w) + std::size_t(c)];
    }
  }
}

int Font::AddTextureRebuilt(RebuiltCallback callback) {
  Listeners& l = RebuiltListeners();
  // Numbers count up from 1 and are not reused after a removal.
  const int id = l.next++;
  l.list.emplace_back(id, std::move(callback));
  return id;
}

void Font::RemoveTextureRebuilt(int id) {
  auto& list = RebuiltListeners().list;
  list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& e) { return e.first == id; }), list.end());
}

const Font::RebuiltCallback& Font::textureRebuilt() { return RebuiltListeners().slot; }
void Font::SetTextureRebuilt(RebuiltCallback callback) { RebuiltListeners().slot = std::move(callback); }

void Font::NotifyRebuilt(Font* font) {
  auto call = [font](const RebuiltCallback& callback) {
    // A callback that throws a standard exception is logged, and the remaining listeners still
    // run.
    try {
      if (callback) callback(font);
    } catch (const std::exception& e) {
      Log::Error(std::string("font texture rebuilt callback failed: ") + e.what());
    }
  };
  const RebuiltCallback slot = RebuiltListeners().slot;  // a copy: the callback may replace it
  call(slot);
  // Iterating a copy lets callbacks add or remove listeners; one added during this notice is first
  // called at the next.
  const auto snapshot = RebuiltListeners().list;
  for (const auto& [id, callback] : snapshot) {
    const auto& live = RebuiltListeners().list;
    // A listener removed by an earlier one in this notice is not called.
    if (std::any_of(live.begin(), live.end(), [id = id](const auto& e) { return e.first == id; })) call(callback);
  }
}

}  // namespace engine
