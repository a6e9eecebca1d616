/*
 * Fills, selects in, disables and listens to the dropdown found on a node that a script passes in.
 * Most helpers go through DropdownOf, which throws when there is no dropdown; the public helper
 * decides whether that becomes a log line or reaches the caller. Filling builds a fresh option
 * list, hands it over, selects a value and then sets the captions from the option really selected.
 */
#include "ui/DropdownUI.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "startup/ResourceManager.h"

namespace hostui {
namespace {

engine::Dropdown& DropdownOf(engine::Node* node) {
  engine::Dropdown* d = node && !node->isDestroyed() ? node->GetComponent<engine::Dropdown>() : nullptr;
  if (!d) throw std::runtime_error(std::string("null reference: no dropdown on ") + (node ? "\"" + node->name() + "\"" : "a null node"));
  return *d;
}

}  // namespace

bool DropdownUI::CheckArray(const Names& array, int index) {
  return array && index >= 0 && index < static_cast<int>(array->size());
}

void DropdownUI::SetDropdown(engine::Node* node, int value, const Names& texts, const Names& images) {
  try {
    engine::Dropdown& d = DropdownOf(node);
    // Clearing comes before the test for missing lists, so a call with neither list still empties
    // the dropdown.
    d.ClearOptions();
    if (!texts && !images) {
      engine::Log::Info("SetDropdown  null");
      return;
    }
    // The longer list sets the number of options: three texts and one picture give three options,
    // the last two without a picture.
    const std::size_t n = std::max(texts ? texts->size() : 0, images ? images->size() : 0);
    auto list = std::make_shared<engine::DropdownOptionList>();
    for (std::size_t i = 0; i < n; ++i) {
      auto option = std::make_shared<engine::DropdownOption>();
      if (CheckArray(texts, int(i))) option->text = (*texts)[i];
      if (CheckArray(images, int(i)))
        option->image = engine::Asset::SharedFrom(hostcore::ResourceManager::LoadAssetSprite("image", (*images)[i]));
      list->items.push_back(std::move(option));
    }
    d.AddOptions(*list);
    d.SetValue(value);
    const auto& items = d.options()->items;
    // The value is read back from the dropdown rather than taken from the argument; with no
    // options there is no current entry.
    const engine::DropdownOption* current =
        d.value() < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(d.value())].get() : nullptr;
    // The captions are touched only when the requested value lies inside the matching list: value
    // 5 with three texts leaves the caption text as the dropdown set it.
    if (engine::Text* caption = d.captionText.Get(d); caption && CheckArray(texts, value))
      caption->SetText(current ? current->text : "");
    if (engine::Image* caption = d.captionImage.Get(d); caption && CheckArray(images, value))
      caption->SetSprite(current ? current->image : nullptr);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("SetDropdown Error") + e.what());
  }
}

void DropdownUI::SetCurrentNode(engine::Node* node, int index) { DropdownOf(node).SetValue(index); }

void DropdownUI::DropdownEnabled(engine::Node* node) {
  try {
    DropdownOf(node).SetEnabled(false);
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
  }
}

void DropdownUI::AddDropdownOnValueChange(engine::Node* node, script::LuaFunction fn) {
  try {
    engine::Dropdown* d = node && !node->isDestroyed() ? node->GetComponent<engine::Dropdown>() : nullptr;
    if (!d || !fn) return;
    // The listener holds its own copy of the function, so it does not depend on the argument
    // outliving this call.
    d->onValueChanged.AddListener([fn](int index) {
      if (fn) fn.Call(index);
    });
  } catch (const std::exception& e) {
    engine::Log::Info(e.what());
  }
}

}  // namespace hostui
