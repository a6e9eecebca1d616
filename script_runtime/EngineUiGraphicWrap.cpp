// Engine.UI: UiComponent, Graphic, MaskedGraphic, Image, RawImage, MeshEffect, Shadow, Outline,
// Mask and CanvasScaler. Graphics expose the vertices they built, so scripts and tests can read
// back what the engine computed.

#include <memory>
#include <stdexcept>

#include "engine/Material.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectTransform.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {
namespace {

using engine::CanvasScaler;
using engine::Graphic;
using engine::Image;
using engine::RawImage;
using engine::Shadow;

// Binds the visible UI components, from the UiComponent base through the graphics to the mesh
// effects, the mask and the canvas scaler. Scripts set colours, sprites and textures through
// properties, and read the built mesh back through counts and indexed methods. Those indexed reads
// go through VertexAt, which checks the signed index before casting it to size_t: with 4 vertices,
// 0 to 3 pass, while -1 and 4 throw. Assets come in as shared_ptr and are read back as raw
// pointers.
const engine::UiVertex& VertexAt(Graphic* g, int i) {
  if (i < 0 || i >= g->mesh().vertexCount()) throw std::out_of_range("vertex index out of range");
  return g->mesh().vertices()[static_cast<std::size_t>(i)];
}
// Gives the upper bound for the vertex readers: valid indexes run from 0 to this count minus 1,
// and a count of 0 means that each of them throws.
int VertexCount(Graphic* g) { return g->mesh().vertexCount(); }
int IndexCount(Graphic* g) { return g->mesh().indexCount(); }
// Returns the position by value, so what the script gets is a copy that doesn't change when the
// mesh is built again. The colour and uv readers below do the same.
engine::Vector3 VertexPosition(Graphic* g, int i) { return VertexAt(g, i).position; }
engine::Color32 VertexColor(Graphic* g, int i) { return VertexAt(g, i).color; }
engine::Vector4 VertexUv(Graphic* g, int i) { return VertexAt(g, i).uv0; }
engine::RectTransform* RectOf(engine::UiComponent* c) { return c->rectTransform(); }
engine::Canvas* CanvasOf(Graphic* g) { return g->canvas(); }
engine::Material* MaterialOf(Graphic* g) { return g->material(); }
// The reference is taken by value and moved on, so the graphic receives the caller's share without
// an extra count change. The sprite and texture setters below follow the same pattern.
void SetMaterial(Graphic* g, std::shared_ptr<engine::Material> m) { g->SetMaterial(std::move(m)); }
engine::Texture* MainTexture(Graphic* g) { return g->mainTexture(); }
// useRgb may be left out and then counts as true; the four arguments before it have to be given. A
// fade of alpha alone through this call therefore needs an explicit false at the end.
void CrossFadeColor(Graphic* g, engine::Color c, float d, bool ignoreTimeScale, bool useAlpha, std::optional<bool> useRgb) {
  g->CrossFadeColor(c, d, ignoreTimeScale, useAlpha, useRgb.value_or(true));
}
// The graphic is not used: UpdateNow works on the shared rebuild registry and isn't told which
// graphic asked. A call on one graphic is therefore not limited to that one, which matters for
// cost when a script calls it in a loop.
void Rebuild(Graphic*) { engine::CanvasRebuildRegistry::UpdateNow(); }

engine::Sprite* SpriteOf(Image* i) { return i->sprite(); }
void SetSprite(Image* i, std::shared_ptr<engine::Sprite> s) { i->SetSprite(std::move(s)); }
engine::Texture* TextureOf(RawImage* r) { return r->texture(); }
void SetTexture(RawImage* r, std::shared_ptr<engine::Texture> t) { r->SetTexture(std::move(t)); }

}  // namespace

void RegisterEngineUiComponent(Binder& b) {
  // Graphic, MeshEffect and Mask below name this class as their base, so IsActive and
  // rectTransform are bound here once for all three.
  b.BeginClass<engine::UiComponent, engine::Behaviour>("UiComponent")
      .Method("IsActive", &engine::UiComponent::IsActive)
      .Getter("rectTransform", &RectOf);
}

void RegisterEngineUiGraphic(Binder& b) {
  // Counts are getters, while the vertex readers are methods because they take an index.
  // CrossFadeAlpha is bound directly and so needs all its arguments, unlike CrossFadeColor, whose
  // wrapper fills in the last one.
  b.BeginClass<Graphic, engine::UiComponent>("Graphic")
      .Property("color", &Graphic::color, &Graphic::SetColor)
      .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget)
      .Property("material", &MaterialOf, &SetMaterial)
      .Getter("mainTexture", &MainTexture)
      .Getter("canvas", &CanvasOf)
      .Getter("depth", &Graphic::depth)
      .Getter("inheritedAlpha", &Graphic::inheritedAlpha)
      .Getter("tint", &Graphic::tint)
      .Getter("vertexCount", &VertexCount)
      .Getter("indexCount", &IndexCount)
      .Method("GetVertexPosition", &VertexPosition)
      .Method("GetVertexColor", &VertexColor)
      .Method("GetVertexUv", &VertexUv)
      .Method("GetPixelAdjustedRect", &Graphic::GetPixelAdjustedRect)
      .Method("SetAllDirty", &Graphic::SetAllDirty)
      .Method("SetVerticesDirty", &Graphic::SetVerticesDirty)
      .Method("SetMaterialDirty", &Graphic::SetMaterialDirty)
      .Method("SetLayoutDirty", &Graphic::SetLayoutDirty)
      .Method("Rebuild", &Rebuild)
      .Method("CrossFadeColor", &CrossFadeColor)
      .Method("CrossFadeAlpha", &Graphic::CrossFadeAlpha);
}

void RegisterEngineUiMaskedGraphic(Binder& b) {
  // A middle layer between Graphic and the two picture classes: Image and RawImage take it as
  // their base and get maskable from here.
  b.BeginClass<engine::MaskedGraphic, Graphic>("MaskedGraphic")
      .Property("maskable", &engine::MaskedGraphic::maskable, &engine::MaskedGraphic::SetMaskable);
}

void RegisterEngineUiImage(Binder& b) {
  // pixelsPerUnit has no setter, so a script can read it but not assign it on the image.
  b.BeginClass<Image, engine::MaskedGraphic>("Image")
      .Property("sprite", &SpriteOf, &SetSprite)
      .Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect)
      .Getter("pixelsPerUnit", &Image::pixelsPerUnit)
      .Method("SetNativeSize", &Image::SetNativeSize);
}

void RegisterEngineUiRawImage(Binder& b) {
  // Takes a Texture where Image takes a Sprite, so a Texture2D or a RenderTexture can be passed;
  // uvRect is bound on this class and not on Image.
  b.BeginClass<RawImage, engine::MaskedGraphic>("RawImage")
      .Property("texture", &TextureOf, &SetTexture)
      .Property("uvRect", &RawImage::uvRect, &RawImage::SetUvRect)
      .Method("SetNativeSize", &RawImage::SetNativeSize);
}

void RegisterEngineUiMeshEffect(Binder& b) {
  // Adds no members of its own. It still has to be bound, because Shadow names it as its base and
  // the script side mirrors that chain.
  b.BeginClass<engine::MeshEffect, engine::UiComponent>("MeshEffect");
}

void RegisterEngineUiShadow(Binder& b) {
  b.BeginClass<Shadow, engine::MeshEffect>("Shadow")
      .Property("effectColor", &Shadow::effectColor, &Shadow::SetEffectColor)
      .Property("effectDistance", &Shadow::effectDistance, &Shadow::SetEffectDistance)
      .Property("useGraphicAlpha", &Shadow::useGraphicAlpha, &Shadow::SetUseGraphicAlpha);
}

// No members are listed because Outline's settings are those of Shadow, its base: a script sets
// effectColor or effectDistance on an outline through the entries bound above.
void RegisterEngineUiOutline(Binder& b) { b.BeginClass<engine::Outline, Shadow>("Outline"); }

void RegisterEngineUiMask(Binder& b) {
  // showMaskGraphic is a setting that scripts can change, while MaskEnabled is a method they can
  // call but not assign.
  b.BeginClass<engine::Mask, engine::UiComponent>("Mask")
      .Property("showMaskGraphic", &engine::Mask::showMaskGraphic, &engine::Mask::SetShowMaskGraphic)
      .Method("MaskEnabled", &engine::Mask::MaskEnabled);
}

void RegisterEngineUiCanvasScaler(Binder& b) {
  // The builder is kept in a variable because it opens two enums and then takes the properties, in
  // separate statements.
  auto cls = b.BeginClass<CanvasScaler, engine::Behaviour>("CanvasScaler");
  // Opened on the class builder, not on b, so the enum belongs to CanvasScaler. End closes it, and
  // the next enum starts from cls again.
  cls.BeginEnum<CanvasScaler::ScaleMode>("ScaleMode")
      .Value("ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize)
      .Value("ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize)
      .Value("ConstantPhysicalSize", CanvasScaler::ScaleMode::ConstantPhysicalSize)
      .End();
  // MatchWidthOrHeight is a value of this enum, while matchWidthOrHeight below is a property of
  // the scaler. The two differ just in the case of their first letter, so script names have to be
  // spelled with care.
  cls.BeginEnum<CanvasScaler::ScreenMatchMode>("ScreenMatchMode")
      .Value("MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight)
      .Value("Expand", CanvasScaler::ScreenMatchMode::Expand)
      .Value("Shrink", CanvasScaler::ScreenMatchMode::Shrink)
      .End();
  // The settings go through the scaler's setters and not into bare fields. Apply is bound as well,
  // so a script can call it directly.
  cls
      .Property("uiScaleMode", &CanvasScaler::uiScaleMode, &CanvasScaler::SetUiScaleMode)
      .Property("scaleFactor", &CanvasScaler::scaleFactor, &CanvasScaler::SetScaleFactor)
      .Property("referenceResolution", &CanvasScaler::referenceResolution, &CanvasScaler::SetReferenceResolution)
      .Property("screenMatchMode", &CanvasScaler::screenMatchMode, &CanvasScaler::SetScreenMatchMode)
      .Property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, &CanvasScaler::SetMatchWidthOrHeight)
      .Property("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit,
                &CanvasScaler::SetReferencePixelsPerUnit)
      .Method("Apply", &CanvasScaler::Apply);
}

}  // namespace script
