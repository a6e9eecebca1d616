#pragma once
// SortingLayer: the named draw layers of canvases and renderers, drawn in list order.
// "Default" (id 0) is always first; a build adds the others. Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SortingLayer {
  int id = 0;
  std::string name;
  int value = 0;  // place in the draw order, 0 first

  static std::vector<SortingLayer> layers();
  // Appends a layer (drawn after those before it); answers its id (the existing one's when
  // the name is taken). An empty name is refused: answers 0.
  static int Add(std::string name);
  // 0 ("Default") for an unknown name.
  static int NameToID(std::string_view name);
  // "" for an unknown id.
  static std::string IDToName(int id);
  static bool IsValid(int id);
  // The layer's place in the draw order; 0 for an unknown id.
  static int GetLayerValueFromID(int id);
  static int GetLayerValueFromName(std::string_view name) { return GetLayerValueFromID(NameToID(name)); }
  // Back to "Default" alone (tests).
  static void ResetToDefault();
};

}  // namespace engine
