#pragma once
// AudioSource: plays audio clips on a node. There is no sound device: the source keeps the
// play state and time as a player would, and records every play so tests can read what was
// heard. The volume is clamped to [0, 1]; a one-shot plays at volume × its scale and mixes
// with whatever else plays. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  struct PlayRecord {
    std::string clip;   // the clip's name ("" for none)
    float volume = 0;   // the effective volume: source volume, × scale for a one-shot
    bool oneShot = false;
    bool loop = false;
    double atTime = 0;  // Time::time when it started
  };

  // The reflected fields: clip, loop, volume, mute, playOnAwake.
  static void DeclareFields();

  AudioClip* clip() const { return clip_ && !clip_->isDestroyed() ? clip_.get() : nullptr; }
  void SetClip(AudioClip* clip) { clip_ = Asset::SharedFrom(clip); }
  bool loop() const { return loop_; }
  void SetLoop(bool on) { loop_ = on; }
  float volume() const { return volume_; }
  void SetVolume(float v);
  bool mute() const { return mute_; }
  void SetMute(bool on) { mute_ = on; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

  // Starts the clip from the beginning. A source without a clip, or one disabled or on an
  // inactive node (logged), records nothing.
  void Play();
  void Stop();  // the clip and every one-shot
  void Pause() { paused_ = paused_ || playing_; playing_ = false; }  // a second Pause keeps the first
  void UnPause() { playing_ = paused_ || playing_; paused_ = false; }
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.f);

  bool isPlaying() const { return playing_ || !oneShots_.empty(); }
  float time() const { return time_; }  // seconds into the clip
  void SetTime(float t) { time_ = t < 0 ? 0 : t; }
  int oneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }

  const std::vector<PlayRecord>& plays() const { return plays_; }

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool CanPlay() const;
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    float left = 0;
  };
  std::shared_ptr<AudioClip> clip_;  // a source keeps its clip loaded
  bool loop_ = false;
  float volume_ = 1.f;
  bool mute_ = false;
  bool playOnAwake_ = true;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  std::vector<OneShot> oneShots_;
  std::vector<PlayRecord> plays_;
};

}  // namespace engine
