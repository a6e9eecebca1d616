#include "app/PlayerOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

bool ParseLong(const char* text, long min, long& out) {
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < min) return false;
  out = v;
  return true;
}

bool ParseSeconds(const char* text, double& out) {
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (errno != 0 || end == text || *end != '\0' || !std::isfinite(v) || v < 0) return false;
  out = v;
  return true;
}

}  // namespace

std::optional<PlayerOptions> ParsePlayerOptions(int argc, char** argv, const std::string& defaultPackage,
                                                std::string& error) {
  PlayerOptions o;
  o.packageDir = defaultPackage;
  auto fail = [&error](std::string message) -> std::optional<PlayerOptions> {
    error = std::move(message);
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--fixed-step") {
      o.fixedStep = true;
      continue;
    }
    const bool takesValue =
        arg == "--package" || arg == "--data" || arg == "--frames" || arg == "--seconds" || arg == "--fps" || arg == "--phone" ||
        arg == "--capture";
    if (!takesValue) return fail("unknown option: " + std::string(arg));
    if (i + 1 >= argc) return fail(std::string(arg) + " needs a value");
    const char* value = argv[++i];
    long n = 0;
    double s = 0;
    if (arg == "--package") {
      o.packageDir = value;
    } else if (arg == "--data") {
      o.dataDir = value;
    } else if (arg == "--phone") {
      if (!*value) return fail("--phone needs a file");
      o.phoneFile = value;
    } else if (arg == "--capture") {
      if (!*value) return fail("--capture needs a file");
      o.captureFile = value;
    } else if (arg == "--frames") {
      if (!ParseLong(value, 0, n)) return fail("--frames needs a count >= 0");
      o.frames = n;
    } else if (arg == "--seconds") {
      if (!ParseSeconds(value, s)) return fail("--seconds needs a time >= 0");
      o.seconds = s;
    } else {
      if (!ParseLong(value, 1, n) || n > 1000) return fail("--fps needs a rate from 1 to 1000");
      o.fps = static_cast<int>(n);
    }
  }
  if (o.packageDir.empty() || o.dataDir.empty()) return fail("--package and --data need a folder");
  return o;
}
