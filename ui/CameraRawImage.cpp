/*
 * Makes one render texture that the camera draws into and the raw image shows, shared by both
 * until the component is destroyed.
 */
#include "ui/CameraRawImage.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RenderTexture.h"

namespace hostui {

void CameraRawImage::Start() {
  engine::Camera* cam = camera.Get(*this);
  engine::RawImage* image = rawImage.Get(*this);
  if (!cam || !image) {
    engine::Log::Error(std::string("CameraRawImage: no ") + (cam ? "raw image" : "camera") + " on \"" +
                       node()->name() + "\"");
    return;
  }
  cam->node()->SetActive(true);
  image->node()->SetActive(true);
  texture_ = engine::RenderTexture::New(kWidth, kHeight, 16, engine::RenderTextureFormat::ARGB32);
  cam->SetTargetTexture(texture_);
  image->SetTexture(texture_);
}

void CameraRawImage::OnDestroy() {
  // Null when Start stopped for want of a camera or an image, or never ran, so there is nothing to
  // undo.
  if (!texture_) return;
  // The camera and the picture let go of it only if they still show this one.
  if (engine::Camera* cam = camera.Get(*this); cam && cam->targetTexture() == texture_.get()) cam->SetTargetTexture(nullptr);
  if (engine::RawImage* image = rawImage.Get(*this); image && image->texture() == texture_.get()) image->SetTexture(nullptr);
  // Last, after the camera and the image have been detached from it.
  texture_->Release();
  texture_.reset();
}

}  // namespace hostui
