// Util: number conversions, random numbers, time and the chip-amount format. Numbers use the
// invariant culture: "." for decimals, "," between groups of three digits.
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <stdexcept>

#include "startup/Util.h"

namespace hostcore {
namespace {

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || (s.front() >= '\t' && s.front() <= '\r'))) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || (s.back() >= '\t' && s.back() <= '\r'))) s.remove_suffix(1);
  return s;
}

[[noreturn]] void BadFormat() { throw std::invalid_argument("Input string was not in a correct format."); }

// An integer in the platform's integer syntax: white space around, an optional sign, digits.
template <typename T>
T ParseInteger(std::string_view text) {
  std::string_view s = TrimSpace(text);
  const bool plus = s.starts_with('+');
  if (plus) s.remove_prefix(1);
  if (s.empty() || (plus && s.front() == '-')) BadFormat();
  T value{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec == std::errc::result_out_of_range) throw std::overflow_error("Value was either too large or too small.");
  if (ec != std::errc() || end != s.data() + s.size()) BadFormat();
  return value;
}

std::optional<std::int64_t> TryParseLong(std::string_view text) {
  try {
    return ParseInteger<std::int64_t>(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Nearest integer, ties to even, refusing what the target type cannot hold.
template <typename T>
T RoundToInteger(double value) {
  const double r = std::nearbyint(value);
  if (!(r >= static_cast<double>(std::numeric_limits<T>::min()) && r < -static_cast<double>(std::numeric_limits<T>::min())))
    throw std::overflow_error("Value was either too large or too small.");
  return static_cast<T>(r);
}

double ParseDouble(std::string_view text) {
  std::string_view s = TrimSpace(text);
  const bool plus = s.starts_with('+');
  if (plus) s.remove_prefix(1);
  if (plus && s.starts_with('-')) BadFormat();
  double value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec == std::errc::invalid_argument || end != s.data() + s.size()) BadFormat();
  // from_chars leaves the value untouched out of range; strtod (C locale, same syntax here)
  // gives the infinity or the zero the text rounds to.
  if (ec == std::errc::result_out_of_range) value = std::strtod(std::string(text).c_str(), nullptr);
  return value;
}

// Rounded to two decimals the way the platform does it: scale, round half to even, unscale.
float RoundFloat(float f) { return static_cast<float>(std::nearbyint(static_cast<double>(f) * 100.0) / 100.0); }

std::string Grouped(std::int64_t amount) {
  const std::string digits = std::to_string(amount);
  const std::size_t sign = amount < 0 ? 1 : 0;
  std::string out = digits.substr(0, sign);
  for (std::size_t i = sign; i < digits.size(); ++i) {
    if (i > sign && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// amount / unit with two decimals, halves away from zero as the "0.00" format rounds them.
// Worked on the integer: as a double, 100.005 lies just below its half and would round down.
std::string TwoDecimals(std::int64_t amount, std::uint64_t unit, const char* suffix) {
  const std::uint64_t magnitude = amount < 0 ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
  const std::uint64_t step = unit / 100;
  const std::uint64_t cents = (magnitude + step / 2) / step;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s%llu.%02llu%s", amount < 0 ? "-" : "",
                static_cast<unsigned long long>(cents / 100), static_cast<unsigned long long>(cents % 100), suffix);
  return buffer;
}

// The engine has no random source of its own; one generator serves the main thread.
std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

}  // namespace

std::int32_t Util::Int(double value) { return RoundToInteger<std::int32_t>(value); }

std::int32_t Util::Int(std::string_view text) { return ParseInteger<std::int32_t>(text); }

std::int64_t Util::Long(double value) { return RoundToInteger<std::int64_t>(value); }

std::int64_t Util::Long(std::string_view text) { return ParseInteger<std::int64_t>(text); }

float Util::Float(double value) { return RoundFloat(static_cast<float>(value)); }

float Util::Float(std::string_view text) { return RoundFloat(static_cast<float>(ParseDouble(text))); }

std::string Util::String(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Shortest round-trip digits; scientific notation from 1E+15 and from 1E-05 down.
  char buffer[64];
  const auto sci = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(sci.ptr - buffer));
  const std::size_t e = text.find('e');
  const int exponent = std::stoi(std::string(text.substr(e + 1)));
  if (value != 0 && (exponent >= 15 || exponent < -4)) {
    char expText[16];
    std::snprintf(expText, sizeof expText, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return std::string(text.substr(0, e)) + expText;
  }
  const auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, fixed.ptr);
}

std::string Util::String(bool value) { return value ? "True" : "False"; }

bool Util::IsNullOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

std::int32_t Util::Random(std::int32_t min, std::int32_t max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<std::int32_t>(min, max - 1)(Generator());
}

float Util::RandomF(float min, float max) {
  if (max <= min) return min;
  // Both ends included: draw over the closed range by widening the open end to the next float.
  const float upper = std::nextafter(max, std::numeric_limits<float>::infinity());
  const float value = std::uniform_real_distribution<float>(min, upper)(Generator());
  return value > max ? max : value;
}

std::int64_t Util::GetTime() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t Util::GetTimeStamp(bool seconds) {
  using namespace std::chrono;
  const double micros = static_cast<double>(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
  return static_cast<std::int64_t>(std::nearbyint(seconds ? micros / 1e6 : micros / 1e3));
}

std::string Util::GetTimeFormat(const std::string& seconds) {
  const std::optional<std::int64_t> total = TryParseLong(seconds);
  if (!total) return "";
  const std::int64_t days = *total / 86400;
  const std::int64_t rest = *total % 86400;
  const std::int64_t hours = rest / 3600 + (rest % 3600 > 0 ? 1 : 0);  // rounded up
  return std::to_string(days) + "天" + std::to_string(hours) + "小时";
}

std::string Util::MergeChip(std::int64_t amount) {
  const std::size_t length = std::to_string(amount).size();
  if (length <= 8) return Grouped(amount);
  if (length <= 11) return TwoDecimals(amount, 1'000'000, "M");
  if (length <= 14) return TwoDecimals(amount, 1'000'000'000, "B");
  if (length <= 17) return TwoDecimals(amount, 1'000'000'000'000, "T");
  return amount < 0 ? "-99999.99T" : "99999.99T";
}

}  // namespace hostcore
