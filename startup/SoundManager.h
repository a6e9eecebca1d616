#pragma once
// HostCore.SoundManager (build name Tebrix_SoundManager): the host's audio: one looping music
// source on the node "musicAudio", one source for one-shot effects on "effectAudio" and any
// number of extra effect sources beside it, all under the node of Main::Inst(), with a music
// volume and an effect volume. Clips come from loaded bundles through the ResourceManager.
// Sources that were destroyed are skipped and forgotten. All state is static. Main thread only.

#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Node.h"

namespace hostcore {

class SoundManager {
 public:
  static inline float _volume = 1.f;
  static inline float _effectVolume = 1.f;

  // Makes the two sources (again, if their nodes were destroyed) under Main::Inst()'s node;
  // throws std::logic_error without a Main.
  static void Inst();
  static engine::AudioClip* LoadAudioClip(const std::string& name, const std::string& abName);

  static void PlayBacksound(const std::string& name, bool canPlay, const std::string& abName);
  static void PlaySound(const std::string& name, float volumn, const std::string& abName);
  // A new, not started source with the clip and the volume; null when there is no clip.
  static engine::AudioSource* PlayExtendSound(const std::string& name, float volumn, const std::string& abName);
  // Destroys a source PlayExtendSound made; any other source is left alone.
  static void StopExtendSound(engine::AudioSource* audio);
  static void SetBackMusicVolume(float value);
  static void SetSoundVolume(float value);

  static engine::AudioSource* musicSource();
  static engine::AudioSource* effectSource();
  static std::vector<engine::AudioSource*> extraSources();  // the live ones, in order of making

 private:
  static void ForgetDestroyed();
};

}  // namespace hostcore
