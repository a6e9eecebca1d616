// Crash-report classification and stack cleaning on arbitrary texts: no throw, no read outside
// the text; a found type and reason are trimmed pieces of the message; every cleaned line
// ends with a line feed and none is blank.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sdk/BuglyAgent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using hostcore::BuglyAgent;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (auto severity : {BuglyAgent::LogSeverity::LogError, BuglyAgent::LogSeverity::LogException}) {
    const auto c = BuglyAgent::Classify(severity, text, "");
    if (severity == BuglyAgent::LogSeverity::LogException && !c.type.empty() &&
        (text.find(c.type) == std::string::npos || text.find(c.reason) == std::string::npos))
      std::abort();
    if (!c.stack.empty() && c.stack[0] != '\n') std::abort();
  }
  const std::string cleaned = BuglyAgent::CleanStack(text);
  std::size_t begin = 0;
  while (begin < cleaned.size()) {
    const std::size_t end = cleaned.find('\n', begin);
    if (end == std::string::npos || end == begin) std::abort();
    begin = end + 1;
  }
  return 0;
}
