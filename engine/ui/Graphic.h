#pragma once
// Graphic: a UI element that draws. It fills a MeshBuilder (PopulateMesh), lets each enabled
// MeshEffect on its node rewrite it in component order, and keeps the result with what a
// renderer needs as its draw record. Marks (vertices, material, layout) queue it on the
// rebuild registry; their callbacks run inside the mark (a callback marking again does not
// re-run the callbacks). A cross-fade changes a tint kept apart from the colour.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/CanvasRebuildRegistry.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/UiComponent.h"

namespace engine {

class Canvas;
class Material;
class Texture;
class Texture2D;

// What a renderer draws for one graphic.
struct GraphicDrawRecord {
  const MeshBuilder* mesh = nullptr;  // graphic-local positions, after the mesh effects
  Texture* texture = nullptr;
  Material* material = nullptr;
  Color color;                 // the graphic's colour (also baked into the vertices)
  Color tint{1, 1, 1, 1};      // the cross-fade tint
  float inheritedAlpha = 1;    // product of the canvas groups above
  int depth = -1;              // order within the sorting canvas; -1: not drawn (no canvas)
  Canvas* canvas = nullptr;    // the sorting canvas
  bool clipped = false;        // inside a mask: draw only within clipRect
  Rect clipRect;               // in the root canvas's local space
};

class Graphic : public UiComponent, public CanvasElement {
 public:
  using CallbackId = std::uint64_t;

  Graphic();
  ~Graphic() override;

  Color color() const { return color_; }
  void SetColor(Color c);
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  // The material set, or the shared default UI material.
  Material* material() const;
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m);
  static Material* defaultMaterial();
  virtual Material* materialForRendering() const { return material(); }
  // The texture drawn from; a white one unless a subclass has a picture.
  virtual Texture* mainTexture() const;
  static Texture2D* whiteTexture();

  // The nearest enabled canvas at or above the node.
  Canvas* canvas() const;
  int depth() const { return depth_; }
  float inheritedAlpha() const { return inheritedAlpha_; }
  const MeshBuilder& mesh() const { return mesh_; }
  GraphicDrawRecord drawRecord() const;
  // The rect as drawn (pixel adjustment is the identity here).
  Rect GetPixelAdjustedRect() const;

  virtual void SetAllDirty();
  virtual void SetVerticesDirty();
  virtual void SetMaterialDirty();
  virtual void SetLayoutDirty();
  bool verticesDirty() const { return vertsDirty_; }
  bool materialDirty() const { return materialDirty_; }
  CallbackId AddDirtyVerticesCallback(std::function<void()> fn);
  CallbackId AddDirtyMaterialCallback(std::function<void()> fn);
  CallbackId AddDirtyLayoutCallback(std::function<void()> fn);
  void RemoveDirtyCallback(CallbackId id);

  // Rebuild-queue element: geometry and material at the pre-render stage.
  void Rebuild(CanvasUpdate stage) override;
  Component& elementComponent() override { return *this; }

  // Cross-fades of the tint: over `duration` seconds of scaled time (unscaled with
  // ignoreTimeScale); 0 or less sets it at once. Alpha above 1 is kept.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  Color tint() const { return tint_; }
  // Advances every running cross-fade by the frame's time (the registry's frame hook).
  static void AdvanceCrossFades();
  // Written by the canvases' draw-order pass.
  void SetDrawOrder(int depth, float inheritedAlpha, Canvas* sortingCanvas, bool clipped, Rect clipRect);

 protected:
  // Fills the builder; the default is one quad in the colour (BL, TL, TR, BR): PlainQuad's, else
  // the rect with UVs 0..1.
  virtual void PopulateMesh(MeshBuilder& mb);
  // For a graphic whose mesh is one rect quad in its colour (PopulateMesh then is exactly
  // AddRectQuad(rect, colour, uv)), that quad's rect and UVs: without mesh effects its rebuild
  // rewrites only what changed. The default says no.
  virtual bool PlainQuad(Rect& rect, Rect& uv) const;
  virtual void UpdateGeometry();
  virtual void UpdateMaterial() {}

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnRectTransformDimensionsChange() override;
  void OnTransformParentChanged() override;
  void OnCanvasHierarchyChanged() override;
  void OnCanvasGroupChanged() override;

 private:
  friend class Canvas;
  struct Callback {
    CallbackId id;
    int kind;
    std::function<void()> fn;
  };
  struct Fade {
    Color from, to;
    float duration = 0, elapsed = 0;
    bool unscaled = false;
    bool running = false;
  };
  CallbackId AddCallback(int kind, std::function<void()> fn);
  void FireCallbacks(int kind);
  void StartFade(Color target, float duration, bool ignoreTimeScale);

  Color color_{1, 1, 1, 1};
  bool raycastTarget_ = true;
  std::shared_ptr<Material> material_;
  bool vertsDirty_ = true;
  bool materialDirty_ = true;
  MeshBuilder mesh_;
  MeshBuilder scratch_;
  std::vector<Callback> callbacks_;
  std::uint8_t firing_ = 0;  // kinds whose callbacks are running
  CallbackId nextCallback_ = 1;
  Color tint_{1, 1, 1, 1};
  Fade fade_;
  // Draw order, written by Canvas::UpdateDrawOrder.
  int depth_ = -1;
  float inheritedAlpha_ = 1;
  bool clipped_ = false;
  Rect clipRect_;
  Handle<Canvas> sortingCanvas_;
  mutable Handle<Canvas> canvas_;
  mutable bool canvasKnown_ = false;
  // The rect last read, for the rect epoch and transform noted: a rebuild need not visit the
  // transform when no rect anywhere changed.
  mutable Rect pixelRect_;
  mutable const RectTransform* pixelRectOf_ = nullptr;
  mutable std::uint64_t pixelRectAt_ = ~std::uint64_t{0};
  // Whether the node had mesh effects at the structure epoch noted (none: the search is skipped).
  std::uint64_t effectsAt_ = ~std::uint64_t{0};
  bool hasEffects_ = true;
};

// A graphic that masks clip (unless `maskable` is off).
class MaskedGraphic : public Graphic {
 public:
  bool maskable() const { return maskable_; }
  void SetMaskable(bool on);

 private:
  bool maskable_ = true;
};

}  // namespace engine
