#pragma once
// Mask: clips the maskable graphics below its node to its rect and refuses UI hits outside
// it. With showMaskGraphic off, the graphic on its own node is not drawn (it still masks).
// Main thread only.

#include "engine/ui/RaycastFilter.h"
#include "engine/ui/UiComponent.h"

namespace engine {

class Mask : public UiComponent, public RaycastFilter {
 public:
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool on);
  bool MaskEnabled() const { return IsActive(); }
  bool Accepts(Vector2 screenPoint, const Camera* camera) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnRectTransformDimensionsChange() override;

 private:
  bool showMaskGraphic_ = true;
};

}  // namespace engine
