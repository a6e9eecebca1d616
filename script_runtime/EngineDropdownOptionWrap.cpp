// Engine.UI.Dropdown's Option and the option list of Lang.Collections.Generic (Find, ForEach
// and Sort take the option callbacks of rows 24 to 26).

#include <algorithm>
#include <stdexcept>

#include "engine/Sprite.h"
#include "engine/ui/DropdownOption.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"
#include "script_runtime/RowCallback.h"

namespace script {
namespace {

using engine::DropdownOption;
using engine::DropdownOptionList;
using Option = std::shared_ptr<DropdownOption>;
using List = std::shared_ptr<DropdownOptionList>;

Option NewOption() { return std::make_shared<DropdownOption>(); }
Option NewTextOption(std::string text) { return std::make_shared<DropdownOption>(std::move(text)); }
Option NewImageOption(engine::Sprite* image) {
  return std::make_shared<DropdownOption>(std::string(), engine::Asset::SharedFrom(image));
}
Option NewFullOption(std::string text, engine::Sprite* image) {
  return std::make_shared<DropdownOption>(std::move(text), engine::Asset::SharedFrom(image));
}
engine::Sprite* GetImage(DropdownOption* o) { return o->image.get(); }
void SetImage(DropdownOption* o, engine::Sprite* s) { o->image = engine::Asset::SharedFrom(s); }

List NewList() { return std::make_shared<DropdownOptionList>(); }
int Count(DropdownOptionList* l) { return static_cast<int>(l->items.size()); }
std::size_t Index(DropdownOptionList* l, int i) {
  if (i < 0 || i >= Count(l)) throw std::out_of_range("index " + std::to_string(i) + " is outside the list");
  return static_cast<std::size_t>(i);
}
void Add(DropdownOptionList* l, Option o) { l->items.push_back(std::move(o)); }
Option Get(DropdownOptionList* l, int i) { return l->items[Index(l, i)]; }
void Put(DropdownOptionList* l, int i, Option o) { l->items[Index(l, i)] = std::move(o); }
void Insert(DropdownOptionList* l, int i, Option o) {
  if (i != Count(l)) Index(l, i);
  l->items.insert(l->items.begin() + i, std::move(o));
}
void RemoveAt(DropdownOptionList* l, int i) { l->items.erase(l->items.begin() + static_cast<std::ptrdiff_t>(Index(l, i))); }
bool Remove(DropdownOptionList* l, Option o) {
  auto it = std::find(l->items.begin(), l->items.end(), o);
  if (it == l->items.end()) return false;
  l->items.erase(it);
  return true;
}
void Clear(DropdownOptionList* l) { l->items.clear(); }
bool Contains(DropdownOptionList* l, Option o) { return std::find(l->items.begin(), l->items.end(), o) != l->items.end(); }
int IndexOf(DropdownOptionList* l, Option o) {
  auto it = std::find(l->items.begin(), l->items.end(), o);
  return it == l->items.end() ? -1 : static_cast<int>(it - l->items.begin());
}

// The callbacks run script code that may edit the list: each works on a copy of the items.
using Predicate = RowCallback<24, bool(Option)>;
using Action = RowCallback<25, void(Option)>;
using Comparison = RowCallback<26, int(Option, Option)>;

Option Find(DropdownOptionList* l, Predicate match) {
  const std::function<bool(Option)>& f = match.function();
  if (!f) throw std::invalid_argument("match is null");
  for (const Option& o : std::vector<Option>(l->items))
    if (f(o)) return o;
  return nullptr;
}
void ForEach(DropdownOptionList* l, Action action) {
  const std::function<void(Option)>& f = action.function();
  if (!f) throw std::invalid_argument("action is null");
  for (const Option& o : std::vector<Option>(l->items)) f(o);
}
// Stable, and safe with a comparison that is not a consistent order.
void Sort(DropdownOptionList* l, Comparison comparison) {
  const std::function<int(Option, Option)>& f = comparison.function();
  if (!f) throw std::invalid_argument("comparison is null");
  std::vector<Option> items = l->items;
  std::stable_sort(items.begin(), items.end(), [&f](const Option& a, const Option& b) { return f(a, b) < 0; });
  l->items = std::move(items);
}

}  // namespace

void RegisterEngineDropdownOption(Binder& b) {
  b.BeginClass<DropdownOption>("Option")
      .Static("New", &NewOption)
      .Static("New", &NewTextOption)
      .Static("New", &NewImageOption)
      .Static("New", &NewFullOption)
      .Field("text", &DropdownOption::text)
      .Property("image", &GetImage, &SetImage);
}

void RegisterDropdownOptionList(Binder& b) {
  b.BeginClass<DropdownOptionList>("List_Engine_UI_Dropdown_Option")
      .Static("New", &NewList)
      .Getter("Count", &Count)
      .Method("Add", &Add)
      .Method("get_Item", &Get)
      .Method("set_Item", &Put)
      .Method("Insert", &Insert)
      .Method("RemoveAt", &RemoveAt)
      .Method("Remove", &Remove)
      .Method("Clear", &Clear)
      .Method("Contains", &Contains)
      .Method("IndexOf", &IndexOf)
      .Method("Find", &Find)
      .Method("ForEach", &ForEach)
      .Method("Sort", &Sort);
}

}  // namespace script
