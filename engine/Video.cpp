#include "engine/Video.h"

#include <map>

#include "engine/Time.h"

namespace engine {

namespace {

struct State {
  std::map<std::string, float, std::less<>> durations;
  std::vector<VideoPlay> plays;
  bool stopped = false;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void Video::Play(std::string_view clip, VideoOptions options) {
  State& s = state();
  auto it = s.durations.find(clip);
  float duration = it == s.durations.end() ? 0.0f : it->second;
  s.plays.push_back(VideoPlay{std::string(clip), options, Time::unscaledTime(), duration});
  s.stopped = false;
}

bool Video::isPlaying() {
  const State& s = state();
  if (s.plays.empty() || s.stopped) return false;
  const VideoPlay& last = s.plays.back();
  return Time::unscaledTimeAsDouble() < static_cast<double>(last.startedAt) + last.duration;
}

void Video::Stop() { state().stopped = true; }

void Video::SetClipDuration(std::string_view clip, float seconds) {
  state().durations[std::string(clip)] = seconds < 0 ? 0 : seconds;
}

const std::vector<VideoPlay>& Video::plays() { return state().plays; }

void Video::Reset() { state() = State{}; }

}  // namespace engine
