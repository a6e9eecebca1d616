#pragma once
// The C++ types of the script-fillable callback slots, one per row of DelegateRows.h, named
// after the factory's creator names (Tebrix_NotificationToLua_DelegateOnPause, Lang_Action_int,
// ...). Host code declares its slots with these; a script function reaches them through the
// factory. Types of the same shape stay distinct, so each keeps its own script identity.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/scroller/ListCellView.h"
#include "engine/scroller/ListScroller.h"
#include "engine/ui/Camera.h"
#include "engine/ui/DropdownOption.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "net/mom/Result.h"
#include "script_delegates/Delegate.h"
#include "script_delegates/DelegateRows.h"
#include "script_runtime/LuaByteBuffer.h"
#include "script_runtime/LuaTable.h"
#include "script_runtime/Value.h"

namespace engine {
class AsyncOperation;
class Component;
class Font;
class HttpCertificate;
class HttpCertificateChain;
class HttpRequest;
class HttpResponse;
class HttpUri;
class MeshTextInfo;
class Node;
class Object;
class Transform;
}  // namespace engine

namespace script {

// The argument array of a Tebrix_CSFunction: each element reaches the script as its own
// argument, pushed by its kind; an absent array is a call without arguments.
using ObjectArray = std::optional<std::vector<Value>>;

// What the factory knows of a row, besides its type.
struct DelegateRowInfo {
  int number;
  const char* module;  // dotted script module, "" for the global table
  const char* name;    // the constructor's name in that module
};

template <class D>
struct DelegateTraits;  // defined for the types of the table only

#define HALL_DELEGATE_ALIAS(N, Module, Name, CppName, ...)                                  \
  using CppName = Delegate<__VA_ARGS__, DelegateRow<N>>;                                    \
  template <>                                                                               \
  struct DelegateTraits<CppName> {                                                          \
    static constexpr DelegateRowInfo kRow{N, Module, Name};                                 \
  };
HALL_DELEGATE_ROWS(HALL_DELEGATE_ALIAS)
#undef HALL_DELEGATE_ALIAS

}  // namespace script
