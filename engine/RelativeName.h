#pragma once
// The one test of a name that must stay below the folder it is joined onto (list keys,
// script-given names, bundle entry names): absolute names, ".." components, backslashes,
// NULs and drive letters are refused. Safe to call from any thread.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Why `name` is no plain relative path, or nothing when it is one. Empty names and empty or
// "." components are refused too: they would name the folder itself.
std::optional<std::string> RelativeNameRefusal(std::string_view name);

// `name` with NULs and control bytes shown as "?", for a log line about a refused name.
std::string PrintableName(std::string_view name);

}  // namespace engine
