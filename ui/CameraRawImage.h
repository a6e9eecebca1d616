#pragma once
// CameraRawImage: on its first frame lets `camera` draw into a 1136 × 640 render texture (16-bit
// depth, 32-bit ARGB) that `rawImage` shows, activating both nodes. Without either it logs an
// error and does nothing; the texture is released when the component is destroyed. Main thread
// only.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/ui/NodeRef.h"

namespace engine {
class Camera;
class RawImage;
class RenderTexture;
}  // namespace engine

namespace hostui {

class CameraRawImage : public engine::Behaviour {
 public:
  static constexpr int kWidth = 1136, kHeight = 640;

  engine::ComponentRef<engine::Camera> camera;
  engine::ComponentRef<engine::RawImage> rawImage;

  engine::RenderTexture* texture() const { return texture_.get(); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::RenderTexture> texture_;
};

}  // namespace hostui
