#pragma once
// Image: draws a sprite over its rect (the white texture in its colour when it has none) as
// one quad, corners bottom-left, top-left, top-right, bottom-right, with the sprite rect's
// UVs; preserveAspect fits the sprite's aspect inside the rect around the pivot. Its layout
// input is the sprite's size. RawImage draws any Texture (a Texture2D or a RenderTexture)
// through a UV rect. Main thread only.

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine {

class Sprite;

class Image : public MaskedGraphic, public LayoutInput {
 public:
  Sprite* sprite() const;
  const std::shared_ptr<Sprite>& sharedSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on);
  // Pixels of the sprite per canvas unit (sprites have 100 per unit, like the canvas).
  float pixelsPerUnit() const;
  // Sizes the rect to the sprite (anchors brought together).
  void SetNativeSize();

  Texture* mainTexture() const override;
  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }

 protected:
  // Final: the quad the rebuild rewrites in place is the one PlainQuad describes.
  void PopulateMesh(MeshBuilder& mb) final { Graphic::PopulateMesh(mb); }
  bool PlainQuad(Rect& rect, Rect& uv) const final;

 private:
  std::shared_ptr<Sprite> sprite_;
  bool preserveAspect_ = false;
};

class RawImage : public MaskedGraphic {
 public:
  Texture* texture() const;
  const std::shared_ptr<Texture>& sharedTexture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> t);
  Rect uvRect() const { return uvRect_; }
  void SetUvRect(Rect r);
  // Sizes the rect to the texture's pixels within the UV rect.
  void SetNativeSize();

  Texture* mainTexture() const override;

 protected:
  void PopulateMesh(MeshBuilder& mb) final { Graphic::PopulateMesh(mb); }
  bool PlainQuad(Rect& rect, Rect& uv) const final;

 private:
  std::shared_ptr<Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
