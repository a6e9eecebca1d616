/*
 * Keeps a chosen index within a shared option list, mirrors it in the caption, and builds the open
 * list from clones. SetValue and SetOptions go through Set, which clamps, redraws and then
 * notifies. Show stores the clone in list_, which also marks the dropdown as open until Hide
 * resets it.
 */
#include "engine/ui/Dropdown.h"

#include "engine/NodeTemplate.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void Dropdown::SetOptions(std::shared_ptr<DropdownOptionList> list) {
  // Null becomes an empty list, because the other methods dereference options_ unchecked.
  options_ = list ? std::move(list) : std::make_shared<DropdownOptionList>();
  // A shorter list pulls the value in silently: 4 becomes 2 with three options.
  Set(value_, false);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options_->items.push_back(std::make_shared<DropdownOption>(t));
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::shared_ptr<Sprite>>& images) {
  for (const auto& i : images) options_->items.push_back(std::make_shared<DropdownOption>("", i));
  RefreshShownValue();
}

void Dropdown::AddOptions(const DropdownOptionList& list) {
  // Options are copied, so later edits to the source's options do not show here; null entries are
  // dropped.
  for (const auto& o : list.items)
    if (o) options_->items.push_back(std::make_shared<DropdownOption>(*o));
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  // Empties the shared list itself, so other holders see it empty too.
  options_->items.clear();
  value_ = 0;
  RefreshShownValue();
}

int Dropdown::Clamp(int v) const {
  const int n = static_cast<int>(options_->items.size());
  if (n == 0 || v < 0) return 0;
  return v >= n ? n - 1 : v;
}

void Dropdown::Set(int v, bool notify) {
  v = Clamp(v);
  const bool changed = v != value_;
  value_ = v;
  RefreshShownValue();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  const auto& items = options_->items;
  // Outside holders can shorten the list without Set running, so the index is checked again; past
  // the end, the caption is blanked.
  const DropdownOption* chosen = value_ < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(value_)].get()
                                                                         : nullptr;
  if (Text* t = captionText.Get(*this)) t->SetText(chosen ? chosen->text : "");
  if (Image* i = captionImage.Get(*this)) {
    i->SetSprite(chosen ? chosen->image : nullptr);
    i->SetEnabled(chosen && chosen->image);
  }
}

void Dropdown::Show() {
  if (!Usable() || IsExpanded()) return;
  Node* tpl = templateNode.Get(*this);
  if (!tpl) return;
  Node* list = NodeTemplate::Clone(*tpl, node());
  if (!list) return;
  list->SetName("Dropdown List");
  list_ = list;
  Node* content = list->FindChild("Viewport/Content");
  Node* proto = content ? content->FindChild("Item") : nullptr;
  if (!proto) {
    list->SetActive(true);
    return;
  }
  const auto items = options_->items;  // a listener may edit the options meanwhile
  for (std::size_t i = 0; i < items.size(); ++i) {
    Node* item = NodeTemplate::Clone(*proto, content);
    item->SetName("Item");
    if (Node* label = item->FindChild("Item Label"))
      if (Text* t = label->GetComponent<Text>()) t->SetText(items[i] ? items[i]->text : "");
    if (Node* picture = item->FindChild("Item Image"))
      if (Image* im = picture->GetComponent<Image>()) {
        im->SetSprite(items[i] ? items[i]->image : nullptr);
        im->SetEnabled(items[i] && items[i]->image);
      }
    if (Toggle* toggle = item->GetComponent<Toggle>()) {
      // Set before the listener is attached and without notification, so marking the chosen item
      // cannot close the list.
      toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
      const int index = static_cast<int>(i);
      // The toggle holds a handle, not a bare pointer, so a click after the dropdown is gone does
      // nothing.
      Handle<Dropdown> self(this);
      toggle->onValueChanged.AddListener([self, index](bool) {
        if (Dropdown* d = self.get()) {
          d->SetValue(index);
          d->Hide();
        }
      });
    }
    item->SetActive(true);
  }
  // Removes the clone's own prototype once all items are copied from it, before the list is shown;
  // the template keeps its Item for the next Show.
  Object::DestroyImmediate(proto);
  list->SetActive(true);
}

void Dropdown::Hide() {
  // Destroy, not DestroyImmediate, since this can run inside a listener of a toggle in that very
  // list.
  if (Node* list = list_.get()) Object::Destroy(list);
  list_.reset();
}

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

EventMask Dropdown::HandledEvents() const {
  // Delivery checks this mask before calling OnEvent, so a kind handled there must be included
  // here.
  return Selectable::HandledEvents() | EventBits(EventKind::PointerClick, EventKind::Submit);
}

void Dropdown::OnEvent(EventKind kind, EventData& data) {
  if (kind == EventKind::PointerClick || kind == EventKind::Submit) {
    Show();
    return;
  }
  Selectable::OnEvent(kind, data);
}

}  // namespace engine
