/*
 * Simulates playback by the clock alone. Play and PlayOneShot append to the log of plays and start
 * the state that Update then advances by the frame's delta time, until a clip's length is used up.
 * Disabling the source stops it all, and enabling it starts the clip from 0 if playOnAwake is set.
 */
#include "engine/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Reflection.h"
#include "engine/Time.h"

namespace engine {

void AudioSource::DeclareFields() {
  Reflection::Declare<AudioSource>("AudioSource")
      .Property("clip", &AudioSource::clip, &AudioSource::SetClip)
      .Property("loop", &AudioSource::loop, &AudioSource::SetLoop)
      .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
      .Property("mute", &AudioSource::mute, &AudioSource::SetMute)
      .Property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::SetPlayOnAwake);
}

void AudioSource::SetVolume(float v) { volume_ = std::clamp(v, 0.f, 1.f); }

// A source that is off gets no Update, so whatever it started would count as playing for ever.
bool AudioSource::CanPlay() const {
  if (isActiveAndEnabled()) return true;
  Log::Warning("AudioSource on '" + (node() ? node()->name() : std::string("?")) +
               "' is disabled or inactive; nothing plays");
  return false;
}

void AudioSource::Play() {
  AudioClip* c = clip();
  if (!c || !CanPlay()) return;
  playing_ = true;
  paused_ = false;
  time_ = 0;
  // The record copies the volume and loop flag as they are now; later setters don't alter it.
  plays_.push_back(PlayRecord{c->name(), volume_, false, loop_, Time::timeAsDouble()});
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
  oneShots_.clear();
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
  if (!clip || clip->isDestroyed() || !CanPlay()) return;
  oneShots_.push_back(OneShot{Asset::SharedFrom(clip), clip->length()});
  plays_.push_back(PlayRecord{clip->name(), volume_ * volumeScale, true, false, Time::timeAsDouble()});
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  float dt = Time::deltaTime();
  // One-shots count down before the early return below, so they also run out while the main clip
  // is paused.
  for (auto& s : oneShots_) s.left -= dt;
  std::erase_if(oneShots_, [](const OneShot& s) { return s.left <= 0 || s.clip->isDestroyed(); });
  if (!playing_) return;
  AudioClip* c = clip();
  // A clip destroyed while playing reads as length 0, which stops the source.
  float length = c ? c->length() : 0.f;
  time_ += dt;
  if (length <= 0) {
    Stop();
  } else if (time_ >= length) {
    // fmod keeps the overshoot: 4.5 seconds into a 2-second loop becomes 0.5, even when one frame
    // spans several rounds.
    if (loop_) time_ = std::fmod(time_, length);
    else Stop();
  }
}

}  // namespace engine
