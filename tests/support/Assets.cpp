#include "tests/support/Assets.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace halltest {
namespace {

void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
void Put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
void PutTag(std::vector<uint8_t>& v, const char* tag) { v.insert(v.end(), tag, tag + 4); }

}  // namespace

std::vector<uint8_t> Wav(int channels, int frequency, int bitsPerSample, int frames, uint8_t fill) {
  uint32_t blockAlign = uint32_t(channels * bitsPerSample / 8);
  uint32_t dataBytes = blockAlign * uint32_t(frames);
  std::vector<uint8_t> v;
  PutTag(v, "RIFF");
  Put32(v, 36 + dataBytes);
  PutTag(v, "WAVE");
  PutTag(v, "fmt ");
  Put32(v, 16);
  Put16(v, 1);
  Put16(v, uint16_t(channels));
  Put32(v, uint32_t(frequency));
  Put32(v, uint32_t(frequency) * blockAlign);
  Put16(v, uint16_t(blockAlign));
  Put16(v, uint16_t(bitsPerSample));
  PutTag(v, "data");
  Put32(v, dataBytes);
  v.resize(v.size() + dataBytes, fill);
  return v;
}

std::vector<uint8_t> Zip(const std::vector<engine::BundleWriter::Entry>& entries) {
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_TRUE(engine::BundleWriter::Build(entries, out, error)) << error;
  return out;
}

engine::AssetBundle* MemoryBundle(const std::vector<engine::BundleWriter::Entry>& entries) {
  std::string error;
  engine::AssetBundle* bundle = engine::AssetBundle::LoadFromMemory(Zip(entries), error);
  EXPECT_NE(bundle, nullptr) << error;
  return bundle;
}

}  // namespace halltest
