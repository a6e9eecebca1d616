// EmojiText's display text and mesh on arbitrary bytes (as UTF-8), with and without rich text and
// a table: no crash and no read past the generated vertices (the sanitizers watch), whole
// quads, link ranges in order, and boxes of finite numbers.
// Input: flags (bit 0 rich text, bit 1 width narrow, bit 2 truncating height), then the text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/TextAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/EmojiText.h"

namespace {

struct World {
  engine::Engine engine;
  hostui::EmojiText* text = nullptr;
  engine::RectTransform* rect = nullptr;
  World() {
    engine::Node* canvas = engine::Node::New("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Node* n = engine::Node::New("Emoji", canvas);
    rect = n->AddComponent<engine::RectTransform>();
    text = n->AddComponent<hostui::EmojiText>();
    const std::string table = "h\n1\t[ab]\tx\t0\t0\t0.25\n2\t[smile1]\tx\t0.5\t0.5\t0.25\n";
    text->SetEmoji(std::make_shared<engine::TextAsset>("emoji", "emoji.txt",
                                                       std::vector<uint8_t>(table.begin(), table.end())));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static World* world = new World;
  hostui::EmojiText* t = world->text;
  t->SetSupportRichText(data[0] & 1);
  world->rect->SetSizeDelta({(data[0] & 2) ? 20.f : 300.f, (data[0] & 4) ? 15.f : 300.f});
  t->SetVerticalOverflow((data[0] & 4) ? engine::VerticalWrapMode::Truncate : engine::VerticalWrapMode::Overflow);
  t->SetText(std::string(reinterpret_cast<const char*>(data + 1), std::min<size_t>(size - 1, 2048)));
  t->Rebuild(engine::CanvasUpdate::PreRender);
  if (t->mesh().vertexCount() % 4 != 0) std::abort();
  int last = 0;
  for (const hostui::HrefInfo& h : t->hrefInfos()) {
    if (h.newStartIndex < last || h.newEndIndex < h.newStartIndex) std::abort();
    last = h.newEndIndex;
    for (const engine::Rect& b : h.boxes)
      if (!std::isfinite(b.x) || !std::isfinite(b.y) || !(b.width >= 0) || !(b.height >= 0)) std::abort();
  }
  return 0;
}
