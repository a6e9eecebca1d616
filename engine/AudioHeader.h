#pragma once
// What an audio clip needs from a WAV (RIFF PCM or float) or Ogg Vorbis file: channels,
// frequency and length, read from the headers. Nothing is played: there is no sound device.
// Safe to call from any thread (no shared state).

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class AudioHeader {
 public:
  int channels = 0;
  int frequency = 0;     // samples per second
  uint64_t samples = 0;  // per channel

  float length() const { return frequency > 0 ? float(double(samples) / frequency) : 0.f; }

  // `extension` is ".wav" or ".ogg" (lower case); anything else is refused.
  static bool Parse(const std::string& extension, const uint8_t* data, size_t size, AudioHeader& out,
                    std::string& error);

 private:
  static bool ParseWav(const uint8_t* data, size_t size, AudioHeader& out, std::string& error);
  static bool ParseOgg(const uint8_t* data, size_t size, AudioHeader& out, std::string& error);
};

}  // namespace engine
