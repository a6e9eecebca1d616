/*
 * Turns a sprite or any texture into the rect and UVs of one quad for the base Graphic. Setters
 * ignore an equal value, then mark only what the change touches. mainTexture falls back to the
 * base's texture when there is none or it was destroyed. Sprite sizes go through pixelsPerUnit,
 * while RawImage counts texture pixels directly.
 */
#include "engine/ui/Image.h"

#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr float kSpritePixelsPerUnit = 100;

// Passing anchorMin twice brings the anchors together, so the size delta is the rect's whole size.
void NativeSize(RectTransform& rt, Vector2 size) {
  rt.Set(rt.anchorMin(), rt.anchorMin(), rt.pivot(), rt.anchoredPosition(), size);
}
}  // namespace

// ---- Image ----

Sprite* Image::sprite() const { return sprite_ && !sprite_->isDestroyed() ? sprite_.get() : nullptr; }

void Image::SetSprite(std::shared_ptr<Sprite> s) {
  if (s == sprite_) return;
  sprite_ = std::move(s);
  SetAllDirty();
}

void Image::SetPreserveAspect(bool on) {
  if (on == preserveAspect_) return;
  preserveAspect_ = on;
  SetVerticesDirty();
}

// A canvas reference of 50 gives 2, so a 200 pixel sprite is 100 units wide. A reference of zero
// or less gives 1, which keeps the callers' divisions valid.
float Image::pixelsPerUnit() const {
  Canvas* c = canvas();
  const float reference = c ? c->referencePixelsPerUnit() : 100;
  return reference > 0 ? kSpritePixelsPerUnit / reference : 1;
}

void Image::SetNativeSize() {
  Sprite* s = sprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  NativeSize(*rt, s->rect().size() / pixelsPerUnit());
  SetAllDirty();
}

Texture* Image::mainTexture() const {
  Sprite* s = sprite();
  if (s && s->texture()) return s->texture();
  return Graphic::mainTexture();
}

float Image::preferredWidth() const {
  Sprite* s = sprite();
  return s ? s->rect().width / pixelsPerUnit() : 0;
}

float Image::preferredHeight() const {
  Sprite* s = sprite();
  return s ? s->rect().height / pixelsPerUnit() : 0;
}

bool Image::PlainQuad(Rect& rect, Rect& uv) const {
  Sprite* s = sprite();
  Texture2D* tex = s ? s->texture() : nullptr;
  rect = GetPixelAdjustedRect();
  // The texture size test also guards the UV divisions at the end.
  if (!s || !tex || tex->width() <= 0 || tex->height() <= 0) {
    uv = {0, 0, 1, 1};
    return true;
  }
  const Rect sr = s->rect();
  if (preserveAspect_ && sr.width > 0 && sr.height > 0 && rect.width > 0 && rect.height > 0) {
    const float spriteRatio = sr.width / sr.height, rectRatio = rect.width / rect.height;
    const Vector2 pivot = rectTransform()->pivot();
    // A 200x100 sprite in a 100x100 rect has ratio 2 against 1: the height becomes 50, and a pivot
    // y of 0.5 moves the bottom edge up by 25.
    if (spriteRatio > rectRatio) {
      const float h = rect.width / spriteRatio;
      rect.y += (rect.height - h) * pivot.y;
      rect.height = h;
    } else {
      const float w = rect.height * spriteRatio;
      rect.x += (rect.width - w) * pivot.x;
      rect.width = w;
    }
  }
  const float tw = float(tex->width()), th = float(tex->height());
  uv = {sr.x / tw, sr.y / th, sr.width / tw, sr.height / th};
  return true;
}

// ---- RawImage ----

Texture* RawImage::texture() const { return texture_ && !texture_->isDestroyed() ? texture_.get() : nullptr; }

void RawImage::SetTexture(std::shared_ptr<Texture> t) {
  if (t == texture_) return;
  texture_ = std::move(t);
  // The quad's UVs come from uvRect_, not from the texture, so its vertices stay valid.
  SetMaterialDirty();
}

void RawImage::SetUvRect(Rect r) {
  if (r == uvRect_) return;
  uvRect_ = r;
  SetVerticesDirty();
}

void RawImage::SetNativeSize() {
  Texture* t = texture();
  RectTransform* rt = rectTransform();
  if (!t || !rt) return;
  NativeSize(*rt, {float(t->width()) * uvRect_.width, float(t->height()) * uvRect_.height});
  SetAllDirty();
}

Texture* RawImage::mainTexture() const {
  Texture* t = texture();
  return t ? t : Graphic::mainTexture();
}

bool RawImage::PlainQuad(Rect& rect, Rect& uv) const {
  rect = GetPixelAdjustedRect();
  uv = uvRect_;
  return true;
}

}  // namespace engine
