#pragma once
// A host-held Lua table. Dropping one is safe from any thread; reads are main thread only.

#include <string>

#include "script_runtime/LuaRef.h"

namespace script {

class LuaTable : public LuaRef {
 public:
  using LuaRef::LuaRef;
  // The field `key` as T, or `fallback` when missing or of another kind. Main thread only.
  template <class T>
  T Get(const std::string& key, T fallback = T()) const;
  // Sets the field `key` (raw set). Main thread only.
  template <class T>
  void Set(const std::string& key, const T& value) const;
};

}  // namespace script

#include "script_runtime/LuaCall.h"
