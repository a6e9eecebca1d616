// Owns one compiled PCRE2 pattern together with the match data and limits it runs with. ForEach is
// where the matcher runs, and RemoveAll builds on it by keeping the text between matches. ForEach
// is const but writes to the shared match data, so two threads must not search with one object.
// The width macro has to come before pcre2.h, which uses it to pick the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "ui/TextPattern.h"

#include <pcre2.h>

#include <stdexcept>

#include "engine/Utf8.h"

namespace hostui {
namespace {

constexpr unsigned kMatchLimit = 1000000;

}  // namespace

TextPattern::TextPattern(std::string_view pattern, bool dotAll) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  // PCRE2_NO_UTF_CHECK turns off PCRE2's own validation, so the pattern must already be valid
  // UTF-8.
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                   PCRE2_UTF | PCRE2_UCP | PCRE2_NO_UTF_CHECK | (dotAll ? PCRE2_DOTALL : 0u), &error,
                                   &offset, nullptr);
  if (!code) throw std::logic_error("text pattern does not compile: " + std::string(pattern));
  code_ = code;
  data_ = pcre2_match_data_create_from_pattern(code, nullptr);
  auto* context = pcre2_match_context_create(nullptr);
  pcre2_set_match_limit(context, kMatchLimit);
  context_ = context;
}

TextPattern::~TextPattern() {
  pcre2_match_context_free(static_cast<pcre2_match_context*>(context_));
  pcre2_match_data_free(static_cast<pcre2_match_data*>(data_));
  pcre2_code_free(static_cast<pcre2_code*>(code_));
}

void TextPattern::ForEach(std::string_view subject, const std::function<bool(const Match&)>& fn) const {
  auto* code = static_cast<pcre2_code*>(code_);
  auto* data = static_cast<pcre2_match_data*>(data_);
  auto* context = static_cast<pcre2_match_context*>(context_);
  const auto* s = reinterpret_cast<PCRE2_SPTR>(subject.data());
  Match m;
  std::size_t at = 0;
  while (at <= subject.size()) {
    const int rc = pcre2_match(code, s, subject.size(), at, PCRE2_NO_UTF_CHECK, data, context);
    // No match and an error, such as reaching the match limit, both come back negative.
    if (rc <= 0) return;
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
    m.begin = ov[0];
    m.end = ov[1];
    m.groups.clear();
    // rc is one more than the highest group that was set, so later unset groups are missing from
    // the list. With three groups and only the first set, groups has two entries.
    for (int g = 0; g < rc; ++g)
      m.groups.push_back(ov[2 * g] == PCRE2_UNSET ? std::string_view{}
                                                   : subject.substr(ov[2 * g], ov[2 * g + 1] - ov[2 * g]));
    if (!fn(m)) return;
    if (m.end > m.begin) {
      at = m.end;
    } else {  // an empty match: step over one character
      // Searching again from the same place would find the same empty match for ever. Bytes 0x80
      // to 0xBF continue a character, so a two-byte character is stepped over whole.
      at = m.end + 1;
      while (at < subject.size() && (static_cast<unsigned char>(subject[at]) & 0xC0) == 0x80) ++at;
    }
  }
}

std::string TextPattern::RemoveAll(std::string_view subject) const {
  std::string out;
  std::size_t kept = 0;
  ForEach(subject, [&](const Match& m) {
    out.append(subject.substr(kept, m.begin - kept));
    kept = m.end;
    return true;
  });
  out.append(subject.substr(kept));
  return out;
}

std::string TextPattern::Sanitized(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t len = engine::Utf8SequenceLength(text.substr(pos));
    if (len) {
      out.append(text.substr(pos, len));
      pos += len;
    } else {
      // Only one byte is given up before reading resumes.
      engine::AppendUtf8(out, 0xFFFD);
      ++pos;
    }
  }
  return out;
}

}  // namespace hostui
