/*
 * Adapts a script function into a native link callback.
 */
#include "ui/rich_text/RichTextDelegateUtil.h"

namespace hostui {

RichTextDelegateUtil::StringDelegate RichTextDelegateUtil::LinkDelegate(script::LuaFunction func) {
  return StringDelegate([func = std::move(func)](const std::string& arg) {
    // Tested at each call, not once when wrapping.
    if (!func.IsNone()) func.Call(arg);
  });
}

}  // namespace hostui
