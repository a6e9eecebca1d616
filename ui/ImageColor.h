#pragma once
// ImageColor: dims the UI image of the direct child "Num" (white at 0.4 alpha) while the pointer
// is held down on its node; without that child or image it does nothing. Main thread only.

#include "engine/Behaviour.h"
#include "engine/ui/EventHandler.h"

namespace engine {
class Image;
}

namespace hostui {

class ImageColor : public engine::Behaviour, public engine::EventHandler {
 public:
  engine::Image* img() const { return img_.get(); }
  engine::EventMask HandledEvents() const override;
  void OnEvent(engine::EventKind kind, engine::EventData& data) override;

 protected:
  void Start() override;

 private:
  engine::Handle<engine::Image> img_;
};

}  // namespace hostui
