#pragma once
// Builders of small assets and bundles in memory, for fixtures that feed the engine's loaders.

#include <cstdint>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/BundleWriter.h"

namespace halltest {

// A PCM WAV file of `frames` frames, every sample byte `fill`.
std::vector<uint8_t> Wav(int channels, int frequency, int bitsPerSample, int frames, uint8_t fill = 0);
// A zip of the entries in that order (the engine's own writer); a failure fails the test.
std::vector<uint8_t> Zip(const std::vector<engine::BundleWriter::Entry>& entries);
// The zip of the entries opened as a bundle from memory; a failure fails the test (null).
engine::AssetBundle* MemoryBundle(const std::vector<engine::BundleWriter::Entry>& entries);

}  // namespace halltest
