#pragma once
// The parts of an HTTP/1.x response head the transfer layer reads: the status line, header
// lines, Content-Length and Content-Range. Input comes from the network: every parser takes
// any bytes and answers "not understood" rather than guessing. Safe from any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct StatusLine {
  int status = 0;      // 100..999
  std::string reason;  // as sent, possibly empty
};

struct ContentRange {
  std::int64_t first = 0;   // first byte of the part
  std::int64_t last = -1;   // last byte; -1 in "bytes */N"
  std::int64_t total = -1;  // whole length; -1 for "*"
};

// "HTTP/1.1 404 Not Found" (also "HTTP/2 200"); the line may end in CR LF.
std::optional<StatusLine> ParseStatusLine(std::string_view line);
// "Name: value" with the value trimmed; nothing for a line without a colon or name.
std::optional<std::pair<std::string, std::string>> ParseHeaderLine(std::string_view line);
// A decimal length without sign; nothing for anything else or above 2^62.
std::optional<std::int64_t> ParseContentLength(std::string_view value);
// "bytes A-B/N", "bytes A-B/*", "bytes */N"; nothing when malformed or A > B.
std::optional<ContentRange> ParseContentRange(std::string_view value);
// The first header of that name, case ignored.
const std::string* FindHeader(const HeaderList& headers, std::string_view name);
// The standard reason phrase of a status code, "" when there is none.
std::string_view StandardReason(int status);

}  // namespace engine
