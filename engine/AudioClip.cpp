/*
 * Builds clips either from given numbers or by parsing a file's header, with the file's bytes
 * stored beside it.
 */
#include "engine/AudioClip.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int frequency, uint64_t samples)
    : Asset(std::move(name), {}) {
  header_.channels = channels;
  header_.frequency = frequency;
  header_.samples = samples;
}

AudioClip::AudioClip(std::string name, std::string path, AudioHeader header, std::vector<uint8_t> bytes)
    : Asset(std::move(name), std::move(path)), header_(header), bytes_(std::move(bytes)) {}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::string path, std::vector<uint8_t> bytes,
                                             std::string& error) {
  AudioHeader header;
  // Without a dot rfind gives npos, which min turns into the path's length, so the extension is
  // empty and Parse refuses it; "a/b.wav" gives ".wav".
  std::string ext = path.substr(std::min(path.rfind('.'), path.size()));
  if (!AudioHeader::Parse(ext, bytes.data(), bytes.size(), header, error)) return nullptr;
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(path), header, std::move(bytes)));
}

}  // namespace engine
