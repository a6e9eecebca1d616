#include "engine/Font.h"

namespace engine {

std::shared_ptr<Font> Font::Decode(std::string name, std::string path, std::vector<uint8_t> bytes,
                                   std::string& error) {
  std::shared_ptr<Font> font(new Font(std::move(name), std::move(path)));
  if (!font->face_.Load(std::move(bytes), error)) return nullptr;
  return font;
}

}  // namespace engine
