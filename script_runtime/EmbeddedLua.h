#pragma once
// The runtime's own Lua library (script_runtime/lua/*.lua), compiled into the binary at build
// time so it is versioned with the C++ that relies on it. Run in this order when a state starts.

#include <span>
#include <string_view>

namespace script {

struct EmbeddedScript {
  const char* name;
  std::string_view source;
};

std::span<const EmbeddedScript> EmbeddedScripts();

}  // namespace script
