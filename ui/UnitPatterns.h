#pragma once
// UnitPatterns: a list of regular expressions over UTF-16 units (PCRE2's 16-bit library, not in
// UTF mode, so a lone surrogate is a valid subject; "\uHHHH" names a code point; Unicode
// properties on). Each pattern is compiled once when added; one that does not compile is
// logged once with PCRE2's message and offset and skipped. Matches run under match and depth
// limits: reaching one counts as no match and is logged once per pattern, so no pattern can
// hang the main thread. Main thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hostui {

class UnitPatterns {
 public:
  static constexpr unsigned kMatchLimit = 100000;
  static constexpr unsigned kDepthLimit = 1000;

  UnitPatterns();
  ~UnitPatterns();
  UnitPatterns(const UnitPatterns&) = delete;
  UnitPatterns& operator=(const UnitPatterns&) = delete;

  // `pattern` is UTF-8 text.
  void Add(std::string_view pattern);
  void Clear();
  std::size_t size() const { return patterns_.size(); }
  bool empty() const { return patterns_.empty(); }
  // Whether the pattern at `index` compiled.
  bool compiled(std::size_t index) const;
  // True when a pattern, tried in order, matches somewhere in the units.
  bool Matches(const char16_t* units, std::size_t count) const;

 private:
  struct Pattern;
  struct Context;
  std::vector<std::unique_ptr<Pattern>> patterns_;
  std::unique_ptr<Context> context_;
};

}  // namespace hostui
