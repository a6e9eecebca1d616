#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mom {

// Composite formatting: "{0}", "{1}" ... are replaced by the matching argument; "{{" and "}}"
// stand for braces; an index without an argument is left as written.
std::string Format(std::string_view format, const std::vector<std::string>& args);

}  // namespace mom
