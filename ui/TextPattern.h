#pragma once
// TextPattern: one regular expression over UTF-8 text (PCRE2's 8-bit library in UTF mode with
// Unicode properties), compiled once. Subjects must be valid UTF-8 (see Sanitized). Matches run
// under a match limit; reaching it ends the search as if nothing more matched. Main thread only.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hostui {

class TextPattern {
 public:
  struct Match {
    std::size_t begin = 0, end = 0;  // bytes of the whole match
    std::vector<std::string_view> groups;  // group 0 is the whole match
  };

  // Throws std::logic_error when the pattern does not compile (patterns are the program's own).
  TextPattern(std::string_view pattern, bool dotAll);
  ~TextPattern();
  TextPattern(const TextPattern&) = delete;
  TextPattern& operator=(const TextPattern&) = delete;

  // Each match in order; `fn` answers false to stop.
  void ForEach(std::string_view subject, const std::function<bool(const Match&)>& fn) const;
  // The subject with every match removed.
  std::string RemoveAll(std::string_view subject) const;

  // `text` with each ill-formed byte replaced by U+FFFD, as the text generator reads it.
  static std::string Sanitized(std::string_view text);

 private:
  void* code_ = nullptr;
  void* data_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace hostui
