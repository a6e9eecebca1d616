#pragma once
// AudioClip: a WAV or Ogg Vorbis sound known by its header: length, channels, frequency and
// sample count. The bytes are kept; nothing decodes them (there is no sound device).
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/AudioHeader.h"

namespace engine {

class AudioClip final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::AudioClip;
  // A clip made in code (tests, generated sounds).
  AudioClip(std::string name, int channels, int frequency, uint64_t samples);
  AssetKind kind() const override { return kKind; }

  // Reads the header of a ".wav" or ".ogg" entry; null with `error` set when it is unusable.
  static std::shared_ptr<AudioClip> Decode(std::string name, std::string path, std::vector<uint8_t> bytes,
                                           std::string& error);

  float length() const { return header_.length(); }  // seconds
  int channels() const { return header_.channels; }
  int frequency() const { return header_.frequency; }
  uint64_t samples() const { return header_.samples; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  AudioClip(std::string name, std::string path, AudioHeader header, std::vector<uint8_t> bytes);

  AudioHeader header_;
  std::vector<uint8_t> bytes_;
};

}  // namespace engine
