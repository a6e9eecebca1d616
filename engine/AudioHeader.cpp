/*
 * Reads channels, rate and sample count from a sound held in memory, choosing the reader by
 * extension. WAV chunks are walked by hand up to the data chunk; Ogg goes through stb_vorbis,
 * opened just long enough to be asked. On failure the error is set and out may be partly filled,
 * so its values count only after true.
 */
#include "engine/AudioHeader.h"

#include <cstring>
#include <limits>

// The engine's one copy of the Vorbis decoder (it carries its code in the header).
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace engine {
namespace {

// Each byte is widened to unsigned before shifting, as an int shifted by 24 could run into the
// sign bit.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

bool AudioHeader::Parse(const std::string& extension, const uint8_t* data, size_t size, AudioHeader& out,
                        std::string& error) {
  if (extension == ".wav") return ParseWav(data, size, out, error);
  if (extension == ".ogg") return ParseOgg(data, size, out, error);
  error = "unknown audio format " + extension;
  return false;
}

bool AudioHeader::ParseWav(const uint8_t* data, size_t size, AudioHeader& out, std::string& error) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    error = "not a WAV file";
    return false;
  }
  int blockAlign = 0;
  bool haveFormat = false;
  // Chunks are walked by their declared sizes, each checked against what is left.
  for (size_t pos = 12; pos + 8 <= size;) {
    uint32_t chunk = U32(data + pos + 4);
    const uint8_t* body = data + pos + 8;
    size_t left = size - pos - 8;
    if (std::memcmp(data + pos, "fmt ", 4) == 0) {
      if (chunk < 16 || chunk > left) break;
      out.channels = U16(body + 2);
      // The mask clears the top bit so the rate can't turn negative as an int.
      out.frequency = int(U32(body + 4) & 0x7fffffff);
      blockAlign = U16(body + 12);
      haveFormat = true;
    } else if (std::memcmp(data + pos, "data", 4) == 0) {
      if (!haveFormat || blockAlign == 0 || out.channels == 0 || out.frequency == 0) break;
      // A streamed file may leave the size open or past the end: count what is there.
      uint64_t bytes = chunk > left ? left : chunk;
      // One block holds one sample of every channel: 176400 bytes at 4 per block give 44100
      // samples.
      out.samples = bytes / uint64_t(blockAlign);
      return true;
    }
    // Odd chunks are followed by a pad byte: after a chunk of 5 bytes at 12 the next starts at 26.
    uint64_t next = uint64_t(pos) + 8 + chunk + (chunk & 1);
    if (next > size) break;
    pos = size_t(next);
  }
  error = "corrupt WAV file: no usable format and data chunks";
  return false;
}

bool AudioHeader::ParseOgg(const uint8_t* data, size_t size, AudioHeader& out, std::string& error) {
  // stb_vorbis takes the size as an int, so bigger input is refused here.
  if (size < 4 || size > size_t(std::numeric_limits<int>::max()) || std::memcmp(data, "OggS", 4) != 0) {
    error = "not an Ogg file";
    return false;
  }
  int err = 0;
  stb_vorbis* v = stb_vorbis_open_memory(data, int(size), &err, nullptr);
  if (!v) {
    error = "corrupt Ogg Vorbis file (stb_vorbis error " + std::to_string(err) + ")";
    return false;
  }
  stb_vorbis_info info = stb_vorbis_get_info(v);
  out.channels = info.channels;
  out.frequency = int(info.sample_rate);
  out.samples = stb_vorbis_stream_length_in_samples(v);
  stb_vorbis_close(v);
  return true;
}

}  // namespace engine
