#pragma once
// Font: a TrueType font from a ".ttf"/".otf" entry, answering glyph metrics for UI text
// layout. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/FontFace.h"

namespace engine {

class Font final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Font;
  AssetKind kind() const override { return kKind; }

  // Null with `error` set when the bytes hold no usable font.
  static std::shared_ptr<Font> Decode(std::string name, std::string path, std::vector<uint8_t> bytes,
                                      std::string& error);

  const FontFace& face() const { return face_; }

 private:
  Font(std::string name, std::string path) : Asset(std::move(name), std::move(path)) {}
  FontFace face_;
};

}  // namespace engine
