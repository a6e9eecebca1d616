#pragma once
// CaptureScreenUtil: takes a screenshot of the whole screen at the end of a frame, hands the
// texture to a callback on the next frame and stores it as PNG at Util::captureScreenPath().
// Main thread only.

#include <functional>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "engine/Texture2D.h"

namespace hostcore {

class CaptureScreenUtil : public engine::Behaviour {
 public:
  using Callback = std::function<void(std::shared_ptr<engine::Texture2D>)>;

  // The component, from the creation of its node; null before and after.
  static CaptureScreenUtil* instance();

  // Starts an independent capture routine and returns at once; an empty callback still
  // writes the file.
  void CaptureScreenShot(Callback callback);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Capture(Callback callback);
};

}  // namespace hostcore
