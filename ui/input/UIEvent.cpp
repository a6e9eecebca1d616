#include "ui/input/UIEvent.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "script_runtime/Bindings.h"
#include "ui/lists/DecimalName.h"
#include "ui/lists/WendleRect.h"

namespace hostui {
namespace {

std::string ClassName(const std::exception& e) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : typeid(e).name();
  std::free(name);
  return out;
}

engine::Node* NodeOf(engine::Transform* t) {
  if (!t || t->isDestroyed()) throw std::invalid_argument("the node is null or destroyed");
  return t->node();
}

template <class C>
C& Need(engine::Transform* t, const char* kind) {
  engine::Node* n = NodeOf(t);
  C* c = n->GetComponent<C>();
  if (!c) throw std::runtime_error(std::string("no ") + kind + " to set on '" + n->name() + "'");
  return *c;
}

// One registration's holder: the script function, kept for as long as the control's event
// keeps the listener. A released or absent function makes the call do nothing.
template <class V>
struct Holder {
  script::LuaFunction fn;
  void operator()(V value) const {
    if (!fn.IsNone()) fn.Call(value);
  }
};

template <class C, class V>
void Register(const char* logName, const char* operation, engine::Transform* node, script::LuaFunction fn,
              engine::UiEvent<V> C::*event) {
  auto holder = std::make_shared<Holder<V>>(Holder<V>{std::move(fn)});
  UIEvent::Guarded(logName, operation, [&] {
    C* control = NodeOf(node)->GetComponent<C>();
    if (!control) return;
    (control->*event).AddListener([holder](V value) { (*holder)(value); });
  });
}

}  // namespace

void UIEvent::Guarded(const char* logName, const char* operation, const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    engine::Log::Info(std::string("function ") + logName + " is error: " + ClassName(e) + ": " + e.what() +
                      " (UIEvent." + operation + ")");
  }
}

void UIEvent::AddScrollRectOnValueChange(engine::Transform* node, script::LuaFunction fn) {
  Register("AddScrollRectValueChange", "AddScrollRectOnValueChange", node, std::move(fn),
           &engine::ScrollView::onValueChanged);
}
void UIEvent::AddToggleValueChange(engine::Transform* node, script::LuaFunction fn) {
  Register("AddToggleValueChange", "AddToggleValueChange", node, std::move(fn), &engine::Toggle::onValueChanged);
}
void UIEvent::AddScrollBarOnValueChange(engine::Transform* node, script::LuaFunction fn) {
  Register("AddScrollBarOnValueChange", "AddScrollBarOnValueChange", node, std::move(fn),
           &engine::Scrollbar::onValueChanged);
}
void UIEvent::AddSliderOnValueChange(engine::Transform* node, script::LuaFunction fn) {
  Register("AddSliderOnValueChange", "AddSliderOnValueChange", node, std::move(fn), &engine::Slider::onValueChanged);
}
void UIEvent::AddInputFieldOnValueChange(engine::Transform* node, script::LuaFunction fn) {
  Register("AddInputFieldOnValueChange", "AddInputFieldOnValueChange", node, std::move(fn),
           &engine::InputField::onValueChanged);
}
void UIEvent::AddInputFieldOnEndEdit(engine::Transform* node, script::LuaFunction fn) {
  Register("AddInputFieldOnEndEdit", "AddInputFieldOnEndEdit", node, std::move(fn), &engine::InputField::onEndEdit);
}
void UIEvent::AddDropdownValueChange(engine::Transform* node, script::LuaFunction fn) {
  Register("AddDropdownValueChange", "AddDropdownValueChange", node, std::move(fn), &engine::Dropdown::onValueChanged);
}

void UIEvent::SetVerticalLayoutGroupSpacing(engine::Transform* node, float spacing, int childAligmentType) {
  Guarded("SetVerticalLayoutGroupSpacing", "SetVerticalLayoutGroupSpacing", [&] {
    auto& group = Need<engine::VerticalLayoutGroup>(node, "VerticalLayoutGroup");
    group.SetSpacing(spacing);
    group.SetChildAlignment(static_cast<engine::TextAnchor>(std::clamp(childAligmentType, 0, 8)));
  });
}

void UIEvent::SetHorizontalLayoutGroupSpacing(engine::Transform* node, float spacing, int padleft) {
  Guarded("SetHorizontalLayoutGroupSpacing", "SetHorizontalLayoutGroupSpacing", [&] {
    auto& group = Need<engine::HorizontalLayoutGroup>(node, "HorizontalLayoutGroup");
    group.SetSpacing(spacing);
    const std::shared_ptr<engine::RectOffset>& old = group.padding();
    auto padding = std::make_shared<engine::RectOffset>(old ? *old : engine::RectOffset{});
    padding->left = padleft;
    group.SetPadding(padding);
  });
}

void UIEvent::SetScrollRectVerticalNormalizedPosition(engine::Transform* node, float position) {
  Guarded("SetScrollRectVerticalNormalizedPosition", "SetScrollRectVerticalNormalizedPosition",
          [&] { Need<engine::ScrollView>(node, "ScrollView").SetVerticalNormalizedPosition(position); });
}

void UIEvent::SetScrollRectHorizontalNormalizedPosition(engine::Transform* node, float position) {
  Guarded("SetScrollRectHhorizontalNormalizedPosition", "SetScrollRectHorizontalNormalizedPosition",
          [&] { Need<engine::ScrollView>(node, "ScrollView").SetHorizontalNormalizedPosition(position); });
}

void UIEvent::BtnInteractable(engine::Transform* node, bool b) {
  Need<engine::Button>(node, "Button").SetInteractable(b);
}

engine::RectTransform* UIEvent::GetChildTrans(engine::Transform* node, int key) {
  engine::Node* parent = NodeOf(node);
  std::map<int, engine::RectTransform*> byNumber;
  for (engine::Node* child : parent->children()) {
    auto* rect = dynamic_cast<engine::RectTransform*>(child->transform());
    if (!rect) throw std::invalid_argument("child '" + child->name() + "' of '" + parent->name() + "' is no UI node");
    const auto number = ReadDecimalName(child->name());
    if (!number) throw std::invalid_argument("child name '" + child->name() + "' is no 32-bit decimal number");
    if (!byNumber.emplace(*number, rect).second)
      throw std::invalid_argument("two children of '" + parent->name() + "' are numbered " + std::to_string(*number));
  }
  auto it = byNumber.find(key);
  return it == byNumber.end() ? nullptr : it->second;
}

engine::RectTransform* UIEvent::TableKey(int key) { return WendleRect::rectDic().Get(key); }

}  // namespace hostui
