#pragma once
// Builders of small asset files and bundles for the tests.

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

std::vector<uint8_t> Bytes(const std::string& text);
// A PCM WAV file of `frames` frames.
std::vector<uint8_t> Wav(int channels, int frequency, int bitsPerSample, int frames);
// A PNG of w x h whose pixel (x, y) is (x, y, 7, 255), y counted from the bottom.
std::vector<uint8_t> Png(int w, int h);
// A baseline JPEG of w x h in one colour.
std::vector<uint8_t> Jpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b);
// A zip of the given entries (deterministic, via the engine's writer).
std::vector<uint8_t> Zip(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries);
// Writes bytes to a fresh file in the test's temporary folder and returns its path.
std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes);

}  // namespace fixtures
