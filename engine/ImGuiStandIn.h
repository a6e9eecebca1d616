#pragma once
// The immediate-mode GUI pass of a headless engine: handlers registered here draw on every
// pass, and each draw call is recorded (kind, rectangle, text, colour) so tests and tools can
// read what a pass drew. A button reports a press when the pass was started with its caption
// among the clicks. Nothing is rasterised. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class ImGuiStandIn {
 public:
  ImGuiStandIn() = delete;

  enum class Kind { Texture, Label, Button };
  struct DrawCall {
    Kind kind;
    Rect rect;
    std::string text;  // label text or button caption; empty for textures
    Color color;       // the GUI colour at the call
    int textureWidth = 0, textureHeight = 0;
  };
  using HandlerId = std::uint64_t;

  static HandlerId AddHandler(std::function<void()> onGui);
  static void RemoveHandler(HandlerId id);
  // One pass: clears the record, then calls every handler in the order added.
  static void RunPass(std::vector<std::string> clickedButtons = {});
  static const std::vector<DrawCall>& LastPass();

  // Drawing, from inside a handler.
  static void DrawTexture(const Rect& rect, int textureWidth, int textureHeight);
  static void Label(const Rect& rect, const std::string& text);
  static bool Button(const Rect& rect, const std::string& caption);
  static Color& color();
};

}  // namespace engine
