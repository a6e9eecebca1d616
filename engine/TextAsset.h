#pragma once
// Text asset: the raw bytes of a ".bytes", ".txt", ".lua", ".json" or ".ini" entry (or of an
// entry of unknown kind), readable as UTF-8 text. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Asset.h"

namespace engine {

class TextAsset final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Text;
  TextAsset(std::string name, std::string path, std::vector<uint8_t> bytes)
      : Asset(std::move(name), std::move(path)), bytes_(std::move(bytes)) {}
  AssetKind kind() const override { return kKind; }

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace engine
