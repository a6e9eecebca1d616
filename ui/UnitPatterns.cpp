// Compiles patterns into a list and tests UTF-16 input against them in order until one matches.
// Add keeps an entry even when compiling fails, so indexes follow the order of the calls and
// Matches skips entries without code. All patterns share one Context, whose match data is
// overwritten by each run. The width macro must come before pcre2.h so that the unsuffixed names
// mean the 16-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 16
#include "ui/UnitPatterns.h"

#include <pcre2.h>

#include "engine/Log.h"
#include "engine/Utf8.h"

namespace hostui {

struct UnitPatterns::Pattern {
  std::string source;
  pcre2_code* code = nullptr;
  // Mutable because Matches is const yet has to remember that the warning was given.
  mutable bool limitLogged = false;
  // pcre2_code_free ignores null, so an entry that failed to compile needs no check.
  ~Pattern() { pcre2_code_free(code); }
};

struct UnitPatterns::Context {
  pcre2_match_context* match = pcre2_match_context_create(nullptr);
  pcre2_match_data* data = pcre2_match_data_create(1, nullptr);
  Context() {
    pcre2_set_match_limit(match, kMatchLimit);
    pcre2_set_depth_limit(match, kDepthLimit);
  }
  ~Context() {
    pcre2_match_data_free(data);
    pcre2_match_context_free(match);
  }
};

UnitPatterns::UnitPatterns() : context_(std::make_unique<Context>()) {}
// Defined here because unique_ptr needs the complete Pattern and Context types to delete them.
UnitPatterns::~UnitPatterns() = default;

void UnitPatterns::Add(std::string_view pattern) {
  auto p = std::make_unique<Pattern>();
  p->source = std::string(pattern);
  const std::u16string units = engine::Utf8ToUtf16(pattern);
  int error = 0;
  PCRE2_SIZE offset = 0;
  p->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(units.data()), units.size(), PCRE2_ALT_BSUX | PCRE2_UCP,
                          &error, &offset, nullptr);
  if (!p->code) {
    PCRE2_UCHAR message[256];
    const int n = pcre2_get_error_message(error, message, sizeof message / sizeof message[0]);
    const std::u16string text(reinterpret_cast<const char16_t*>(message), n > 0 ? std::size_t(n) : 0);
    engine::Log::Error("Input filter pattern \"" + p->source + "\" does not compile at " + std::to_string(offset) +
                       ": " + engine::Utf16ToUtf8(text));
  }
  patterns_.push_back(std::move(p));
}

void UnitPatterns::Clear() { patterns_.clear(); }

bool UnitPatterns::compiled(std::size_t index) const {
  return index < patterns_.size() && patterns_[index]->code != nullptr;
}

bool UnitPatterns::Matches(const char16_t* units, std::size_t count) const {
  const auto subject = reinterpret_cast<PCRE2_SPTR>(units);
  for (const auto& p : patterns_) {
    if (!p->code) continue;
    const int rc = pcre2_match(p->code, subject, count, 0, 0, context_->data, context_->match);
    // The match data holds a single offset pair, so a matching pattern with capture groups can
    // return 0; that is a match too.
    if (rc >= 0) return true;
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT) {
      if (!p->limitLogged)
        engine::Log::Warning("Input filter pattern \"" + p->source + "\" reached its match limit: taken as no match");
      p->limitLogged = true;
    }
  }
  return false;
}

}  // namespace hostui
