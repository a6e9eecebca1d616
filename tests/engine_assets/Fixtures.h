#pragma once
// Builders of small asset files and bundles for the tests (WAV and zip from the shared support).

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/Assets.h"

namespace fixtures {

using halltest::Wav;
using halltest::Zip;

std::vector<uint8_t> Bytes(const std::string& text);
// A PNG of w x h whose pixel (x, y) is (x, y, 7, 255), y counted from the bottom.
std::vector<uint8_t> Png(int w, int h);
// A baseline JPEG of w x h in one colour.
std::vector<uint8_t> Jpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b);
// Writes bytes to a fresh file in the test's temporary folder and returns its path.
std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes);

}  // namespace fixtures
