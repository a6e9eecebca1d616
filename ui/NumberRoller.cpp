/*
 * Keeps the exact number as text and derives the displayed form from it on each SetText. The roll
 * methods all go through Begin, which stores both ends and the speed; Update then advances the
 * progress and sends each step through SetText. The sums and differences are formed in 128 bits
 * and saturated, so extreme ends cannot wrap around.
 */
#include "ui/NumberRoller.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"

namespace hostui {
namespace {

using Wide = __int128;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::int64_t Saturate(Wide v) { return v > kMax ? kMax : v < kMin ? kMin : static_cast<std::int64_t>(v); }

// Truncated toward zero, held to ±2^64, beyond any difference of two 64-bit values (NaN as 0).
Wide ToWide(float f) {
  // NaN and out-of-range values must be caught before the cast, because converting them to an
  // integer can be undefined.
  constexpr float kSpan = 18446744073709551616.0f;
  if (!(f == f)) return 0;
  if (f >= kSpan) return Wide(1) << 64;
  if (f <= -kSpan) return -(Wide(1) << 64);
  return static_cast<Wide>(f);
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

NumberRoller::NumberRoller() {
  _useUnitConfig = {std::make_shared<NumberRoller_UnitConfig>("M", 1000000.0f, 8),
                    std::make_shared<NumberRoller_UnitConfig>("B", 1e9f, 11),
                    std::make_shared<NumberRoller_UnitConfig>("T", 1e12f, 14)};
}

bool NumberRoller::ParseInt64(std::string_view text, std::int64_t& out) {
  while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
  // std::from_chars accepts a minus but no plus sign, so the plus is removed by hand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used up. "12a" returns false although `out` is already 12, so callers
  // may use `out` only on true.
  return ec == std::errc() && end == text.data() + text.size();
}

std::string NumberRoller::GroupThousands(std::int64_t n) {
  const std::string digits = std::to_string(n);
  const std::size_t sign = n < 0 ? 1 : 0;
  std::string out = digits.substr(0, sign);
  const std::size_t count = digits.size() - sign;
  for (std::size_t i = 0; i < count; ++i) {
    // 1234567 has 7 digits, so commas go in before digits 1 and 4, counted from 0, giving
    // 1,234,567. The sign is not counted, which keeps a comma from following the minus.
    if (i && (count - i) % 3 == 0) out += ',';
    out += digits[sign + i];
  }
  return out;
}

std::string NumberRoller::TwoDecimals(float v) {
  // Rounded half away from zero on the float's exact value.
  const double hundredths = std::round(static_cast<double>(v) * 100.0);
  // The largest float has 39 integer digits, so sign, point and decimals fit.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", hundredths / 100.0);
  std::string s = buf;
  // -0.001 rounds to negative zero, which would print with a minus.
  if (s == "-0.00") s = "0.00";
  return s;
}

std::string NumberRoller::Display(const std::string& value, bool parsed, std::int64_t n) const {
  if (!parsed) return value;
  if (_useUnit) {
    const std::size_t length = std::to_string(n).size();
    // Walks from the last unit to the first, so the table must be in ascending order for the
    // largest fitting unit to win. 123456789012 has 12 characters: T needs more than 14, B more
    // than 11, so it shows 123.46B. A minus sign counts as a character.
    for (auto it = _useUnitConfig.rbegin(); it != _useUnitConfig.rend(); ++it) {
      const NumberRoller_UnitConfig* unit = it->get();
      if (!unit || unit->howmanyUse < 0 || static_cast<std::size_t>(unit->howmanyUse) >= length) continue;
      const float q = static_cast<float>(n) / unit->unitBase;
      if (!std::isfinite(q)) break;  // a unit of 0: no shortening
      return TwoDecimals(q) + unit->unitName;
    }
  }
  return _useSplit ? GroupThousands(n) : value;
}

engine::Text* NumberRoller::bindText() {
  if (engine::Text* t = _bindText.Get(*this)) return t;
  engine::Text* own = node()->GetComponent<engine::Text>();
  if (own) _bindText.Set(own);
  return own;
}

void NumberRoller::SetText(std::string value) {
  std::int64_t n = 0;
  const bool parsed = ParseInt64(value, n);
  // Kept unshortened, so a roll that starts from a display of 123.46M still begins at the exact
  // 123456789.
  _realValue = value;
  if (engine::Text* t = bindText()) t->SetText(Display(value, parsed, n));
}

std::int64_t NumberRoller::Shown() const {
  std::int64_t n = 0;
  return ParseInt64(_realValue, n) ? n : 0;
}

void NumberRoller::Begin(std::int64_t from, std::int64_t to, float time) {
  _baseNum = from;
  _toNum = to;
  _deltaNum = Saturate(Wide(to) - Wide(from));
  _beginRoll = true;
  // No time, or one that is not finite, finishes at the next frame whatever the time scale.
  const float speed = 1.0f / time;
  // A time of 0.5 gives speed 2. A tiny positive time whose reciprocal overflows also ends up as
  // infinity.
  _rollSpeed = time > 0 && std::isfinite(time) && std::isfinite(speed) ? speed : std::numeric_limits<float>::infinity();
  _t = to == from ? 1.0f : 0.0f;
}

void NumberRoller::RollTo(std::int64_t to, float time) { Begin(Shown(), to, time); }

void NumberRoller::RollBy(std::int64_t deltaNum, float time) {
  const std::int64_t start = Shown();
  // During a roll the amount is added to the pending target, so quick successive calls add up:
  // showing 40 on the way to 100, RollBy(10) rolls from 40 to 110.
  const std::int64_t base = _beginRoll ? _toNum : start;
  Begin(start, Saturate(Wide(base) + Wide(deltaNum)), time);
}

void NumberRoller::RollFromTo(std::int64_t from, std::int64_t to, float time) { Begin(from, to, time); }

std::int64_t NumberRoller::GetFinalNum() const { return _beginRoll ? _toNum : Shown(); }

void NumberRoller::Update() {
  if (!_beginRoll) return;
  // Handled apart because infinity times a deltaTime of 0 is NaN.
  if (std::isinf(_rollSpeed)) _t = 1;
  else _t += engine::Time::deltaTime() * _rollSpeed;
  // Written as a negation so that a NaN progress ends the roll too.
  if (!(_t < 1)) {
    _beginRoll = false;
    _t = 1;
    // The target is written exactly, since the float steps before it may be rounded.
    SetText(std::to_string(_toNum));
    return;
  }
  // The step in single precision over the true difference, which may exceed 64 bits.
  const float step = _t * static_cast<float>(static_cast<double>(Wide(_toNum) - Wide(_baseNum)));
  // From 1000 to 2000 at progress 0.25 the step is 250 and 1250 is shown.
  SetText(std::to_string(Saturate(Wide(_baseNum) + ToWide(step))));
}

}  // namespace hostui
