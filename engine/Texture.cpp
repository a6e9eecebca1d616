/*
 * Casts an asset to Texture at run time; null stays null.
 */
#include "engine/Texture.h"

namespace engine {

Texture* Texture::From(Asset* asset) { return dynamic_cast<Texture*>(asset); }

}  // namespace engine
