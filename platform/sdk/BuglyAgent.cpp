#include "platform/sdk/BuglyAgent.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "device/Java.h"
#include "engine/CpuFeatures.h"
#include "engine/StackText.h"
#include "engine/Uncaught.h"
#include "engine/Version.h"

namespace hostcore {

namespace {

using Severity = BuglyAgent::LogSeverity;
using device::JavaArgs;
using device::JavaValue;

constexpr const char* kSdkPackage = "com.tencent.bugly";
constexpr const char* kEngineVersionKey = "EngineVersion";
constexpr uint32_t kMatchLimit = 200000;

// Written only during the start on the main thread, read by the hooks anywhere.
std::atomic<bool> g_started{false};
std::atomic<bool> g_debugMode{false};
std::atomic<bool> g_autoQuit{false};
std::atomic<bool> g_uncaughtOnce{false};
std::atomic<int> g_autoReportLevel{int(Severity::LogError)};

struct State {
  std::mutex mutex;
  std::string projectName = "unkonw";
  std::vector<std::string> exclusions;
  std::string channel, version, user;
  std::int64_t delay = 0;
  std::vector<BuglyAgent::LogCallback> listeners;
  std::shared_ptr<device::JavaClass> agentClass;
  bool gameTypeSent = false;
  bool packageSent = false;
  engine::Log::Token logToken = 0;
  engine::Uncaught::Token uncaughtToken = 0;
};
State& S() {
  static State s;
  return s;
}

// Set while this thread reports: what the report itself causes is not classified again.
thread_local bool t_reporting = false;
struct ReportingGuard {
  bool entered;
  ReportingGuard() : entered(!t_reporting) { t_reporting = true; }
  ~ReportingGuard() {
    if (entered) t_reporting = false;
  }
};

// The agent class, made on first use (sending the game type), then the package name once.
void CallAgent(const char* method, JavaArgs args) {
  std::shared_ptr<device::JavaClass> cls;
  bool sendType = false, sendPackage = false;
  {
    std::lock_guard lock(S().mutex);
    try {
      if (!S().agentClass) S().agentClass = device::JavaClass::Find(BuglyAgent::GAME_AGENT_CLASS);
    } catch (...) {
      return;  // no agent class: nothing to tell
    }
    cls = S().agentClass;
    sendType = !std::exchange(S().gameTypeSent, true);
    sendPackage = !std::exchange(S().packageSent, true);
  }
  try {
    if (sendType) cls->CallStatic("setGameType", {std::int32_t(BuglyAgent::kGameType)}, JavaValue::Kind::None);
  } catch (...) {
  }
  try {
    if (sendPackage) cls->CallStatic("setSdkPackageName", {kSdkPackage}, JavaValue::Kind::None);
  } catch (...) {
  }
  try {
    cls->CallStatic(method, args, JavaValue::Kind::None);
  } catch (...) {
    // The crash reporter never becomes a crash of its own.
  }
}

void DebugLine(const std::string& tag, const std::string& text) {
  if (g_debugMode.load()) engine::Log::Info("[BuglyAgent] <Debug> - " + tag + " : " + text);
}

void Record(Severity severity, const std::string& text) {
  if (severity <= Severity::LogInfo) DebugLine("Record", text);
  CallAgent("printLog", {"<" + std::string(BuglyAgent::SeverityName(severity)) + "> - " + text});
}

// ' ' and \t \n \v \f \r, as one bit test.
constexpr std::uint64_t kSpaceSet = std::uint64_t(1) << ' ' | std::uint64_t(0x1F) << '\t';
bool IsSpace(char c) {
  const unsigned u = static_cast<unsigned char>(c);
  return u <= ' ' && ((kSpaceSet >> u) & 1) != 0;
}

// engine::AsciiTrim's white space, tested a byte at a time rather than looked up in a set.
std::string_view Trim(std::string_view s) {
  std::size_t first = 0, last = s.size();
  while (first < last && IsSpace(s[first])) ++first;
  while (last > first && IsSpace(s[last - 1])) --last;
  return s.substr(first, last - first);
}

// One pass into a new string: replacing in place would move the tail once per hit.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  std::size_t begin = 0, pos;
  while ((pos = s.find(from, begin)) != std::string_view::npos) {
    out.append(s, begin, pos - begin);
    out.append(to);
    begin = pos + from.size();
  }
  out.append(s, begin, std::string_view::npos);
  return out;
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Whether `text` stands at `p`.
bool HasAt(const char* p, const char* end, std::string_view text) {
  return std::size_t(end - p) >= text.size() && std::memcmp(p, text.data(), text.size()) == 0;
}
// The same, ASCII letters of `p` lower-cased (so positions are those of the original).
bool HasLowerAt(const char* p, const char* end, std::string_view lower) {
  if (std::size_t(end - p) < lower.size()) return false;
  for (std::size_t i = 0; i < lower.size(); ++i) {
    const char c = p[i] >= 'A' && p[i] <= 'Z' ? char(p[i] - 'A' + 'a') : p[i];
    if (c != lower[i]) return false;
  }
  return true;
}

// The rewrites below take one pass. A vector step marks, 64 bytes at a time, every byte that
// may start a searched text (or a line feed); the marks are confirmed in order and the spans
// between rewrites copied whole, a vector block at a time. The AVX2 steps are inlined into
// callers compiled for AVX2 (flatten), the plain ones elsewhere.
constexpr std::size_t kWord = 64;   // bytes per mask word
constexpr std::size_t kAhead = 3;   // bytes a mark may look at past its own
constexpr std::size_t kSpan = 32;   // bytes a block copy may write past its end: the outputs' slack

// Frame texts: " at " (' ' then 't' two on), "[0x00000]" ('['), "in <filename unknown>:0"
// ('<' three on). Stack lines: line feeds, and the first bytes of "..", "(a" and "/a" (the
// letter either case). One mask bit per byte of the 64 from `p` (64 + kAhead bytes readable).
[[maybe_unused]] std::uint64_t FrameBitsScalar(const char* p) {
  std::uint64_t m = 0;
  for (std::size_t i = 0; i < kWord; ++i)
    if ((p[i] == ' ' && p[i + 2] == 't') || p[i] == '[' || p[i + 3] == '<') m |= std::uint64_t(1) << i;
  return m;
}
[[maybe_unused]] std::uint64_t LineBitsScalar(const char* p) {
  std::uint64_t m = 0;
  for (std::size_t i = 0; i < kWord; ++i) {
    const char a = p[i], b = p[i + 1];
    if (a == '\n' || (a == '.' && b == '.') || ((a == '(' || a == '/') && (b | 0x20) == 'a')) m |= std::uint64_t(1) << i;
  }
  return m;
}
// Both at once for the pass that rewrites and cleans: the frame texts, line feeds, and the
// pairs ".." and "(a" (either case) that would make the cleaning cut or drop a line.
[[maybe_unused]] std::uint64_t CleanFrameBitsScalar(const char* p) {
  std::uint64_t m = 0;
  for (std::size_t i = 0; i < kWord; ++i) {
    const char a = p[i], b = p[i + 1];
    if ((a == ' ' && p[i + 2] == 't') || a == '[' || p[i + 3] == '<' || a == '\n' || (a == '.' && b == '.') ||
        (a == '(' && (b | 0x20) == 'a'))
      m |= std::uint64_t(1) << i;
  }
  return m;
}

#if defined(__SSE2__)
__m128i Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
__m128i Eq(__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }
__m128i Dots(__m128i v) { return _mm_xor_si128(v, _mm_and_si128(Eq(v, ':'), _mm_set1_epi8(':' ^ '.'))); }

std::uint64_t FrameBits16(const char* p) {
  const __m128i v0 = Load(p);
  const __m128i at = _mm_and_si128(Eq(v0, ' '), Eq(Load(p + 2), 't'));
  return std::uint32_t(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(at, Eq(v0, '[')), Eq(Load(p + 3), '<'))));
}
std::uint64_t LineBits16(const char* p) {
  const __m128i v0 = Load(p), v1 = Load(p + 1);
  const __m128i a = Eq(_mm_or_si128(v1, _mm_set1_epi8(0x20)), 'a');
  const __m128i m = _mm_or_si128(_mm_or_si128(Eq(v0, '\n'), _mm_and_si128(Eq(v0, '.'), Eq(v1, '.'))),
                                 _mm_and_si128(_mm_or_si128(Eq(v0, '('), Eq(v0, '/')), a));
  return std::uint32_t(_mm_movemask_epi8(m));
}
#endif

// The steps: 64 bytes' marks, and one block copied as it stands or with every ':' made '.'.
struct StepsPlain {
  static constexpr std::size_t kBlock = 16;
#if defined(__SSE2__)
  static std::uint64_t FrameBits(const char* p) {
    return FrameBits16(p) | FrameBits16(p + 16) << 16 | FrameBits16(p + 32) << 32 | FrameBits16(p + 48) << 48;
  }
  static std::uint64_t LineBits(const char* p) {
    return LineBits16(p) | LineBits16(p + 16) << 16 | LineBits16(p + 32) << 32 | LineBits16(p + 48) << 48;
  }
  static void Copy(char* d, const char* s) { _mm_storeu_si128(reinterpret_cast<__m128i*>(d), Load(s)); }
  static void CopyDots(char* d, const char* s) { _mm_storeu_si128(reinterpret_cast<__m128i*>(d), Dots(Load(s))); }
#else
  static std::uint64_t FrameBits(const char* p) { return FrameBitsScalar(p); }
  static std::uint64_t LineBits(const char* p) { return LineBitsScalar(p); }
  static void Copy(char* d, const char* s) { std::memcpy(d, s, kBlock); }
  static void CopyDots(char* d, const char* s) {
    for (std::size_t i = 0; i < kBlock; ++i) d[i] = s[i] == ':' ? '.' : s[i];
  }
#endif
};

#if defined(__x86_64__) && defined(__GNUC__)
// The same 32 bytes at a time, on processors with AVX2.
#define HALL_AVX2 __attribute__((target("avx2"), always_inline)) inline
HALL_AVX2 __m256i Load32(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
HALL_AVX2 __m256i Eq32(__m256i v, char c) { return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(c)); }
HALL_AVX2 std::uint64_t FrameBits32(const char* p) {
  const __m256i v0 = Load32(p);
  const __m256i at = _mm256_and_si256(Eq32(v0, ' '), Eq32(Load32(p + 2), 't'));
  const __m256i m = _mm256_or_si256(_mm256_or_si256(at, Eq32(v0, '[')), Eq32(Load32(p + 3), '<'));
  return std::uint32_t(_mm256_movemask_epi8(m));
}
HALL_AVX2 std::uint64_t LineBits32(const char* p) {
  const __m256i v0 = Load32(p), v1 = Load32(p + 1);
  const __m256i a = Eq32(_mm256_or_si256(v1, _mm256_set1_epi8(0x20)), 'a');
  const __m256i m = _mm256_or_si256(_mm256_or_si256(Eq32(v0, '\n'), _mm256_and_si256(Eq32(v0, '.'), Eq32(v1, '.'))),
                                    _mm256_and_si256(_mm256_or_si256(Eq32(v0, '('), Eq32(v0, '/')), a));
  return std::uint32_t(_mm256_movemask_epi8(m));
}
#undef HALL_AVX2
struct StepsAvx2 {
  static constexpr std::size_t kBlock = 32;
  __attribute__((target("avx2"))) static std::uint64_t FrameBits(const char* p) {
    return FrameBits32(p) | FrameBits32(p + 32) << 32;
  }
  __attribute__((target("avx2"))) static std::uint64_t LineBits(const char* p) {
    return LineBits32(p) | LineBits32(p + 32) << 32;
  }
  __attribute__((target("avx2"))) static void Copy(char* d, const char* s) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), Load32(s));
  }
  __attribute__((target("avx2"))) static void CopyDots(char* d, const char* s) {
    const __m256i v = Load32(s);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                        _mm256_xor_si256(v, _mm256_and_si256(Eq32(v, ':'), _mm256_set1_epi8(':' ^ '.'))));
  }
};

bool HasAvx2() { return engine::cpu::HasAvx2Bmi(); }
#endif

// Calls `at(position)` for every mark of text[0, n) in order, 64 bytes at a time; `at` returns
// false to stop. Bytes past the text's end read as zero, which marks nothing.
template <std::uint64_t (*kBits)(const char*), class At>
[[gnu::always_inline]] inline void ForEachMark(const char* text, std::size_t n, At&& at) {
  const std::size_t words = (n + kWord - 1) / kWord;
  // Words readable in place; the rest, with what a mark looks at past them, from a padded copy.
  const std::size_t direct = n >= kAhead ? std::min(words, (n - kAhead) / kWord) : 0;
  char spare[2 * kWord + kAhead + 1] = {};
  if (direct < words) std::memcpy(spare, text + direct * kWord, std::min(n - direct * kWord, sizeof spare));
  for (std::size_t w = 0; w < words; ++w) {
    std::uint64_t bits = w < direct ? kBits(text + w * kWord) : kBits(spare + (w - direct) * kWord);
    if (w + 1 == words && n % kWord) bits &= (std::uint64_t(1) << (n % kWord)) - 1;
    for (; bits; bits &= bits - 1)
      if (!at(w * kWord + std::size_t(std::countr_zero(bits)))) return;
  }
}

// Eight and four bytes as numbers, to compare a text's bytes in one step.
inline std::uint64_t Word(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline std::uint32_t Half(const char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// `len` bytes from `s` to `d` (every ':' made '.' with kDots), a block at a time while the
// source has the blocks, the last one running past `len`: the destination needs kSpan bytes
// of room past `len`.
template <class Steps, bool kDots>
[[gnu::always_inline]] inline void CopySpan(char* d, const char* s, std::size_t len, const char* sEnd) {
  constexpr std::size_t kB = Steps::kBlock;
  const std::size_t readable = std::size_t(sEnd - s);
  std::size_t i = 0;
  const auto block = [&](std::size_t at) {
    if (kDots) Steps::CopyDots(d + at, s + at);
    else Steps::Copy(d + at, s + at);
  };
  if (len + kB <= readable) {  // all but the text's last bytes
    do {
      block(i);
      i += kB;
    } while (i < len);
    return;
  }
  for (; i < len && i + kB <= readable; i += kB) block(i);
  for (; i < len; ++i) d[i] = kDots && s[i] == ':' ? '.' : s[i];
}

constexpr std::string_view kFrameSplit = " at ";
constexpr std::string_view kNoFile = "in <filename unknown>:0";
constexpr std::string_view kNoOffset = "[0x00000]";

// The frame lines of an "Unhandled Exception" detail: every " at " a line break, the two
// noise texts dropped, trimmed, appended to `out`. Equal to dropping the offsets from the
// text with the breaks made and the file texts dropped, done as three passes; one pass does
// it unless dropping a file text joins the ends of an offset text, when the passes are run.
// Instantiated into callers that inline everything (the AVX2 one needs its steps inlined).
template <class Steps>
inline void AppendFramesWith(std::string_view rest, std::string& out) {
  static_assert(Steps::kBlock <= kSpan);
  const std::size_t base = out.size();
  out.resize(base + rest.size() + kSpan);  // every rewrite shortens: the span copies' room
  char* const first = out.data() + base;
  char* o = first;
  const char* const in = rest.data();
  const char* const end = in + rest.size();
  const std::size_t n = rest.size();
  std::size_t pos = 0;  // the first byte not yet taken
  bool joined = false;
  // The last '[' put out. Every '[' is marked, so this is known without reading the output
  // back (which waits on the wide stores that just wrote it).
  const char* bracket = nullptr;
  // The searched texts as numbers: " at ", "[0x00000" then ']', and "in <filename unknown>:0"
  // as three overlapping words.
  const std::uint32_t split = Half(kFrameSplit.data());
  const std::uint64_t offset = Word(kNoOffset.data());
  const std::uint64_t file0 = Word(kNoFile.data()), file1 = Word(kNoFile.data() + 8),
                      file2 = Word(kNoFile.data() + kNoFile.size() - 8);
  ForEachMark<Steps::FrameBits>(in, n, [&](std::size_t c) __attribute__((always_inline)) {
    if (c < pos) return true;  // inside the text just taken
    const char* const q = in + c;
    std::size_t taken;
    if (c + kNoFile.size() <= n) {  // every searched text fits: compared as numbers
      if (*q == ' ') {
        if (Half(q) != split) return true;
        taken = kFrameSplit.size();
      } else if (*q == '[') {
        if (Word(q) != offset || q[8] != ']') {
          bracket = o + (c - pos);  // where the next span copy puts it
          return true;
        }
        taken = kNoOffset.size();
      } else {
        if (((Word(q) ^ file0) | (Word(q + 8) ^ file1) | (Word(q + kNoFile.size() - 8) ^ file2)) != 0) return true;
        taken = kNoFile.size();
      }
    } else if (*q == ' ') {
      if (!HasAt(q, end, kFrameSplit)) return true;
      taken = kFrameSplit.size();
    } else if (*q == '[') {
      if (!HasAt(q, end, kNoOffset)) {
        bracket = o + (c - pos);
        return true;
      }
      taken = kNoOffset.size();
    } else {
      if (!HasAt(q, end, kNoFile)) return true;
      taken = kNoFile.size();
    }
    CopySpan<Steps, false>(o, in + pos, c - pos, end);
    o += c - pos;
    pos = c + taken;
    if (taken == kFrameSplit.size()) {
      *o++ = '\n';
    } else if (taken == kNoFile.size()) {
      // An offset text's '[' just before may meet its end just after.
      joined = bracket && std::size_t(o - bracket) < kNoOffset.size();
    }
    return !joined;
  });
  if (joined) {
    const std::string passes =
        ReplaceAll(ReplaceAll(ReplaceAll(rest, kFrameSplit, "\n"), kNoFile, ""), kNoOffset, "");
    out.resize(base);
    out += Trim(passes);
    return;
  }
  CopySpan<Steps, false>(o, in + pos, n - pos, end);
  o += n - pos;
  const std::string_view made = Trim(std::string_view(first, std::size_t(o - first)));
  if (!made.empty() && made.data() != first) std::memmove(first, made.data(), made.size());
  out.resize(base + made.size());
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2,bmi,popcnt"), flatten)) void AppendFramesAvx2(std::string_view rest, std::string& out) {
  AppendFramesWith<StepsAvx2>(rest, out);
}
#endif
__attribute__((flatten)) void AppendFramesPlain(std::string_view rest, std::string& out) {
  AppendFramesWith<StepsPlain>(rest, out);
}
void AppendFrames(std::string_view rest, std::string& out) {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool avx2 = HasAvx2();
  if (avx2) return AppendFramesAvx2(rest, out);
#endif
  AppendFramesPlain(rest, out);
}

// A buffer of at least `size` bytes, not cleared: the thread's own while it stays small,
// else one made for the call in `own`. Nothing on the thread calls back in while it is used.
char* ScratchFor(std::size_t size, std::unique_ptr<char[]>& own) {
  constexpr std::size_t kKept = 64 * 1024;
  thread_local std::unique_ptr<char[]> kept;
  thread_local std::size_t keptSize = 0;
  if (size > kKept) {
    own.reset(new char[size]);
    return own.get();
  }
  if (keptSize < size) {
    kept.reset(new char[kKept]);
    keptSize = kKept;
  }
  return kept.get();
}

// The usual frame tail from its '[': both noise texts and the space between.
constexpr std::string_view kUsualTail = "[0x00000] in <filename unknown>:0";
static_assert(kUsualTail.size() == kNoOffset.size() + 1 + kNoFile.size());

constexpr std::string_view kCollectionsLine = "System.Collections.Generic.";
constexpr std::string_view kShimLine = "ShimEnumerator";
constexpr std::string_view kAgentLine = "Bugly";

// The marks and copies of the pass below, their constants made once per call: a vector
// compare against a constant made in the loop costs more than the compare.
#if defined(__SSE2__)
struct CleanMarksPlain {
  static constexpr std::size_t kBlock = 16;
  const __m128i space = _mm_set1_epi8(' '), t = _mm_set1_epi8('t'), open = _mm_set1_epi8('['),
                less = _mm_set1_epi8('<'), feed = _mm_set1_epi8('\n'), dot = _mm_set1_epi8('.'),
                paren = _mm_set1_epi8('('), lower = _mm_set1_epi8(0x20), a = _mm_set1_epi8('a'),
                colon = _mm_set1_epi8(':'), fix = _mm_set1_epi8(':' ^ '.');
  std::uint64_t Bits16(const char* p) const {
    const __m128i v0 = Load(p), v1 = Load(p + 1);
    const __m128i at = _mm_and_si128(_mm_cmpeq_epi8(v0, space), _mm_cmpeq_epi8(Load(p + 2), t));
    const __m128i frame = _mm_or_si128(_mm_or_si128(at, _mm_cmpeq_epi8(v0, open)),
                                       _mm_or_si128(_mm_cmpeq_epi8(Load(p + 3), less), _mm_cmpeq_epi8(v0, feed)));
    const __m128i pairs =
        _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(v0, dot), _mm_cmpeq_epi8(v1, dot)),
                     _mm_and_si128(_mm_cmpeq_epi8(v0, paren), _mm_cmpeq_epi8(_mm_or_si128(v1, lower), a)));
    return std::uint32_t(_mm_movemask_epi8(_mm_or_si128(frame, pairs)));
  }
  std::uint64_t Bits(const char* p) const {
    return Bits16(p) | Bits16(p + 16) << 16 | Bits16(p + 32) << 32 | Bits16(p + 48) << 48;
  }
  static std::uint32_t Lowest(std::uint64_t bits) { return std::uint32_t(std::countr_zero(bits)); }
  // Whether the usual tail stands at `q` (its 33 bytes readable).
  bool IsUsualTail(const char* q) const {
    const __m128i eq = _mm_and_si128(_mm_cmpeq_epi8(Load(q), tail0), _mm_cmpeq_epi8(Load(q + 16), tail1));
    return _mm_movemask_epi8(eq) == 0xFFFF && q[32] == kUsualTail[32];
  }
  const __m128i tail0 = Load(kUsualTail.data()), tail1 = Load(kUsualTail.data() + 16);
  void CopyDots(char* d, const char* s) const {
    const __m128i v = Load(s);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_xor_si128(v, _mm_and_si128(_mm_cmpeq_epi8(v, colon), fix)));
  }
};
#else
struct CleanMarksPlain {
  static constexpr std::size_t kBlock = 16;
  std::uint64_t Bits(const char* p) const { return CleanFrameBitsScalar(p); }
  static std::uint32_t Lowest(std::uint64_t bits) { return std::uint32_t(std::countr_zero(bits)); }
  bool IsUsualTail(const char* q) const { return std::memcmp(q, kUsualTail.data(), kUsualTail.size()) == 0; }
  void CopyDots(char* d, const char* s) const {
    for (std::size_t i = 0; i < kBlock; ++i) d[i] = s[i] == ':' ? '.' : s[i];
  }
};
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// Not forced inline: the pass's lambdas are not AVX2 code; flatten inlines them all.
#define HALL_AVX2 __attribute__((target("avx2")))
struct CleanMarksAvx2 {
  static constexpr std::size_t kBlock = 32;
  __m256i space, t, open, less, feed, dot, paren, lower, a, colon, fix, tail;
  HALL_AVX2 CleanMarksAvx2()
      : space(_mm256_set1_epi8(' ')), t(_mm256_set1_epi8('t')), open(_mm256_set1_epi8('[')),
        less(_mm256_set1_epi8('<')), feed(_mm256_set1_epi8('\n')), dot(_mm256_set1_epi8('.')),
        paren(_mm256_set1_epi8('(')), lower(_mm256_set1_epi8(0x20)), a(_mm256_set1_epi8('a')),
        colon(_mm256_set1_epi8(':')), fix(_mm256_set1_epi8(':' ^ '.')), tail(Load32(kUsualTail.data())) {
    // Opaque to the compiler, so they are kept (in registers or on the stack) rather than
    // made again for every compare around the loop's calls.
    for (__m256i* v : {&space, &t, &open, &less, &feed, &dot, &paren, &lower, &a, &colon, &fix, &tail})
      asm("" : "+x"(*v));
  }
  HALL_AVX2 std::uint64_t Bits32(const char* p) const {
    const __m256i v0 = Load32(p), v1 = Load32(p + 1);
    const __m256i at = _mm256_and_si256(_mm256_cmpeq_epi8(v0, space), _mm256_cmpeq_epi8(Load32(p + 2), t));
    const __m256i frame =
        _mm256_or_si256(_mm256_or_si256(at, _mm256_cmpeq_epi8(v0, open)),
                        _mm256_or_si256(_mm256_cmpeq_epi8(Load32(p + 3), less), _mm256_cmpeq_epi8(v0, feed)));
    const __m256i pairs = _mm256_or_si256(
        _mm256_and_si256(_mm256_cmpeq_epi8(v0, dot), _mm256_cmpeq_epi8(v1, dot)),
        _mm256_and_si256(_mm256_cmpeq_epi8(v0, paren), _mm256_cmpeq_epi8(_mm256_or_si256(v1, lower), a)));
    return std::uint32_t(_mm256_movemask_epi8(_mm256_or_si256(frame, pairs)));
  }
  HALL_AVX2 std::uint64_t Bits(const char* p) const { return Bits32(p) | Bits32(p + 32) << 32; }
  // The count of trailing zeros is 64 for none, which the listing relies on too.
  __attribute__((target("bmi"))) static std::uint32_t Lowest(std::uint64_t bits) {
    return std::uint32_t(_tzcnt_u64(bits));
  }
  HALL_AVX2 bool IsUsualTail(const char* q) const {
    return std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(Load32(q), tail))) == 0xFFFFFFFFu &&
           q[32] == kUsualTail[32];
  }
  HALL_AVX2 void CopyDots(char* d, const char* s) const {
    const __m256i v = Load32(s);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                        _mm256_xor_si256(v, _mm256_and_si256(_mm256_cmpeq_epi8(v, colon), fix)));
  }
};
#undef HALL_AVX2
#endif

// CleanStack of the frame lines AppendFrames makes, made in AppendFrames' one pass: each line
// is ended, trimmed and checked once its end is reached and written once, every ':' made
// '.'. A line the cleaning would cut or drop as a constructor holds "(a" or ".." after the
// rewrites, in the text or where a removal joins its ends; such texts, a line whose
// collections prefix a removal splits (the dots hide which ':' it had) and the joined offset
// text AppendFrames leaves to the plain passes return false, `out` untouched.
template <class Marks>
inline bool AppendCleanFramesWith(std::string_view rest, std::string& out) {
  static_assert(Marks::kBlock <= kSpan);
  constexpr std::size_t npos = std::string_view::npos;
  constexpr std::size_t kB = Marks::kBlock;
  const Marks marks;
  const char* const in = rest.data();
  const std::size_t n = rest.size();
  // Every line ends with at most the one byte its end took, the last with a line feed added;
  // a copy may write two blocks past where it starts.
  std::unique_ptr<char[]> own;
  char* const buf = ScratchFor(n + 1 + 2 * kSpan, own);
  std::size_t o = 0;     // the output's end
  std::size_t line = 0;  // the line being made: its first output byte
  std::size_t last = 0;  // past its last byte that is not white space
  const char* lead = nullptr;  // its first byte in the text,
  std::size_t leadRun = 0;     // and the bytes put out with it in one run
  std::size_t pos = 0;   // the first byte not yet taken
  // The last '[' kept on this line (a text position) and the offset texts taken since: the
  // bytes put out from it on, as AppendFrames counts them.
  std::size_t bracket = npos, droppedSince = 0;
  const std::uint32_t split = Half(kFrameSplit.data());
  const std::uint64_t offset = Word(kNoOffset.data());
  const std::uint64_t file0 = Word(kNoFile.data()), file1 = Word(kNoFile.data() + 8),
                      file2 = Word(kNoFile.data() + kNoFile.size() - 8);
  // The text from `pos` up to `c` put out; a line's leading white space is not.
  const auto put = [&](std::size_t c) __attribute__((always_inline)) {
    const char* s = in + pos;
    std::size_t m = c - pos;
    if (m == 0) return;
    if (o == line) {
      while (m > 0 && IsSpace(*s)) ++s, --m;
      if (m == 0) return;
      lead = s;
      leadRun = m;
    }
    char* const d = buf + o;
    const std::size_t readable = std::size_t(in + n - s);
    std::size_t i = 0;
    if (m <= 2 * kB && 2 * kB <= readable) {  // a frame's span: two blocks, no loop
      marks.CopyDots(d, s);
      marks.CopyDots(d + kB, s + kB);
    } else if (m + kB <= readable) {
      do {
        marks.CopyDots(d + i, s + i);
        i += kB;
      } while (i < m);
    } else {
      for (; i + kB <= readable; i += kB) marks.CopyDots(d + i, s + i);
      if (i < m) {
        char pad[kB] = {};
        std::memcpy(pad, s + i, readable - i);
        marks.CopyDots(d + i, pad);
      }
    }
    // Trailing white space is found in the text, not read back from the stores just made.
    std::size_t k = m;
    while (k > 0 && IsSpace(s[k - 1])) --k;
    if (k > 0) last = o + k;
    o += m;
  };
  // The line ends: put out trimmed with its line feed, or dropped.
  const auto endLine = [&]() __attribute__((always_inline)) {
    bracket = npos;
    if (o == line) return true;  // white space only, none of it put out
    o = last;
    if (*lead == 'S' || *lead == 'B') {
      const char* const f = buf + line;
      bool drop = HasAt(f, buf + o, kShimLine) || HasAt(f, buf + o, kAgentLine);
      // The output's dots may have been ':': the collections prefix is read in the text,
      // when its first run holds it.
      if (HasAt(f, buf + o, kCollectionsLine)) {
        if (leadRun < kCollectionsLine.size()) return false;
        drop = HasAt(lead, lead + leadRun, kCollectionsLine);
      }
      if (drop) {
        o = line;
        return true;
      }
    }
    buf[o++] = '\n';
    line = o;
    return true;
  };
  // The marks 64 bytes at a time; the last words, with what a mark looks at past them, from
  // a padded copy (bytes past the end read as zero, which marks nothing). A window's marks
  // are listed first, four written per word whether there or not: walking the mask words
  // directly ends a loop at an unforeseeable count once per word.
  const std::size_t words = (n + kWord - 1) / kWord;
  const std::size_t direct = n >= kAhead ? std::min(words, (n - kAhead) / kWord) : 0;
  char spare[2 * kWord + kAhead + 1];
  if (direct < words) {
    const std::size_t tail = n - direct * kWord;
    std::memcpy(spare, in + direct * kWord, tail);
    std::memset(spare + tail, 0, sizeof spare - tail);
  }
  constexpr std::size_t kWindow = 16;  // words
  std::uint32_t listed[kWindow * kWord + 4];
  for (std::size_t w0 = 0; w0 < words; w0 += kWindow) {
    std::size_t count = 0;
    const std::size_t w1 = std::min(words, w0 + kWindow);
    for (std::size_t w = w0; w < w1; ++w) {
      // Past the end the copy reads zeros, which neither mark nor complete a mark.
      std::uint64_t bits = w < direct ? marks.Bits(in + w * kWord) : marks.Bits(spare + (w - direct) * kWord);
      const std::size_t marked = std::size_t(std::popcount(bits));
      const std::uint32_t base = std::uint32_t(w * kWord);
      std::uint32_t* const to = listed + count;
      to[0] = base + Marks::Lowest(bits);
      bits &= bits - 1;
      to[1] = base + Marks::Lowest(bits);
      bits &= bits - 1;
      to[2] = base + Marks::Lowest(bits);
      bits &= bits - 1;
      to[3] = base + Marks::Lowest(bits);
      for (std::size_t k = 4; k < marked; ++k) {
        bits &= bits - 1;
        to[k] = base + Marks::Lowest(bits);
      }
      count += marked;
    }
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t c = listed[i];
      if (c < pos) continue;  // inside the text just taken
      const char* const q = in + c;
      const std::size_t left = n - c;
      std::size_t taken;
      switch (*q) {
        case ' ':
          if (left < kFrameSplit.size() || Half(q) != split) continue;
          put(c);
          pos = c + kFrameSplit.size();
          if (!endLine()) return false;
          continue;
        case '\n':
          put(c);
          pos = c + 1;
          if (!endLine()) return false;
          continue;
        case '[':
          // The usual frame tail, both texts at once: the space between is kept unless it
          // leads or ends the line. It parts the byte before the file text from what follows,
          // so that removal joins nothing, and a '[' before it from the rest, so no offset
          // text can form.
          if (left >= kUsualTail.size() && marks.IsUsualTail(q)) {
            if (c > 0 && (q[-1] == '.' || q[-1] == '(')) return false;
            put(c);
            pos = c + kUsualTail.size();
            droppedSince += kNoOffset.size() + kNoFile.size();
            // The next frame's " at " straight after, as its mark would take it.
            if (n - pos >= kFrameSplit.size() && Half(in + pos) == split) {
              pos += kFrameSplit.size();
              if (!endLine()) return false;
            } else if (o != line) {
              buf[o++] = ' ';
            }
            continue;
          }
          if (left < kNoOffset.size() || Word(q) != offset || q[8] != ']') {
            bracket = c;
            droppedSince = 0;
            continue;
          }
          taken = kNoOffset.size();
          break;
        case 'i':
          if (left < kNoFile.size() ||
              ((Word(q) ^ file0) | (Word(q + 8) ^ file1) | (Word(q + kNoFile.size() - 8) ^ file2)) != 0)
            continue;
          taken = kNoFile.size();
          break;
        case '(':
          if (left > 1 && (q[1] | 0x20) == 'a') return false;
          continue;
        case '.':
          if (left > 1 && q[1] == '.') return false;
          continue;
        default: continue;
      }
      // A removal joins the bytes either side of it: only '.' or '(' before can start a pair.
      if (c > 0 && (q[-1] == '.' || q[-1] == '(')) return false;
      put(c);
      pos = c + taken;
      // An offset text's '[' just before a file text may meet its end just after.
      if (taken == kNoFile.size() && bracket != npos && c - bracket - droppedSince < kNoOffset.size()) return false;
      droppedSince += taken;
    }
  }
  put(n);
  if (!endLine()) return false;
  out.append(buf, o);
  return true;
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2,bmi,popcnt"), flatten)) bool AppendCleanFramesAvx2(std::string_view rest,
                                                                                std::string& out) {
  return AppendCleanFramesWith<CleanMarksAvx2>(rest, out);
}
#endif
__attribute__((flatten)) bool AppendCleanFramesPlain(std::string_view rest, std::string& out) {
  return AppendCleanFramesWith<CleanMarksPlain>(rest, out);
}
bool AppendCleanFrames(std::string_view rest, std::string& out) {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool avx2 = HasAvx2();
  if (avx2) return AppendCleanFramesAvx2(rest, out);
#endif
  return AppendCleanFramesPlain(rest, out);
}

// A compiled pattern with two named groups; dot matches line breaks. Matching is thread-safe:
// each thread matches into match data of its own, made once.
//
// A hit of the match limit counts as no match, and the compiled (JIT) matcher need not count
// towards the limit as the interpreter does, so it takes only subjects on which the
// interpreter provably stays under the limit: both patterns are anchored and their one
// backtracking repeat (the name's \S+) gives back at most one position per subject byte, so a
// subject of kJitSubject bytes costs the interpreter under kJitSubject and a few counts. Longer
// subjects, and any limit the compiled matcher reports, go to the interpreter: the answer is
// always the one the interpreter gives.
constexpr std::size_t kJitSubject = 64 * 1024;
static_assert(kJitSubject * 2 < kMatchLimit);

class Pattern {
 public:
  Pattern(const char* source, const char* group1, const char* group2) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source), PCRE2_ZERO_TERMINATED, PCRE2_DOTALL, &error, &offset,
                          nullptr);
    context_ = pcre2_match_context_create(nullptr);
    if (context_) pcre2_set_match_limit(context_, kMatchLimit);
    if (code_) {
      jit_ = pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE) == 0;
      groups_[0] = pcre2_substring_number_from_name(code_, reinterpret_cast<PCRE2_SPTR>(group1));
      groups_[1] = pcre2_substring_number_from_name(code_, reinterpret_cast<PCRE2_SPTR>(group2));
    }
  }
  ~Pattern() {
    pcre2_match_context_free(context_);
    pcre2_code_free(code_);
  }
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;

  // The two groups' texts (views into `subject`); nothing on no match, an error or the match limit.
  std::optional<std::array<std::string_view, 2>> Match(std::string_view subject) const {
    pcre2_match_data* md = ThreadMatchData();
    if (!code_ || !md) return std::nullopt;
    const auto match = [&](std::uint32_t options) {
      return pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, options, md,
                         context_);
    };
    const bool jit = jit_ && subject.size() <= kJitSubject;
    // The compiled code's own entry: the patterns are not UTF, so the checks it skips are none.
    int rc = jit ? pcre2_jit_match(code_, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, md,
                                   context_)
                 : match(PCRE2_NO_JIT);
    if (jit && (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_JIT_STACKLIMIT)) rc = match(PCRE2_NO_JIT);
    if (rc <= 0) return std::nullopt;
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
    std::array<std::string_view, 2> out;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const int n = groups_[i];
      if (n > 0 && n < rc && ov[2 * n] != PCRE2_UNSET) out[i] = subject.substr(ov[2 * n], ov[2 * n + 1] - ov[2 * n]);
    }
    return out;
  }

 private:
  static constexpr std::uint32_t kPairs = 3;  // the whole match and two groups

  static pcre2_match_data* ThreadMatchData() {
    thread_local const std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> md(
        pcre2_match_data_create(kPairs, nullptr), &pcre2_match_data_free);
    return md.get();
  }

  pcre2_code* code_ = nullptr;
  pcre2_match_context* context_ = nullptr;
  bool jit_ = false;
  int groups_[2] = {0, 0};
};

const Pattern& ExceptionPattern() {
  static const Pattern p("^(?<errorType>\\S+):\\s*(?<errorMessage>.*)", "errorType", "errorMessage");
  return p;
}
const Pattern& UnhandledPattern() {
  static const Pattern p("^Unhandled\\s+Exception:\\s*(?<exceptionName>\\S+):\\s*(?<exceptionDetail>.*)",
                         "exceptionName", "exceptionDetail");
  return p;
}

// An "Unhandled Exception" line's type (after the name's last dot), its reason, the frames
// after the detail's first " at " and, for a script exception, its traceback.
struct UnhandledParts {
  std::string_view type, reason, frames, traceback;
  bool framed = false, traced = false;
};
std::optional<UnhandledParts> ParseUnhandled(const std::string& message) {
  constexpr std::size_t npos = std::string_view::npos;
  if (!StartsWith(message, "Unhandled Exception:")) return std::nullopt;
  const auto g = UnhandledPattern().Match(message);
  if (!g) return std::nullopt;
  UnhandledParts p;
  const std::string_view name = Trim((*g)[0]);
  const std::string_view detail = Trim((*g)[1]);
  const std::size_t dot = name.rfind('.');
  p.type = dot == npos || dot == 0 ? name : name.substr(dot + 1);
  p.reason = detail;
  const std::size_t at = detail.find(kFrameSplit);
  if (at != npos && at > 0) {
    p.reason = detail.substr(0, at);
    p.frames = detail.substr(at + kFrameSplit.size());
    p.framed = true;
  }
  constexpr std::string_view kTraceback = "stack traceback:";
  if (p.type == "LuaScriptException" && detail.find(".lua") != npos) {
    const std::size_t traceback = detail.find(kTraceback);
    if (traceback != npos && traceback > 0) {
      p.reason = detail.substr(0, traceback);
      p.traceback = detail.substr(traceback + kTraceback.size());
      p.traced = true;
    }
  }
  return p;
}

std::optional<Severity> SeverityOf(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Error: return Severity::LogError;
    case engine::LogLevel::Warning: return Severity::LogWarning;
    case engine::LogLevel::Info: return Severity::LogDebug;
    case engine::LogLevel::Exception: return Severity::LogException;
  }
  return std::nullopt;
}

// What a report's stack text is: as given (cleaned here unless empty), already cleaned, or
// none (the current stack is taken).
enum class StackForm { Raw, Cleaned, Absent };

void Report(bool uncaught, const std::string& name, const std::string& reason, std::string stack,
            StackForm form = StackForm::Raw) {
  if (name.empty()) return;
  std::string project;
  {
    std::lock_guard lock(S().mutex);
    const auto& ex = S().exclusions;
    if (std::find(ex.begin(), ex.end(), name) != ex.end()) return;
    project = S().projectName;
  }
  if (form == StackForm::Absent || (form == StackForm::Raw && stack.empty())) {
    stack = engine::CurrentStackText();
    if (stack.empty()) stack = "Empty";
    else stack = BuglyAgent::CleanStack(stack);
  } else if (form == StackForm::Raw) {
    try {
      stack = BuglyAgent::CleanStack(stack);
    } catch (...) {
      Record(Severity::LogWarning, "Error to parse the stack trace");
    }
  }
  stack = project + "\n" + stack;
  Record(Severity::LogError, "ReportException: " + name + " " + reason + "\n*********\n" + stack + "\n*********");
  const bool quit = uncaught && g_autoQuit.load();
  g_uncaughtOnce.store(quit);
  CallAgent("postException", {std::int32_t(BuglyAgent::kReportType), name, reason, stack, quit});
}

void ClassifyAndReport(Severity severity, const std::string& name, const std::string& message,
                       const std::string& stack, bool uncaught) {
  if (!g_started.load()) {
    DebugLine("HandleException", "It has not been initialized.");
    return;
  }
  if (severity == Severity::Log) return;
  if (uncaught && int(severity) < g_autoReportLevel.load()) {
    DebugLine("HandleException", "Not report exception for level " + std::string(BuglyAgent::SeverityName(severity)));
    return;
  }
  BuglyAgent::Classified c;
  StackForm form = StackForm::Raw;
  try {
    bool hadStack = false;
    c = BuglyAgent::ClassifyAndClean(severity, message, stack, &hadStack);
    form = hadStack ? StackForm::Cleaned : StackForm::Absent;
  } catch (...) {
    try {
      c = BuglyAgent::Classify(severity, message, stack);
    } catch (...) {
      c = {"", "", stack};
    }
  }
  if (c.reason.empty()) c.reason = message;
  std::string reported = name;
  if (reported.empty()) reported = c.type;
  if (reported.empty()) reported = std::string(engine::kEngineShortName) + BuglyAgent::SeverityName(severity);
  Report(uncaught, reported, c.reason, std::move(c.stack), form);
}

void InstallHooks() {
  State& s = S();
  {
    std::lock_guard lock(s.mutex);
    if (!s.logToken) s.logToken = engine::Log::Subscribe(&BuglyAgent::OnLogLine);
    if (!s.uncaughtToken) s.uncaughtToken = engine::Uncaught::Subscribe(&BuglyAgent::OnUncaught);
  }
  g_started.store(true);
  CallAgent("setSdkConfig", {kEngineVersionKey, engine::kEngineVersion});
}

}  // namespace

const char* BuglyAgent::SeverityName(LogSeverity s) {
  switch (s) {
    case LogSeverity::Log: return "Log";
    case LogSeverity::LogDebug: return "LogDebug";
    case LogSeverity::LogInfo: return "LogInfo";
    case LogSeverity::LogWarning: return "LogWarning";
    case LogSeverity::LogAssert: return "LogAssert";
    case LogSeverity::LogError: return "LogError";
    case LogSeverity::LogException: return "LogException";
  }
  return "Log";
}

void BuglyAgent::ConfigDebugMode(bool enable) {
  g_debugMode.store(enable);
  CallAgent("setLogEnable", {enable});
}

void BuglyAgent::RegisterLogCallback(LogCallback handler) {
  if (!handler) return;
  std::lock_guard lock(S().mutex);
  S().listeners.push_back(std::move(handler));
}

void BuglyAgent::ConfigDefault(const std::string& channel, const std::string& version, const std::string& user,
                               std::int64_t delay) {
  std::lock_guard lock(S().mutex);
  S().channel = channel;
  S().version = version;
  S().user = user;
  S().delay = delay;
}

void BuglyAgent::InitWithAppId(const std::string& appId) {
  if (g_started.load() || appId.empty()) return;
  JavaArgs args;
  {
    std::lock_guard lock(S().mutex);
    args = {appId, S().channel, S().version, S().user, JavaValue::Long(S().delay)};
  }
  CallAgent("initCrashReport", std::move(args));
  g_started.store(true);
  InstallHooks();
}

void BuglyAgent::EnableExceptionHandler() {
  if (!g_started.load()) InstallHooks();
}

void BuglyAgent::SetExIncludeException(const std::vector<std::string>& list) {
  if (!g_started.load()) return;
  std::lock_guard lock(S().mutex);
  S().exclusions = list;
}

void BuglyAgent::SetGameProjectName(const std::string& gameProjectName) {
  if (!g_started.load()) return;
  std::lock_guard lock(S().mutex);
  S().projectName = gameProjectName;
}

void BuglyAgent::SetUserId(const std::string& userId) {
  if (g_started.load()) CallAgent("setUserId", {userId});
}

void BuglyAgent::SetScene(int sceneId) {
  if (g_started.load()) CallAgent("setUserSceneTag", {std::int32_t(sceneId)});
}

void BuglyAgent::ReportException(const std::string& name, const std::string& message, const std::string& stackTrace) {
  ReportingGuard guard;
  if (!guard.entered) return;
  ClassifyAndReport(Severity::LogException, name, message, stackTrace, false);
}

bool BuglyAgent::IsInitialized() { return g_started.load(); }

std::string BuglyAgent::GameProjectName() {
  std::lock_guard lock(S().mutex);
  return S().projectName;
}

void BuglyAgent::SetAutoQuitApplicationAfterReport(bool on) { g_autoQuit.store(on); }

BuglyAgent::Classified BuglyAgent::Classify(LogSeverity severity, const std::string& message, const std::string& stack) {
  Classified c{"", "", stack};
  if (message.empty()) return c;
  if (severity == LogSeverity::LogException) {
    if (message.find("Exception") == std::string::npos) return c;
    if (const auto g = ExceptionPattern().Match(message)) {
      c.type = Trim((*g)[0]);
      c.reason = Trim((*g)[1]);
    }
  } else if (severity == LogSeverity::LogError) {
    const auto p = ParseUnhandled(message);
    if (!p) return c;
    c.type = p->type;
    c.reason = p->reason;
    if (p->framed) {
      c.stack += '\n';
      AppendFrames(p->frames, c.stack);
    }
    if (p->traced) {
      const std::string rest = ReplaceAll(p->traceback, " [", " \n[");
      c.stack += '\n';
      c.stack += Trim(rest);
    }
  }
  return c;
}

// The stack Classify gives is the given one, a line feed and the frame lines (and a script
// traceback): cleaning goes line by line, so its cleaning is the given stack's followed by
// the frame lines', which the frame pass makes as it rewrites them.
BuglyAgent::Classified BuglyAgent::ClassifyAndClean(LogSeverity severity, const std::string& message,
                                                    const std::string& stack, bool* hadStack) {
  if (severity == LogSeverity::LogError) {
    if (const auto p = ParseUnhandled(message); p && p->framed && !p->traced) {
      Classified c{std::string(p->type), std::string(p->reason), stack.empty() ? std::string() : CleanStack(stack)};
      if (AppendCleanFrames(p->frames, c.stack)) {
        if (hadStack) *hadStack = true;
        return c;
      }
    }
  }
  Classified c = Classify(severity, message, stack);
  if (hadStack) *hadStack = !c.stack.empty();
  if (!c.stack.empty()) c.stack = CleanStack(c.stack);
  return c;
}

// Line by line, each trimmed: noise lines dropped, every ':' made '.', and a line holding
// "(at" and "/assets/" (either case) cut to what comes before the first and "(at " with the
// path from the second. The marks give the line ends and where the searched texts may stand;
// a line is copied whole once its end is known.
namespace {

template <class Steps>
inline std::string CleanStackWith(const std::string& stack) {
  constexpr std::string_view kAt = "(at", kAssets = "/assets/", kCtor = "..ctor";
  constexpr std::size_t npos = std::string_view::npos;
  const char* const begin = stack.data();
  const char* const end = begin + stack.size();
  const std::size_t n = stack.size();
  // Room for every line as it stands, its line feed (the last may lack one) and a span copy;
  // only a cut line can need more, and it makes room itself.
  std::string out(n + 1 + kSpan, '\0');
  std::size_t o = 0;
  // The line being read: its first byte, and where its searched texts first stand.
  const char* line = begin;
  std::size_t at = npos, assets = npos;
  bool ctor = false;
  const auto finish = [&](const char* stop) __attribute__((always_inline)) {
    const char* start = line;
    while (start < stop && IsSpace(*start)) ++start;
    const char* last = stop;
    while (last > start && IsSpace(last[-1])) --last;
    const std::size_t length = std::size_t(last - start);
    const std::size_t lineAt = at, lineAssets = assets;
    const bool lineCtor = ctor;
    const char* const raw = line;
    line = stop + 1;
    at = assets = npos;
    ctor = false;
    if (length == 0 || lineCtor) return;
    if ((*start == 'S' || *start == 'B') &&
        (HasAt(start, end, "System.Collections.Generic.") || HasAt(start, end, "ShimEnumerator") ||
         HasAt(start, end, "Bugly")))
      return;
    // The marks were taken from the line's first byte; the rules count from its first letter.
    const std::size_t lead = std::size_t(start - raw);
    if (lineAt != npos && lineAt > lead && lineAssets != npos && lineAssets > lead) {
      const std::size_t cut = lineAt - lead, from = lineAssets - lead, tail = length - from;
      const std::size_t need = o + cut + 4 + tail + 1 + std::size_t(end - last) + 1 + kSpan;
      if (out.size() < need) out.resize(need);
      CopySpan<Steps, true>(&out[o], start, cut, end);
      o += cut;
      std::memcpy(&out[o], "(at ", 4);
      o += 4;
      CopySpan<Steps, false>(&out[o], start + from, tail, end);
      o += tail;
    } else {
      CopySpan<Steps, true>(&out[o], start, length, end);
      o += length;
    }
    out[o++] = '\n';
  };
  ForEachMark<Steps::LineBits>(begin, n, [&](std::size_t c) __attribute__((always_inline)) {
    const char* const q = begin + c;
    const std::size_t off = std::size_t(q - line);
    switch (*q) {
      case '\n': finish(q); break;
      case '.': ctor = ctor || HasAt(q, end, kCtor); break;
      case '(': at = at == npos && HasLowerAt(q, end, kAt) ? off : at; break;
      default: assets = assets == npos && HasLowerAt(q, end, kAssets) ? off : assets; break;
    }
    return true;
  });
  finish(end);
  out.resize(o);
  return out;
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2,bmi,popcnt"), flatten)) std::string CleanStackAvx2(const std::string& stack) {
  return CleanStackWith<StepsAvx2>(stack);
}
#endif
__attribute__((flatten)) std::string CleanStackPlain(const std::string& stack) {
  return CleanStackWith<StepsPlain>(stack);
}

}  // namespace

std::string BuglyAgent::CleanStack(const std::string& stack) {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool avx2 = HasAvx2();
  if (avx2) return CleanStackAvx2(stack);
#endif
  return CleanStackPlain(stack);
}

void BuglyAgent::OnLogLine(engine::LogLevel level, std::string_view text) {
  if (t_reporting) return;
  const std::string line(text);
  std::vector<LogCallback> listeners;
  {
    std::lock_guard lock(S().mutex);
    listeners = S().listeners;
  }
  for (const auto& l : listeners) {
    try {
      l(line, "", level);
    } catch (...) {
    }
  }
  if (!g_started.load() || line.find("[BuglyAgent] <Log>") != std::string::npos || g_uncaughtOnce.load()) return;
  const std::optional<Severity> severity = SeverityOf(level);
  if (!severity) return;
  ReportingGuard guard;
  ClassifyAndReport(*severity, "", line, "", true);
}

void BuglyAgent::OnUncaught(const std::exception_ptr& error) {
  if (!error || t_reporting) return;
  ReportingGuard guard;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    // Only the base type itself, as the SDK's agent expects; a derived type is not ours.
    if (typeid(e) != typeid(std::exception) || !g_started.load() || g_uncaughtOnce.load()) return;
    try {
      // C++ exceptions carry no frames: the report takes the current stack.
      Report(true, "exception", e.what(), "");
    } catch (...) {
#ifndef NDEBUG
      engine::Log::Info("BuglyAgent: Failed to report uncaught exception");
#endif
    }
  } catch (...) {
  }
}

void BuglyAgent::Reset() {
  engine::Log::Token logToken;
  engine::Uncaught::Token uncaughtToken;
  {
    std::lock_guard lock(S().mutex);
    logToken = std::exchange(S().logToken, 0);
    uncaughtToken = std::exchange(S().uncaughtToken, 0);
  }
  if (logToken) engine::Log::Unsubscribe(logToken);
  if (uncaughtToken) engine::Uncaught::Unsubscribe(uncaughtToken);
  {
    std::lock_guard lock(S().mutex);
    S().projectName = "unkonw";
    S().exclusions.clear();
    S().channel.clear();
    S().version.clear();
    S().user.clear();
    S().delay = 0;
    S().listeners.clear();
    S().agentClass.reset();
    S().gameTypeSent = S().packageSent = false;
  }
  g_started.store(false);
  g_debugMode.store(false);
  g_autoQuit.store(false);
  g_uncaughtOnce.store(false);
  g_autoReportLevel.store(int(Severity::LogError));
}

}  // namespace hostcore
