// Engine.Input: keys by name ("escape", "a", "left shift") or by key code number.

#include "engine/Input.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {

void RegisterEngineInput(Binder& b) {
  using engine::Input;
  using engine::KeyCode;
  b.BeginClass<Input>("Input")
      .Static("GetKey", static_cast<bool (*)(std::string_view)>(&Input::GetKey))
      .Static("GetKey", static_cast<bool (*)(KeyCode)>(&Input::GetKey))
      .Static("GetKeyDown", static_cast<bool (*)(std::string_view)>(&Input::GetKeyDown))
      .Static("GetKeyDown", static_cast<bool (*)(KeyCode)>(&Input::GetKeyDown))
      .Static("GetKeyUp", static_cast<bool (*)(std::string_view)>(&Input::GetKeyUp))
      .Static("GetKeyUp", static_cast<bool (*)(KeyCode)>(&Input::GetKeyUp))
      .StaticGetter("anyKey", &Input::anyKey)
      .StaticGetter("anyKeyDown", &Input::anyKeyDown)
      .StaticGetter("touchCount", &Input::touchCount)
      .StaticProperty("multiTouchEnabled", &Input::multiTouchEnabled, &Input::SetMultiTouchEnabled)
      .StaticGetter("mousePosition", &Input::mousePosition)
      .StaticGetter("mouseScrollDelta", &Input::mouseScrollDelta)
      .StaticGetter("acceleration", &Input::acceleration)
      .Static("GetMouseButton", &Input::GetMouseButton)
      .Static("GetMouseButtonDown", &Input::GetMouseButtonDown)
      .Static("GetMouseButtonUp", &Input::GetMouseButtonUp);
}

}  // namespace script
