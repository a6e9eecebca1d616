#pragma once
// NativeShareUtil: opens the phone's share sheet for a text or an image described by a small
// JSON object ("title", "text", "createdFileName", "target": [{packageName, className}]) and
// calls the script back with the result code (0 unknown, 1 shared, 2 not shared; others
// pass through) and the picked app. A description that is not an object, or a target
// without both names, fails the call (std::invalid_argument) before any sheet opens.
// Main thread only.

#include <string>

#include "engine/Behaviour.h"
#include "engine/Texture2D.h"
#include "script_runtime/LuaFunction.h"

namespace hostcore {

class NativeShareUtil : public engine::Behaviour {
 public:
  static void ShareText(const std::string& jsonStr, script::LuaFunction callback = {});
  static void ShareTexture(engine::Texture2D* texture, const std::string& jsonStr, script::LuaFunction callback = {});

  // The name the image is shared under: the last component of `requested`, "Image.png"
  // when that is empty, "." or "..".
  static std::string FileName(const std::string& requested);
};

}  // namespace hostcore
