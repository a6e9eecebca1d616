// Crash-report classification and stack cleaning on arbitrary texts: no throw, no read outside
// the text; a found type and reason are trimmed pieces of the message; every cleaned line
// ends with a line feed and none is blank; the frame rewriting and the cleaning give what
// the plain replacements give, and so does the report's pass that does both at once.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sdk/BuglyAgent.h"
#include "tests/support/CrashStackReference.h"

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
  const auto frames = BuglyAgent::Classify(BuglyAgent::LogSeverity::LogError, "Unhandled Exception: A.B: " + text, "");
  const crashref::Unhandled want = crashref::Frames(text);
  if (frames.reason != want.reason || frames.stack != want.stack) std::abort();
  const auto fused = BuglyAgent::ClassifyAndClean(BuglyAgent::LogSeverity::LogError, "Unhandled Exception: A.B: " + text, "");
  if (fused.reason != want.reason || fused.stack != crashref::CleanStack(want.stack)) std::abort();
  const std::string cleaned = BuglyAgent::CleanStack(text);
  if (cleaned != crashref::CleanStack(text)) std::abort();
  std::size_t begin = 0;
  while (begin < cleaned.size()) {
    const std::size_t end = cleaned.find('\n', begin);
    if (end == std::string::npos || end == begin) std::abort();
    begin = end + 1;
  }
  return 0;
}
