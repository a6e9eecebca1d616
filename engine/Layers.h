#pragma once
// The 32 layers: names to indices and back. The engine's own names are set at start
// (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"); the build names
// the others with SetName. Main thread only.

#include <string>
#include <initializer_list>
#include <string_view>

namespace engine {

class Layers {
 public:
  Layers() = delete;
  static constexpr int kCount = 32;

  // -1 when no layer has the name (names compare exactly).
  static int NameToLayer(std::string_view name);
  // "" for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // Ignored for an index outside 0..31.
  static void SetName(int layer, std::string name);
  // Back to the engine's own names.
  static void Reset();
  // The bit of each named layer that exists, or-ed (unknown names add nothing).
  static unsigned GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
