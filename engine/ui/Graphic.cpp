/*
 * Keeps a graphic's mesh, materials and draw-order values, and puts off mesh work: setters mark
 * what changed and queue the graphic, and Rebuild later does the marked work. drawRecord then
 * gathers the results for a renderer. Lookups of the canvas, rect and mesh effects are cached and
 * refreshed by flags or epoch counters. Cross-fades stay outside the marks: a shared list advances
 * the tint, which is not part of the mesh.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/SceneEpochs.h"
#include "engine/Texture2D.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutHelper.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// One bit each, so `firing_` can hold several kinds at once.
enum Kind { kVertices = 1, kMaterial = 2, kLayout = 4 };

// Graphics with a cross-fade, at most one entry each. AdvanceCrossFades drops entries that have
// finished or whose graphic is gone.
std::vector<Handle<Graphic>>& Fading() {
  static std::vector<Handle<Graphic>> list;
  return list;
}
}  // namespace

Graphic::Graphic() = default;
Graphic::~Graphic() = default;

void Graphic::SetColor(Color c) {
  if (c.r == color_.r && c.g == color_.g && c.b == color_.b && c.a == color_.a) return;
  color_ = c;
  SetVerticesDirty();
}

Material* Graphic::material() const { return material_ ? material_.get() : defaultMaterial(); }

void Graphic::SetMaterial(std::shared_ptr<Material> m) {
  // Compares identity, so changing the contents of the material already set marks nothing.
  if (m == material_) return;
  material_ = std::move(m);
  SetMaterialDirty();
}

Material* Graphic::defaultMaterial() {
  // One instance serves all graphics without a material of their own; a change to it reaches them
  // all.
  static const std::shared_ptr<Material> m = std::make_shared<Material>("UI/Default", "Default UI Material");
  return m.get();
}

Texture* Graphic::mainTexture() const { return whiteTexture(); }

Texture2D* Graphic::whiteTexture() {
  static const std::shared_ptr<Texture2D> t = [] {
    auto tex = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32, "White");
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, Color32{255, 255, 255, 255});
    return tex;
  }();
  return t.get();
}

Canvas* Graphic::canvas() const {
  // A null result is not kept: a graphic without a canvas searches again on each call and so finds
  // one that appears later.
  if (!canvasKnown_ || !canvas_) {
    canvas_ = node() ? Canvas::Of(*node()) : nullptr;
    canvasKnown_ = true;
  }
  return canvas_.get();
}

GraphicDrawRecord Graphic::drawRecord() const {
  GraphicDrawRecord r;
  // Points at the graphic's own mesh, so the record must not outlive the graphic, and a later
  // rebuild shows through it.
  r.mesh = &mesh_;
  r.texture = mainTexture();
  r.material = materialForRendering();
  r.color = color_;
  r.tint = tint_;
  r.inheritedAlpha = inheritedAlpha_;
  r.depth = depth_;
  r.canvas = sortingCanvas_.get();
  r.clipped = clipped_;
  r.clipRect = clipRect_;
  return r;
}

Rect Graphic::GetPixelAdjustedRect() const {
  // Every change of a rect moves the rect epoch.
  const RectTransform* rt = rectTransform();
  if (rt != pixelRectOf_ || pixelRectAt_ != RectEpoch()) {
    pixelRect_ = rt ? rt->rect() : Rect{};
    pixelRectOf_ = rt;
    pixelRectAt_ = RectEpoch();
  }
  return pixelRect_;
}

// ---- marks ----

void Graphic::SetAllDirty() {
  SetLayoutDirty();
  SetVerticesDirty();
  SetMaterialDirty();
}

// A mark on an inactive graphic is dropped; OnEnable marks everything, so the change is still
// picked up. The callbacks come last because one of them may destroy this graphic.
void Graphic::SetVerticesDirty() {
  if (!IsActive()) return;
  vertsDirty_ = true;
  CanvasRebuildRegistry::RegisterForGraphicRebuild(*this);
  FireCallbacks(kVertices);
}

void Graphic::SetMaterialDirty() {
  if (!IsActive()) return;
  materialDirty_ = true;
  CanvasRebuildRegistry::RegisterForGraphicRebuild(*this);
  FireCallbacks(kMaterial);
}

void Graphic::SetLayoutDirty() {
  if (!IsActive()) return;
  if (RectTransform* rt = rectTransform()) LayoutHelper::MarkLayoutForRebuild(*rt);
  FireCallbacks(kLayout);
}

Graphic::CallbackId Graphic::AddCallback(int kind, std::function<void()> fn) {
  // Ids start at 1, so 0 stands for no callback and removing it does nothing.
  if (!fn) return 0;
  const CallbackId id = nextCallback_++;
  callbacks_.push_back({id, kind, std::move(fn)});
  return id;
}

Graphic::CallbackId Graphic::AddDirtyVerticesCallback(std::function<void()> fn) { return AddCallback(kVertices, std::move(fn)); }
Graphic::CallbackId Graphic::AddDirtyMaterialCallback(std::function<void()> fn) { return AddCallback(kMaterial, std::move(fn)); }
Graphic::CallbackId Graphic::AddDirtyLayoutCallback(std::function<void()> fn) { return AddCallback(kLayout, std::move(fn)); }

void Graphic::RemoveDirtyCallback(CallbackId id) {
  callbacks_.erase(std::remove_if(callbacks_.begin(), callbacks_.end(), [id](const Callback& c) { return c.id == id; }),
                   callbacks_.end());
}

void Graphic::FireCallbacks(int kind) {
  // Blocks only the kind that is running: while vertices callbacks run (bit 1), a material mark
  // (bit 2) still fires its own.
  if (firing_ & kind) return;  // a callback that marks again must not loop
  bool any = false;
  for (const Callback& c : callbacks_) any |= c.kind == kind;
  if (!any) return;
  // A copy: callbacks may add or remove callbacks, or destroy this graphic.
  std::vector<Callback> list;
  for (const Callback& c : callbacks_)
    if (c.kind == kind) list.push_back(c);
  // Clears the bit on every way out, an exception included, but only while the graphic still
  // exists, since the bit lives inside it.
  struct Firing {
    Graphic* g;
    Handle<Graphic> alive;
    std::uint8_t bit;
    ~Firing() {
      if (alive) g->firing_ &= static_cast<std::uint8_t>(~bit);
    }
  } guard{this, Handle<Graphic>(this), static_cast<std::uint8_t>(kind)};
  firing_ |= guard.bit;
  // Runs over the copy, so a callback removed by an earlier one in this round is still called.
  for (const Callback& c : list) {
    c.fn();
    if (!guard.alive) return;
  }
}

// ---- rebuild ----

void Graphic::Rebuild(CanvasUpdate stage) {
  // Returning early leaves the flags set, so the marked work stays pending.
  if (stage != CanvasUpdate::PreRender || !IsActive()) return;
  if (vertsDirty_) {
    UpdateGeometry();
    vertsDirty_ = false;
  }
  if (materialDirty_) {
    UpdateMaterial();
    materialDirty_ = false;
  }
}

void Graphic::UpdateGeometry() {
  // A node seen without mesh effects keeps none until a component comes or goes.
  if (effectsAt_ != ComponentEpoch()) {
    hasEffects_ = !node()->GetComponents<MeshEffect>().empty();
    effectsAt_ = ComponentEpoch();
  }
  if (Rect r, uv; !hasEffects_ && PlainQuad(r, uv)) {
    // Writes straight into `mesh_`; this path needs no scratch builder because no effect will
    // rewrite the quad.
    mesh_.SetRectQuad(r, Color32(color_), uv);
    return;
  }
  scratch_.Clear();
  PopulateMesh(scratch_);
  // Effects in component order, each on what the one before left.
  if (hasEffects_)
    for (Component* c : node()->components())
      if (auto* e = dynamic_cast<MeshEffect*>(c); e && !e->isDestroyed() && e->IsActive()) e->Apply(scratch_);
  // Until this swap `mesh_` holds the previous result, so an exception in an effect leaves it
  // whole. The old buffers become the scratch of the next rebuild.
  std::swap(mesh_, scratch_);
}

bool Graphic::PlainQuad(Rect&, Rect&) const { return false; }

void Graphic::PopulateMesh(MeshBuilder& mb) {
  Rect r, uv;
  // Asks PlainQuad as well, so a subclass that overrides only PlainQuad gets the same quad with or
  // without mesh effects.
  if (!PlainQuad(r, uv)) {
    r = GetPixelAdjustedRect();
    uv = {0, 0, 1, 1};
  }
  mb.Clear();
  mb.AddRectQuad(r, Color32(color_), uv);
}

// ---- lifecycle ----

void Graphic::OnEnable() {
  canvasKnown_ = false;
  Canvas::MarkDrawOrderDirty();
  SetAllDirty();
}

void Graphic::OnDisable() {
  CanvasRebuildRegistry::Unregister(*this);
  Canvas::MarkDrawOrderDirty();
  depth_ = -1;
  // Marks the layout directly, because SetLayoutDirty does nothing for an inactive graphic.
  if (RectTransform* rt = rectTransform()) LayoutHelper::MarkLayoutForRebuild(*rt);
}

void Graphic::OnDestroy() { CanvasRebuildRegistry::Unregister(*this); }

void Graphic::OnRectTransformDimensionsChange() { SetVerticesDirty(); }

void Graphic::OnTransformParentChanged() {
  canvasKnown_ = false;
  SetAllDirty();
}

void Graphic::OnCanvasHierarchyChanged() {
  canvasKnown_ = false;
  SetVerticesDirty();
}

// The groups' alpha is not baked into the mesh; the draw-order pass writes it, so no vertices mark
// is needed.
void Graphic::OnCanvasGroupChanged() { Canvas::MarkDrawOrderDirty(); }

// ---- cross-fade ----

void Graphic::StartFade(Color target, float duration, bool ignoreTimeScale) {
  // Written this way round so that a NaN duration also sets the tint at once. A leftover list
  // entry is dropped by the next advance.
  if (!(duration > 0)) {
    tint_ = target;
    fade_.running = false;
    return;
  }
  // Starts from the present tint, so replacing a running fade causes no jump.
  fade_ = Fade{tint_, target, duration, 0, ignoreTimeScale, true};
  auto& list = Fading();
  // A second entry would advance the same fade twice per frame.
  if (std::find_if(list.begin(), list.end(), [this](const Handle<Graphic>& h) { return h.get() == this; }) == list.end())
    list.push_back(Handle<Graphic>(this));
  CanvasRebuildRegistry::Install();
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
  if (!useRGB && !useAlpha) return;
  // Channels not asked for aim at their present value. They hold still during this fade, and an
  // earlier fade of theirs stops where it is.
  Color to = tint_;
  if (useRGB) {
    to.r = target.r;
    to.g = target.g;
    to.b = target.b;
  }
  if (useAlpha) to.a = target.a;
  StartFade(to, duration, ignoreTimeScale);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  CrossFadeColor(Color{1, 1, 1, alpha}, duration, ignoreTimeScale, true, false);
}

void Graphic::AdvanceCrossFades() {
  auto& list = Fading();
  const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
  for (std::size_t i = 0; i < list.size();) {
    Graphic* g = list[i].get();
    if (!g || !g->fade_.running) {
      // The next entry slides into place `i`, so the index stays.
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    Fade& f = g->fade_;
    f.elapsed += f.unscaled ? unscaled : scaled;
    // Capped at 1 so a long frame cannot overshoot. With a duration of 0.5 and 0.125 elapsed, `t`
    // is 0.25, and an alpha going from 1 to 0 stands at 0.75.
    const float t = std::min(f.elapsed / f.duration, 1.0f);
    g->tint_ = f.from + (f.to - f.from) * t;
    if (t >= 1) f.running = false;
    ++i;
  }
}

void Graphic::SetDrawOrder(int depth, float inheritedAlpha, Canvas* sortingCanvas, bool clipped, Rect clipRect) {
  depth_ = depth;
  inheritedAlpha_ = inheritedAlpha;
  sortingCanvas_ = sortingCanvas;
  clipped_ = clipped;
  clipRect_ = clipped ? clipRect : Rect{};
}

// ---- masked ----

void MaskedGraphic::SetMaskable(bool on) {
  if (on == maskable_) return;
  maskable_ = on;
  // Whether a mask clips the graphic is settled in the draw-order pass, so that must run again
  // too.
  Canvas::MarkDrawOrderDirty();
  SetMaterialDirty();
}

}  // namespace engine
