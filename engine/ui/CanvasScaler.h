#pragma once
// CanvasScaler: sets its root canvas's scale factor. Constant pixel size uses `scaleFactor`;
// scale with screen size compares the screen with the reference resolution:
//   match width or height: 2^lerp(log2(W / refW), log2(H / refH), match)
//   expand: the smaller ratio; shrink: the larger.
// It re-applies when the screen changes. While a screen or reference side is 0, or the
// factor comes out not finite, the canvas keeps the factor it has. Main thread only.

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine {

class Canvas;

class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode() const { return mode_; }
  void SetUiScaleMode(ScaleMode m);
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float f);
  Vector2 referenceResolution() const { return reference_; }
  void SetReferenceResolution(Vector2 r);
  ScreenMatchMode screenMatchMode() const { return match_; }
  void SetScreenMatchMode(ScreenMatchMode m);
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float v);  // clamped to [0, 1]
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float v);
  float physicalUnitDpi() const { return 96; }

  // The factor for a screen of that size (the current factor where none can be computed).
  float FactorFor(Vector2 screen, float current) const;
  // Sets the canvas's factor now.
  void Apply();

 protected:
  void AddRequiredComponents(Node& node) override;
  void OnEnable() override { Apply(); }
  void Update() override;

 private:
  ScaleMode mode_ = ScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1;
  Vector2 reference_{800, 600};
  ScreenMatchMode match_ = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight_ = 0;
  float referencePixelsPerUnit_ = 100;
  int lastW_ = -1, lastH_ = -1;
};

}  // namespace engine
