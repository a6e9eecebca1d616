#pragma once
// UIEvent: the scripts' road from a UI control to a script function, and a few run-time
// settings of controls. A registration makes one listener holder that keeps the function and
// is owned by the control's event (released with it); a missing control adds nothing. The
// registrations and the four layout and scroll settings log what goes wrong inside them as
// "function <name> is error: <class>: <message> (UIEvent.<operation>)" and return; two of
// them carry their historic misspellings in that line. The control on a node is the first
// of its kind on that very node (derived kinds count). Main thread only.

#include <functional>
#include <string>

#include "script_runtime/LuaFunction.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace hostui {

class UIEvent {
 public:
  static void AddScrollRectOnValueChange(engine::Transform* node, script::LuaFunction fn);
  static void AddToggleValueChange(engine::Transform* node, script::LuaFunction fn);
  static void AddScrollBarOnValueChange(engine::Transform* node, script::LuaFunction fn);
  static void AddSliderOnValueChange(engine::Transform* node, script::LuaFunction fn);
  static void AddInputFieldOnValueChange(engine::Transform* node, script::LuaFunction fn);
  static void AddInputFieldOnEndEdit(engine::Transform* node, script::LuaFunction fn);
  static void AddDropdownValueChange(engine::Transform* node, script::LuaFunction fn);

  static void SetVerticalLayoutGroupSpacing(engine::Transform* node, float spacing, int childAligmentType);
  static void SetHorizontalLayoutGroupSpacing(engine::Transform* node, float spacing, int padleft);
  static void SetScrollRectVerticalNormalizedPosition(engine::Transform* node, float position);
  static void SetScrollRectHorizontalNormalizedPosition(engine::Transform* node, float position);
  // No guard: a node without a button fails in the calling script.
  static void BtnInteractable(engine::Transform* node, bool b);

  // The direct child named by the decimal number `key`, or null; a child that is no UI node,
  // a name that is no such number, or two children of one number raise an error.
  static engine::RectTransform* GetChildTrans(engine::Transform* node, int key);
  // The cell the recycling lists' table holds for the data index, or null.
  static engine::RectTransform* TableKey(int key);

  // Runs `body` under the guard that logs as `logName` (tests and the operations above).
  static void Guarded(const char* logName, const char* operation, const std::function<void()>& body);
};

}  // namespace hostui
