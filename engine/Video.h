#pragma once
// Video: a stand-in full-screen video player (no pixels). Play "plays" a clip for its
// registered duration of unscaled time; unknown clips last 0 s. Tests read what was played.
// Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct VideoOptions {
  bool fullScreen = true;
  Color background = Color::black();
  bool controlsHidden = true;
};

struct VideoPlay {
  std::string clip;
  VideoOptions options;
  float startedAt = 0;  // unscaled time
  float duration = 0;
};

class Video {
 public:
  Video() = delete;

  static void Play(std::string_view clip, VideoOptions options = {});
  static bool isPlaying();  // the last clip played has not reached its end
  static void Stop();
  static void SetClipDuration(std::string_view clip, float seconds);
  static const std::vector<VideoPlay>& plays();  // every Play, in order

  // ---- driven by Engine ----
  static void Reset();
};

}  // namespace engine
