/*
 * Start finds the child and keeps a handle to its image; pointer events then switch that image's
 * colour.
 */
#include "ui/ImageColor.h"

#include "engine/Node.h"
#include "engine/ui/Image.h"

namespace hostui {

void ImageColor::Start() {
  for (engine::Node* child : node()->children())
    if (child->name() == "Num") {
      img_ = child->GetComponent<engine::Image>();
      break;
    }
}

engine::EventMask ImageColor::HandledEvents() const {
  return engine::EventBits(engine::EventKind::PointerDown, engine::EventKind::PointerUp);
}

void ImageColor::OnEvent(engine::EventKind kind, engine::EventData&) {
  engine::Image* image = img_.get();
  if (!image) return;
  // Release sets plain white, not the colour the image had before the press.
  image->SetColor(kind == engine::EventKind::PointerDown ? engine::Color(1, 1, 1, 0.4f) : engine::Color::white());
}

}  // namespace hostui
