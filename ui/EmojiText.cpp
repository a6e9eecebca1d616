/*
 * Turns marked-up text into a mesh with emoji quads and into link ranges with hit boxes. Marking
 * the vertices dirty rebuilds m_OutputText and the link ranges; PopulateMesh later generates quads
 * from that output, swaps placeholders for emoji and measures the link boxes on the finished mesh;
 * a click is then tested against those boxes. Link ranges are counted before the mesh exists, so
 * VertexSpan, EmojiQuads and PopulateMesh must agree on what counts as a quad, or clicks land on
 * the wrong words. The emoji table is shared state that both counting and drawing read.
 */
#include "ui/EmojiText.h"

#include <charconv>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Utf8.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "ui/TextPattern.h"

namespace hostui {

std::unique_ptr<EmojiText::Table> EmojiText::EmojiIndex;

namespace {

// Group 1 is the link's name, which ends at white space or ">"; group 2 is the shortest text up to
// the closing tag.
const TextPattern& HrefRegex() {
  static const TextPattern p("<a href=([^>\\n\\s]+)>(.*?)(</a>)", true);
  return p;
}
const TextPattern& EmojiRegex() {
  static const TextPattern p("\\[[a-z0-9A-Z]+\\]", true);
  return p;
}
const std::vector<const TextPattern*>& RichTagPatterns() {
  static const TextPattern color("<color=(.+?)>", false), size("<size=(.+?)>", false), href("<a href=(.+?)>", false);
  static const std::vector<const TextPattern*> list = {&color, &size, &href};
  return list;
}

// The display text is built in one builder shared by every emoji text.
std::string& TextBuilder() {
  static std::string s;
  return s;
}

int CodePoints(std::string_view s) { return static_cast<int>(engine::CountUtf8(s)); }

bool ParseFloat(std::string_view s, float& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole field has to be a finite number: "0.25" passes, while "0.25x" and "inf" do not.
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

bool PropertyUtility::SetColor(engine::Color& current, engine::Color value) {
  if (current.r == value.r && current.g == value.g && current.b == value.b && current.a == value.a) return false;
  current = value;
  return true;
}

// The same asset again changes nothing; a new one marks the vertices dirty, which also rebuilds
// the output text.
void EmojiText::SetEmoji(std::shared_ptr<engine::TextAsset> asset) {
  if (!PropertyUtility::SetClass(m_Emoji, asset)) return;
  SetLayoutDirty();
  SetVerticesDirty();
  SetMaterialDirty();
}

bool EmojiText::LoadTable(std::string_view text, Table& table, std::string& error) {
  std::size_t from = 0;
  // Running while from equals the size lets a last row without a line break be read; after a final
  // break that row is empty and skipped. Empty rows still advance the line number used in errors.
  for (int line = 0; from <= text.size(); ++line) {
    std::size_t cut = text.find('\n', from);
    if (cut == std::string_view::npos) cut = text.size();
    const std::string_view row = text.substr(from, cut - from);
    from = cut + 1;
    if (line == 0 || row.empty()) continue;
    std::vector<std::string_view> fields;
    for (std::size_t f = 0;;) {
      const std::size_t tab = row.find('\t', f);
      fields.push_back(row.substr(f, tab == std::string_view::npos ? std::string_view::npos : tab - f));
      if (tab == std::string_view::npos) break;
      f = tab + 1;
    }
    EmojiInfo info;
    if (fields.size() < 6) {
      error = "emoji table line " + std::to_string(line) + ": fewer than six fields";
      return false;
    }
    if (!ParseFloat(fields[3], info.x) || !ParseFloat(fields[4], info.y) || !ParseFloat(fields[5], info.size)) {
      error = "emoji table line " + std::to_string(line) + ": not a number";
      return false;
    }
    // Keys are looked up with the whole placeholder, so they must include the brackets, as in
    // "[smile]".
    if (!table.emplace(std::string(fields[1]), info).second) {
      error = "emoji table line " + std::to_string(line) + ": key " + std::string(fields[1]) + " twice";
      return false;
    }
  }
  return true;
}

void EmojiText::EnsureTable() {
  // Only a text with a table asset latches the table: one without leaves it for a later one.
  if (EmojiIndex || !m_Emoji) return;
  // The table is installed before parsing, so a bad line leaves the earlier rows in use and later
  // calls do not parse again.
  EmojiIndex = std::make_unique<Table>();
  std::string error;
  if (!LoadTable(m_Emoji->text(), *EmojiIndex, error)) engine::Log::Error("EmojiText: " + error);
}

namespace {

// Removes every occurrence of `what` in one pass, as a plain replace does (what the removal
// joins up is kept).
void Drop(std::string& s, std::string_view what) {
  if (s.find(what) == std::string::npos) return;
  std::size_t out = 0;
  // The write position never passes the read position, so the string can be compacted in place.
  // Dropping "<b>" from "<<b>b>" leaves "<b>".
  for (std::size_t i = 0; i < s.size();) {
    if (s.compare(i, what.size(), what) == 0) {
      i += what.size();
      continue;
    }
    s[out++] = s[i++];
  }
  s.resize(out);
}

}  // namespace

std::string EmojiText::ReplaceRichText(std::string_view text) { return Visible(TextPattern::Sanitized(text)); }

std::string EmojiText::Visible(std::string s) {
  if (s.find('<') != std::string::npos) {  // most segments hold no tag at all
    const auto& tags = RichTagPatterns();
    s = tags[0]->RemoveAll(s);
    Drop(s, "</color>");
    s = tags[1]->RemoveAll(s);
    Drop(s, "</size>");
    s = tags[2]->RemoveAll(s);
    for (const char* t : {"</a>", "<b>", "</b>", "<i>", "</i>"}) Drop(s, t);
  }
  // These are single bytes that never occur inside a multi-byte UTF-8 character, so erasing by
  // byte cannot split one.
  std::erase_if(s, [](char c) { return c == '\n' || c == '\t' || c == '\r' || c == ' '; });
  return s;
}

// For "hi [ok]" the visible text is "hi[ok]", six characters or 24 vertices; if the table knows
// "[ok]", 4 × (4 − 1) = 12 come off, leaving 12: two letters and one emoji.
int EmojiText::VertexSpan(std::string_view text) const {
  const std::string visible = Visible(std::string(text));
  int vertices = 4 * CodePoints(visible);
  if (supportRichText() && EmojiIndex) {
    EmojiRegex().ForEach(visible, [&](const TextPattern::Match& m) {
      if (EmojiIndex->count(std::string(m.groups[0]))) vertices -= 4 * (CodePoints(m.groups[0]) - 1);
      return true;
    });
  }
  return vertices;
}

std::string EmojiText::GetOutputText(const std::string& raw) {
  std::string& out = TextBuilder();
  out.clear();
  // The hit boxes go with the old links, so no link can be clicked until the next PopulateMesh
  // measures new ones.
  m_HrefInfos.clear();
  if (raw.empty()) return out;
  // The table must be there before the spans are counted, or placeholders would count as plain
  // characters.
  EnsureTable();
  const std::string text = TextPattern::Sanitized(raw);
  std::size_t start = 0;
  int run = 0;
  HrefRegex().ForEach(text, [&](const TextPattern::Match& m) {
    const std::string_view segment = std::string_view(text).substr(start, m.begin - start);
    const std::string_view linkText = m.groups[2];
    out.append(segment).append("<color=blue>").append(linkText).append("</color>");
    HrefInfo info;
    info.name = std::string(m.groups[1]);
    // run is the vertex count up to the end of the previous link. In "go <a href=x>up</a>" the
    // segment "go " takes 8 vertices, so the link covers 8 to 16, the end excluded. The added
    // colour tags are not visible and so are not counted.
    info.newStartIndex = run + VertexSpan(segment);
    info.newEndIndex = info.newStartIndex + VertexSpan(linkText);
    run = info.newEndIndex;
    m_HrefInfos.push_back(std::move(info));
    start = m.end;
    return true;
  });
  out.append(std::string_view(text).substr(start));
  return out;
}

void EmojiText::SetVerticesDirty() {
  engine::Text::SetVerticesDirty();
  m_OutputText = GetOutputText(text());
}

// Maps the quad index of each placeholder's first character to its emoji. Indices follow the
// generator's quads, in which every placeholder character still has its own: "a[ok]b[ok]" gives 1
// and 6.
std::map<int, EmojiInfo> EmojiText::EmojiQuads() const {
  std::map<int, EmojiInfo> quads;
  if (!supportRichText() || !EmojiIndex) return quads;
  const std::string visible = Visible(m_OutputText);  // built from sanitised text
  std::size_t counted = 0;  // bytes of `visible` counted into `quad`
  int quad = 0;
  EmojiRegex().ForEach(visible, [&](const TextPattern::Match& m) {
    auto it = EmojiIndex->find(std::string(m.groups[0]));
    if (it == EmojiIndex->end()) return true;
    quad += CodePoints(std::string_view(visible).substr(counted, m.begin - counted));
    // Counting resumes at the placeholder's start, not its end, so its own characters are included
    // in the next index. Each stretch is counted just once.
    counted = m.begin;
    EmojiInfo info = it->second;
    info.len = CodePoints(m.groups[0]);
    quads.emplace(quad, info);
    return true;
  });
  return quads;
}

void EmojiText::PopulateMesh(engine::MeshBuilder& mb) {
  mb.Clear();
  if (!font()) return;
  EnsureTable();
  const std::map<int, EmojiInfo> emoji = EmojiQuads();
  const engine::RectTransform* rt = rectTransform();
  SetPopulating(true);  // this text reads the atlas's new places anyway
  generator().Populate(m_OutputText, GetGenerationSettings(rt ? rt->rect().size() : engine::Vector2{}));
  SetPopulating(false);
  const float scale = 1.f / pixelsPerUnit();
  const std::vector<engine::UiVertex>& verts = generator().verts();
  // A trailing group of fewer than four vertices is ignored, which keeps the reads up to i + 3 in
  // range.
  const std::size_t whole = verts.size() - verts.size() % 4;
  auto e = emoji.begin();  // emoji in quad order
  // i walks the generator's vertices, while the mesh grows by one quad per step; after an emoji
  // the two differ, and the link ranges refer to the mesh.
  for (std::size_t i = 0; i < whole;) {
    while (e != emoji.end() && e->first < static_cast<int>(i / 4)) ++e;
    if (e != emoji.end() && e->first == static_cast<int>(i / 4)) {
      const EmojiInfo& info = e->second;
      // Bottom-left, bottom-right, top-right, top-left of the first character's quad.
      m_TempVerts[0] = verts[i + 3];
      m_TempVerts[1] = verts[i + 2];
      m_TempVerts[2] = verts[i + 1];
      m_TempVerts[3] = verts[i];
      // The height of the first character's quad becomes the width as well, which makes the emoji
      // square.
      const float side = m_TempVerts[2].position.y - m_TempVerts[1].position.y;
      m_TempVerts[1].position.x = m_TempVerts[0].position.x + side;
      m_TempVerts[2].position.x = m_TempVerts[3].position.x + side;
      // The inset keeps sampling off the neighbouring atlas cells: x 0.25 with size 0.5 gives an
      // inset of 0.0078125, so u runs from 0.2578125 to 0.7421875.
      const float inset = info.size / 64;
      const engine::Vector4 uv[4] = {{info.x + inset, info.y + inset, 0, 0},
                                     {info.x + info.size - inset, info.y + inset, 0, 0},
                                     {info.x + info.size - inset, info.y + info.size - inset, 0, 0},
                                     {info.x + inset, info.y + info.size - inset, 0, 0}};
      for (int k = 0; k < 4; ++k) {
        engine::UiVertex& v = m_TempVerts[k];
        // The offsets are added before scaling, so they are in the generator's units.
        v.position.x += m_EmojiOffsetX;
        v.position.y += m_EmojiOffsetY;
        v.position = v.position * scale;
        v.uv1 = uv[k];
      }
      mb.AddQuad(m_TempVerts);
      // Jumps over the quads of the whole placeholder: a length of 4 skips 16 vertices for the 4
      // written. The minimum of 1 keeps the loop moving.
      i += 4 * static_cast<std::size_t>(info.len > 0 ? info.len : 1);
      continue;
    }
    for (int k = 0; k < 4; ++k) {
      m_TempVerts[k] = verts[i + static_cast<std::size_t>(k)];
      m_TempVerts[k].position = m_TempVerts[k].position * scale;
    }
    mb.AddQuad(m_TempVerts);
    i += 4;
  }
  // Has to follow the last AddQuad, since it reads final positions from the mesh.
  BuildBoxes(mb);
}

// Glyphs advance to the right within a line, so a quad that starts at or left of the one before
// it starts a new line (lines that begin at the same x as the box included).
void EmojiText::BuildBoxes(const engine::MeshBuilder& mb) {
  const int count = mb.vertexCount();
  for (HrefInfo& h : m_HrefInfos) {
    h.boxes.clear();
    // A link that starts beyond the generated mesh gets no box and cannot be clicked.
    if (h.newStartIndex < 0 || h.newStartIndex >= count) continue;
    const engine::Vector3 first = mb.GetVertex(h.newStartIndex).position;
    float xMin = first.x, yMin = first.y, xMax = first.x, yMax = first.y;
    float quadLeft = first.x;
    const int end = std::min(h.newEndIndex, count);
    for (int i = h.newStartIndex + 1; i < end; ++i) {
      const engine::Vector3 p = mb.GetVertex(i).position;
      // Link ranges start at multiples of four, so every fourth vertex opens a quad. That vertex
      // lies on the left edge for both characters and emoji, although their vertex orders differ.
      const bool quadStart = (i - h.newStartIndex) % 4 == 0;
      // With quads starting at x 0, 10, 20 and then 0, the last one closes the first line's box
      // and opens another.
      if (p.x < xMin || (quadStart && p.x <= quadLeft)) {
        h.boxes.push_back(engine::Rect::MinMax(xMin, yMin, xMax, yMax));
        xMin = xMax = p.x;
        yMin = yMax = p.y;
      } else {
        xMin = std::min(xMin, p.x);
        xMax = std::max(xMax, p.x);
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
      }
      if (quadStart) quadLeft = p.x;
    }
    h.boxes.push_back(engine::Rect::MinMax(xMin, yMin, xMax, yMax));
  }
}

engine::EventMask EmojiText::HandledEvents() const { return engine::EventBit(engine::EventKind::PointerClick); }

// The result points into m_HrefInfos and is valid only until the links are rebuilt.
const HrefInfo* EmojiText::HrefAt(engine::Vector2 local) const {
  for (const HrefInfo& h : m_HrefInfos)
    for (const engine::Rect& box : h.boxes)
      if (box.Contains(local)) return &h;
  return nullptr;
}

void EmojiText::OnEvent(engine::EventKind kind, engine::EventData& data) {
  if (kind != engine::EventKind::PointerClick) return;
  const auto* pointer = dynamic_cast<engine::PointerData*>(&data);
  const engine::RectTransform* rt = rectTransform();
  if (!pointer || !rt) return;
  engine::Vector2 local;
  // The boxes are in the text's local space, so the screen position is converted before the hit
  // test.
  if (!engine::RectTransform::ScreenPointToLocalPoint(*rt, pointer->position, pointer->pressCamera.get(), local))
    return;
  const HrefInfo* hit = HrefAt(local);
  if (!hit) return;
  const std::string name = hit->name;  // the callback may rebuild the links
  if (onHrefClick) onHrefClick(name);
  engine::Log::Info("点击了:" + name);
}

}  // namespace hostui
