#pragma once
// DropdownUI: static helpers with which scripts fill a node's dropdown with texts and pictures
// (pictures from the asset bundle "image"), select an entry, disable it and hear its changes.
// The filling, disabling and listening helpers log what fails instead of raising; selecting on
// a node without a dropdown raises. Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "script_runtime/LuaFunction.h"

namespace engine {
class Node;
}

namespace hostui {

class DropdownUI {
 public:
  using Names = std::optional<std::vector<std::string>>;

  static void SetDropdown(engine::Node* node, int value, const Names& texts, const Names& images);
  // std::runtime_error without a dropdown on the node.
  static void SetCurrentNode(engine::Node* node, int index);
  static void DropdownEnabled(engine::Node* node);
  static void AddDropdownOnValueChange(engine::Node* node, script::LuaFunction fn);

 private:
  static bool CheckArray(const Names& array, int index);
};

}  // namespace hostui
