#pragma once
// The markup's fifteen tag patterns run with PCRE2 (8-bit, UTF, JIT when available): the
// reference the hand-written scanners are checked against (tests, fuzzing) and measured beside
// (benchmark). Input is well-formed UTF-8 (the parser's own encoding of its parsed text).
// Header-only so the test, fuzz and benchmark programs share one copy.

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/rich_text/RichTextParser.h"

namespace richtest {

class Pcre2Markup {
 public:
  Pcre2Markup() {
    for (std::size_t k = 0; k < kPatterns.size(); ++k) {
      int err = 0;
      PCRE2_SIZE at = 0;
      code_[k] = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kPatterns[k]), PCRE2_ZERO_TERMINATED, PCRE2_UTF, &err,
                               &at, nullptr);
      if (!code_[k]) throw std::runtime_error("pcre2_compile failed");
      jit_[k] = pcre2_jit_compile(code_[k], PCRE2_JIT_COMPLETE) == 0;
    }
    data_ = pcre2_match_data_create(4, nullptr);
  }
  ~Pcre2Markup() {
    pcre2_match_data_free(data_);
    for (auto* c : code_) pcre2_code_free(c);
  }
  Pcre2Markup(const Pcre2Markup&) = delete;
  Pcre2Markup& operator=(const Pcre2Markup&) = delete;

  // Marks `text` (already the parsed text: "<r>" replaced, "\n" appended) as the parser does,
  // positions in code points.
  void Mark(std::string_view text, hostui::RichTextMask& mask, hostui::RichTextParams& param,
            hostui::PreloadMap& preload) {
    // Code point index of every byte offset.
    std::vector<int> cp(text.size() + 1, 0);
    int n = 0;
    for (std::size_t b = 0; b < text.size(); ++b) {
      if ((static_cast<unsigned char>(text[b]) & 0xC0) != 0x80) ++n;
      cp[b] = n - 1;
    }
    cp[text.size()] = n;
    mask.assign(std::size_t(n), 0);
    param.clear();
    preload.clear();
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    for (std::size_t k = 0; k < kPatterns.size(); ++k) {
      const int base = hostui::RichTextParser::CodeOf(hostui::RichTextPattern(k));
      PCRE2_SIZE start = 0;
      while (start <= text.size()) {
        const int rc = jit_[k] ? pcre2_jit_match(code_[k], subject, text.size(), start, 0, data_, nullptr)
                               : pcre2_match(code_[k], subject, text.size(), start, PCRE2_NO_UTF_CHECK, data_, nullptr);
        if (rc < 0) break;
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data_);
        const int from = cp[ov[0]], len = cp[ov[1]] - from;
        const std::size_t g = rc > 1 ? 2 : 0;
        if (len < hostui::RichTextParser::kMaxTagLength) {
          mask[std::size_t(from)] = base + len;
          std::string value(text.substr(ov[g], ov[g + 1] - ov[g]));
          if (base == hostui::RichTextParser::RICHTEXT_RES_PATH_BASE) preload.Add(value, base);
          param[from] = std::move(value);
        }
        start = ov[1] > ov[0] ? ov[1] : ov[1] + 1;
      }
    }
  }

  static constexpr std::array<const char*, 15> kPatterns = {
      "<res=(.+?)>", "<color=([0-9a-fA-F]{8}|[0-9a-fA-F]{16})>", "<url=(.+?)>", "<u>", "</url>", "</color>", "</u>",
      "<b>", "</b>", "<i>", "</i>", "<size=(\\d+)>", "</size>", "<d>", "</d>"};

 private:
  std::array<pcre2_code*, 15> code_{};
  std::array<bool, 15> jit_{};
  pcre2_match_data* data_ = nullptr;
};

}  // namespace richtest
