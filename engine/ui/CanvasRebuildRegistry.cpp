#include "engine/ui/CanvasRebuildRegistry.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

struct Entry {
  Component* owner;  // null once the element is taken off the queue or destroyed
  CanvasElement* element;
  // Only for an element apart from its component, which may go first.
  Handle<Component> foreign;
  bool self;
  int depth;  // parents first in the layout queue

  bool live() const { return owner && (self ? !owner->isDestroyed() : static_cast<bool>(foreign)); }
  void drop() {
    owner = nullptr;
    foreign.reset();
  }
};

}  // namespace

// Membership is a bit on the element itself, set while an entry is queued and another while
// an update runs it; an element's destructor drops its entries, so an entry's pointers are
// never left dangling, and an element made at a freed one's address starts without a bit.
struct RebuildQueue {
  RebuildQueue(std::uint8_t bit, std::uint8_t runningBit) : bit(bit), runningBit(runningBit) {}

  std::uint8_t bit, runningBit;
  std::vector<Entry> entries;
  std::vector<Entry> running;  // what the update in progress took; kept for its capacity

  bool Contains(const CanvasElement& e) const {
    return (CanvasRebuildRegistry::QueuedBits(e) & bit) &&
           !const_cast<CanvasElement&>(e).elementComponent().isDestroyed();
  }
  bool Add(CanvasElement& e) {
    Component& c = e.elementComponent();
    if (c.isDestroyed() || Contains(e)) return false;
    CanvasRebuildRegistry::QueuedBits(e) |= bit;
    // Whole objects compared: the element is the component itself.
    const bool self = dynamic_cast<const void*>(&e) == dynamic_cast<const void*>(&c);
    entries.push_back({&c, &e, self ? Handle<Component>() : Handle<Component>(&c), self, 0});
    return true;
  }
  void Remove(CanvasElement& e) {
    std::uint8_t& bits = CanvasRebuildRegistry::QueuedBits(e);
    if (!(bits & bit)) return;
    bits = static_cast<std::uint8_t>(bits & ~bit);
    for (Entry& en : entries)
      if (en.element == &e) en.drop();
  }
  // The element is going away: no entry may reach it again.
  void Forget(CanvasElement& e) {
    const std::uint8_t bits = CanvasRebuildRegistry::QueuedBits(e);
    if (bits & bit)
      for (Entry& en : entries)
        if (en.element == &e) en.drop();
    if (bits & runningBit)
      for (Entry& en : running)
        if (en.element == &e) en.drop();
  }
  // Moves the entries to `running`; what is queued from now on waits for the next update.
  std::vector<Entry>& Take() {
    running.clear();
    running.swap(entries);
    for (Entry& en : running)
      if (en.owner) {
        std::uint8_t& bits = CanvasRebuildRegistry::QueuedBits(*en.element);
        bits = static_cast<std::uint8_t>((bits & ~bit) | runningBit);
      }
    return running;
  }
  // The update is over.
  void Finish() {
    for (Entry& en : running)
      if (en.owner) CanvasRebuildRegistry::QueuedBits(*en.element) &= static_cast<std::uint8_t>(~runningBit);
    running.clear();
  }
  // Forgets what is queued (its live elements may queue again).
  void Reset() {
    for (const Entry& en : entries)
      if (en.owner) CanvasRebuildRegistry::QueuedBits(*en.element) &= static_cast<std::uint8_t>(~bit);
    entries = {};
  }
};

namespace {

struct State {
  RebuildQueue layout{1, 4};
  RebuildQueue graphic{2, 8};
  bool inLayout = false;
  bool inGraphics = false;
  bool updating = false;
  CanvasRebuildRegistry::Stats stats;
  std::weak_ptr<int> installed;
};

// Never destroyed: an element destroyed at exit still finds its queues.
State& S() {
  static State& s = *new State;
  return s;
}

int DepthOf(Component& c) {
  int d = 0;
  for (Transform* t = c.transform() ? c.transform()->parent() : nullptr; t; t = t->parent()) ++d;
  return d;
}

template <class Fn>
void Guarded(const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in a UI ") + what + ": " + e.what());
  }
}

void RunUpdate(bool fromFrame) {
  State& s = S();
  if (s.updating) return;
  s.updating = true;
  s.stats = {};
  if (fromFrame) {
    Guarded("cross-fade", [] { Graphic::AdvanceCrossFades(); });
    Guarded("canvas refresh", [] { Canvas::RefreshRootRects(); });
  }

  s.inLayout = true;
  std::vector<Entry>& layout = s.layout.Take();
  for (Entry& e : layout)
    if (e.live()) e.depth = DepthOf(*e.owner);
  std::stable_sort(layout.begin(), layout.end(), [](const Entry& a, const Entry& b) { return a.depth < b.depth; });
  for (CanvasUpdate stage : {CanvasUpdate::Prelayout, CanvasUpdate::Layout, CanvasUpdate::PostLayout})
    for (Entry& e : layout)
      if (e.live()) Guarded("layout rebuild", [&] { e.element->Rebuild(stage); });
  for (Entry& e : layout)
    if (e.live()) {
      ++s.stats.layoutRebuilt;
      Guarded("layout rebuild", [&] { e.element->LayoutComplete(); });
    }
  s.layout.Finish();
  s.inLayout = false;

  s.inGraphics = true;
  std::vector<Entry>& graphic = s.graphic.Take();
  for (CanvasUpdate stage : {CanvasUpdate::PreRender, CanvasUpdate::LatePreRender})
    for (Entry& e : graphic)
      if (e.live()) Guarded("graphic rebuild", [&] { e.element->Rebuild(stage); });
  for (Entry& e : graphic)
    if (e.live()) {
      ++s.stats.graphicsRebuilt;
      Guarded("graphic rebuild", [&] { e.element->GraphicUpdateComplete(); });
    }
  s.graphic.Finish();
  s.inGraphics = false;

  Guarded("draw order", [] { Canvas::UpdateDrawOrder(); });
  s.updating = false;
  Guarded("will-render callback", [] { Canvas::RaiseWillRenderCanvases(); });
}

}  // namespace

bool CanvasRebuildRegistry::RegisterForLayoutRebuild(CanvasElement& element) {
  Install();
  return S().layout.Add(element);
}

bool CanvasRebuildRegistry::RegisterForGraphicRebuild(CanvasElement& element) {
  Install();
  return S().graphic.Add(element);
}

CanvasElement::~CanvasElement() {
  if (queued_) CanvasRebuildRegistry::Forget(*this);
}

void CanvasRebuildRegistry::Forget(CanvasElement& element) {
  S().layout.Forget(element);
  S().graphic.Forget(element);
}

void CanvasRebuildRegistry::Unregister(CanvasElement& element) {
  S().layout.Remove(element);
  S().graphic.Remove(element);
}

bool CanvasRebuildRegistry::IsLayoutQueued(const CanvasElement& element) { return S().layout.Contains(element); }
bool CanvasRebuildRegistry::IsGraphicQueued(const CanvasElement& element) { return S().graphic.Contains(element); }
bool CanvasRebuildRegistry::isRebuildingLayout() { return S().inLayout; }
bool CanvasRebuildRegistry::isRebuildingGraphics() { return S().inGraphics; }
void CanvasRebuildRegistry::UpdateNow() { RunUpdate(false); }
CanvasRebuildRegistry::Stats CanvasRebuildRegistry::lastStats() { return S().stats; }

void CanvasRebuildRegistry::Install() {
  State& s = S();
  if (!s.installed.expired() || !Engine::HasCurrent()) return;
  auto token = std::make_shared<int>(0);
  s.installed = token;
  // Entries of an engine that is gone hold dead handles already; drop them.
  s.layout.Reset();
  s.graphic.Reset();
  Engine::Current().AddRebuildHook([token] { RunUpdate(true); });
}

}  // namespace engine
