/*
 * Turns single lines and field values of a response head into typed values, keeping no state
 * between calls. Both length parsers go through one strict number reader, so a sign, a stray
 * character or an oversized number yields nothing instead of a partial value. Header names keep
 * the case they arrived in; case is folded only on lookup.
 */
#include "engine/HttpHead.h"

#include <charconv>

#include "engine/Ascii.h"

namespace engine {
namespace {

constexpr std::int64_t kMaxLength = std::int64_t{1} << 62;

// Accepts digits alone. from_chars stops at the first character it can't use, so the end pointer
// is compared too: "12a" reads as 12 but is refused. The test for a leading '-' matters for "-0",
// whose value 0 would pass v < 0. Nineteen digits can still overflow, which from_chars reports
// through ec.
std::optional<std::int64_t> Decimal(std::string_view s) {
  if (s.empty() || s.size() > 19) return std::nullopt;
  std::int64_t v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v < 0 || v > kMaxLength || s.front() == '-' ||
      s.front() == '+')
    return std::nullopt;
  return v;
}

}  // namespace

std::optional<StatusLine> ParseStatusLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (!line.starts_with("HTTP/")) return std::nullopt;
  // For "HTTP/1.1 404 Not Found" sp is 8, the code is "404" and the rest is " Not Found". "HTTP/2
  // 200" has exactly sp + 4 characters, so it passes with an empty reason.
  const std::size_t sp = line.find(' ');
  if (sp == std::string_view::npos || line.size() < sp + 4) return std::nullopt;
  const std::string_view code = line.substr(sp + 1, 3);
  int status = 0;
  for (char c : code) {
    if (c < '0' || c > '9') return std::nullopt;
    status = status * 10 + (c - '0');
  }
  // Three digits can't exceed 999, so only the lower bound needs a test; "099" is refused here.
  if (status < 100) return std::nullopt;
  std::string_view rest = line.substr(sp + 4);
  if (!rest.empty() && rest.front() != ' ') return std::nullopt;  // a code of four digits
  return StatusLine{status, std::string(AsciiTrim(rest))};
}

std::optional<std::pair<std::string, std::string>> ParseHeaderLine(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const std::string_view name = line.substr(0, colon);
  // Whitespace inside the name, as in "Host : x", refuses the whole line. Only the first colon
  // splits, so the value may hold more of them.
  for (char c : name)
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return std::nullopt;
  return std::pair{std::string(name), std::string(AsciiTrim(line.substr(colon + 1)))};
}

std::optional<std::int64_t> ParseContentLength(std::string_view value) { return Decimal(AsciiTrim(value)); }

std::optional<ContentRange> ParseContentRange(std::string_view value) {
  value = AsciiTrim(value);
  // substr clamps its count, so a value shorter than six characters simply fails the comparison.
  if (AsciiLower(value.substr(0, 6)) != "bytes ") return std::nullopt;
  value.remove_prefix(6);
  const std::size_t slash = value.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view span = value.substr(0, slash), whole = value.substr(slash + 1);
  ContentRange r;
  if (whole != "*") {
    const auto total = Decimal(whole);
    if (!total) return std::nullopt;
    r.total = *total;
  }
  if (span == "*") {
    if (r.total < 0) return std::nullopt;
    r.first = 0;
    r.last = -1;
    return r;
  }
  const std::size_t dash = span.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const auto first = Decimal(span.substr(0, dash)), last = Decimal(span.substr(dash + 1));
  // Positions count from zero, so last must stay below a known total: "0-499/500" passes,
  // "0-500/500" does not.
  if (!first || !last || *first > *last || (r.total >= 0 && *last >= r.total)) return std::nullopt;
  r.first = *first;
  r.last = *last;
  return r;
}

// The pointer leads into the caller's list and is valid only until that list changes or goes away.
// With duplicate names the earliest entry wins.
const std::string* FindHeader(const HeaderList& headers, std::string_view name) {
  const std::string lower = AsciiLower(name);
  for (const auto& [k, v] : headers)
    if (AsciiLower(k) == lower) return &v;
  return nullptr;
}

std::string_view StandardReason(int status) {
  switch (status) {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    default: return "";
  }
}

}  // namespace engine
