/*
 * Flattens the node trees of root canvases into one list of draws. A walk collects draws into one
 * sequence per sorting canvas, opening a new one where a nested canvas overrides sorting; the
 * sequences are then sorted and joined. A mask's stencil write comes before its children and the
 * matching pop after them, and the pop's index is local to its sequence until the join.
 */
#include "engine/render/CanvasDraws.h"

#include <algorithm>
#include <tuple>

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRoles.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

namespace engine::render {

namespace {

// The role flag is tested before the static_cast, which checks nothing itself. A disabled canvas
// is passed over for a later one.
Canvas* EnabledCanvasOn(const Node& n) {
  for (const auto& c : n.componentsInPlace())
    if ((RolesOf(*c) & kRoleCanvas) && !c->isDestroyed())
      if (auto* canvas = static_cast<Canvas*>(c.get()); canvas->isActiveAndEnabled()) return canvas;
  return nullptr;
}

struct Sequence {
  Canvas* canvas;
  std::vector<CanvasDraw> draws;
};

// The same walk as the canvases' draw order, so sequences and depths agree with it.
struct Walk {
  std::vector<Sequence>* seqs;

  // `seq` is an index because opening a sequence may reallocate the vector. It and `level` are
  // passed by value, so after a nested canvas or mask the siblings continue with their parent's
  // values.
  void Visit(Node& n, std::size_t seq, std::uint8_t level) {
    if (!n.activeInHierarchy()) return;
    if (Canvas* c = EnabledCanvasOn(n); c && c->overrideSorting() && !c->isRootCanvas() &&
                                        c != (*seqs)[seq].canvas) {
      seqs->push_back({c, {}});
      seq = seqs->size() - 1;
      level = 0;  // a mask's stencil counts within its own sorting canvas
    }
    // In place: the walk runs no outside code.
    Mask* mask = nullptr;
    for (const auto& c : n.componentsInPlace())
      if (auto* m = KindCast<Mask>(c.get()); m && !c->isDestroyed() && m->IsActive()) mask = m;
    std::size_t writer = SIZE_MAX;
    for (const auto& c : n.componentsInPlace()) {
      auto* g = KindCast<Graphic>(c.get());
      if (!g || c->isDestroyed() || !g->IsActive() || g->depth() < 0) continue;
      auto* masked = KindCast<MaskedGraphic>(g);
      CanvasDraw d;
      d.graphic = g;
      d.stencilRef = masked && masked->maskable() ? level : 0;
      // Only the node's first drawable graphic writes the mask. At level 0 it tests 0 and writes
      // 1, the children test 1 and the pop carries 1. At level 255 no deeper level opens, since
      // the byte would wrap to 0.
      if (mask && writer == SIZE_MAX && level < 255) {
        d.stencilRef = level;
        d.stencilWrite = level + 1;
        d.colorWrite = mask->showMaskGraphic();
        writer = (*seqs)[seq].draws.size();
      }
      (*seqs)[seq].draws.push_back(d);
    }
    const std::uint8_t inner = writer != SIZE_MAX ? std::uint8_t(level + 1) : level;
    for (const auto& child : n.childrenInPlace()) Visit(*child, seq, inner);
    if (writer != SIZE_MAX) {
      CanvasDraw pop;
      pop.kind = CanvasDraw::Kind::kPopStencil;
      pop.stencilRef = inner;
      pop.writer = writer;
      (*seqs)[seq].draws.push_back(pop);
    }
  }
};

}  // namespace

std::vector<CanvasDraw> CollectCanvasDraws(const std::vector<Canvas*>& roots) {
  std::vector<Sequence> seqs;
  for (Canvas* root : roots) {
    if (!root || !root->node() || !root->isActiveAndEnabled()) continue;
    seqs.push_back({root, {}});
    Walk{&seqs}.Visit(*root->node(), seqs.size() - 1, 0);
  }
  const auto key = [](const Sequence& s) {
    Canvas* c = s.canvas;
    return std::make_tuple(c->sortingLayerValue(), c->effectiveSortingOrder(), c->renderOrder());
  };
  // Being stable, the sort leaves sequences with equal keys in the order the walk opened them.
  std::stable_sort(seqs.begin(), seqs.end(), [&](const Sequence& a, const Sequence& b) { return key(a) < key(b); });
  std::vector<CanvasDraw> out;
  for (Sequence& s : seqs) {
    const std::size_t base = out.size();
    for (CanvasDraw& d : s.draws) {
      // Turns the writer into an index of the joined list: with 10 draws already out, local index
      // 2 becomes 12.
      if (d.kind == CanvasDraw::Kind::kPopStencil) d.writer += base;
      out.push_back(d);
    }
  }
  return out;
}

}  // namespace engine::render
