#pragma once
// The options of `hall run`.

#include <optional>
#include <string>

struct PlayerOptions {
  std::string packageDir;              // streaming-assets (package) folder
  std::string dataDir = "./hall-data"; // persistent writable root
  std::optional<long> frames;          // stop after this many frames
  std::optional<double> seconds;       // stop after this much unscaled game time
  std::optional<int> fps;              // initial target frame rate (default: the build's)
  std::string phoneFile;               // the phone stand-in's script ("" = built-in answers)
  std::string captureFile;             // the last frame's screen as a PNG ("" = none)
  bool fixedStep = false;              // advance exactly 1/fps per frame, without sleeping
};

// Parses the arguments after "run". On an error returns nullopt and sets `error`.
std::optional<PlayerOptions> ParsePlayerOptions(int argc, char** argv, const std::string& defaultPackage,
                                                std::string& error);
