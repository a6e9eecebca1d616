#pragma once
// One option of a dropdown (a text, a picture, or both) and the shared list of them: a script
// holding the list edits the dropdown's own. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/Sprite.h"

namespace engine {

struct DropdownOption {
  std::string text;
  std::shared_ptr<Sprite> image;

  DropdownOption() = default;
  explicit DropdownOption(std::string t, std::shared_ptr<Sprite> i = nullptr) : text(std::move(t)), image(std::move(i)) {}
};

struct DropdownOptionList {
  std::vector<std::shared_ptr<DropdownOption>> items;
};

}  // namespace engine
