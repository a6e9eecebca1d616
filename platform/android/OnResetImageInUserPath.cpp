#include "platform/android/OnResetImageInUserPath.h"

#include <memory>
#include <mutex>

#include "engine/Log.h"
#include "engine/Reflection.h"
#include "engine/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "startup/Util.h"

namespace hostcore {

OnResetImageInUserPath::OnResetImageInUserPath() {
  static std::once_flag declared;
  std::call_once(declared, [] {
    engine::Reflection::Declare<OnResetImageInUserPath>("OnResetImageInUserPath")
        .Field("Target", &OnResetImageInUserPath::Target)
        .Field("ImageName", &OnResetImageInUserPath::ImageName);
  });
}

void OnResetImageInUserPath::Start() {
  const std::string path = Util::userPath() + ImageName;
  engine::Node* target = Target.Get(*this);
  if (!Util::HasFile(path) || !target) return;
  const std::optional<Util::Bytes> bytes = Util::ReadBytes(path);
  if (!bytes) return;
  auto texture = std::make_shared<engine::Texture2D>(2, 2);
  std::string error;
  if (!texture->LoadImage(bytes->data(), bytes->size(), error)) {
    engine::Log::Warning("OnResetImageInUserPath: " + path + ": " + error);
    return;
  }
  if (auto* image = target->GetComponent<engine::RawImage>()) image->SetTexture(texture);
  if (auto* rect = dynamic_cast<engine::RectTransform*>(target->transform()))
    rect->SetSizeDelta({float(texture->width()), float(texture->height())});
}

}  // namespace hostcore
