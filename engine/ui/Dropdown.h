#pragma once
// Dropdown: a list of text-and-picture options, a value (the chosen index, clamped to the
// options) shown in the caption text and image. Show clones the inactive "Template" child as
// "Dropdown List" with one "Item" (its "Item Label", and "Item Image" when the template has
// one) per option under "Viewport/Content", the chosen item's toggle on; choosing an item
// sets the value and hides the list. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/DropdownOption.h"
#include "engine/ui/NodeRef.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Image;
class Text;

class Dropdown : public Selectable {
 public:
  using Option = DropdownOption;

  NodeRef templateNode{"Template"};
  ComponentRef<Text> captionText;
  ComponentRef<Image> captionImage;
  UiEvent<int> onValueChanged{this};

  const std::shared_ptr<DropdownOptionList>& options() const { return options_; }
  void SetOptions(std::shared_ptr<DropdownOptionList> list);
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<std::shared_ptr<Sprite>>& images);
  void AddOptions(const DropdownOptionList& list);
  void ClearOptions();

  // Clamped to the options (0 with none); onValueChanged when it changed.
  int value() const { return value_; }
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  // Writes the chosen option to the caption.
  void RefreshShownValue();

  virtual void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }
  Node* list() const { return list_.get(); }

  EventMask HandledEvents() const override;
  void OnEvent(EventKind kind, EventData& data) override;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void Set(int v, bool notify);
  int Clamp(int v) const;

  std::shared_ptr<DropdownOptionList> options_ = std::make_shared<DropdownOptionList>();
  int value_ = 0;
  Handle<Node> list_;
};

}  // namespace engine
