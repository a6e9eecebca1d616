/*
 * Builds materials from JSON text, copies them and looks up their properties. Decode parses the
 * text and hands the document to Read, which fills the property maps and stops at the first bad
 * entry; Decode then drops the half-filled material. Each kind of property has its own map, so one
 * name can exist in several. A texture property has two parts: its name, which JSON can give, and
 * its picture, which only SetTexture adds.
 */
#include "engine/Material.h"

#include "engine/Json.h"
#include "engine/Texture.h"

namespace engine {
namespace {

// A missing fourth number becomes 1: [0.5, 0, 0] gives 0.5, 0, 0, 1. On false, out may be partly
// written.
bool FourNumbers(const Json& v, float out[4]) {
  if (!v.IsArray() || v.size() < 3 || v.size() > 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    if (i < v.size() && !v[i].IsNumber()) return false;
    out[i] = float(v[i].AsNumber(i == 3 ? 1.0 : 0.0));
  }
  return true;
}

}  // namespace

Material::Material(std::string shader, std::string name) : Asset(std::move(name), {}), shader_(std::move(shader)) {}

// The unnamed int only keeps this overload apart from the public one, which also takes two
// strings.
Material::Material(std::string name, std::string path, int) : Asset(std::move(name), std::move(path)) {}

// The copy has its own maps but shares the pictures, and its path is empty.
std::shared_ptr<Material> Material::Clone(std::string name) const {
  auto m = std::make_shared<Material>(shader_, std::move(name));
  m->floats_ = floats_;
  m->colors_ = colors_;
  m->vectors_ = vectors_;
  m->textures_ = textures_;
  m->pictures_ = pictures_;
  return m;
}

std::shared_ptr<Material> Material::Decode(std::string name, std::string path, const std::string& text,
                                           std::string& error) {
  Json doc;
  if (!Json::Parse(text, doc, error)) return nullptr;
  // The constructor is private, so make_shared could not call it.
  std::shared_ptr<Material> mat(new Material(std::move(name), std::move(path), 0));
  if (!mat->Read(doc, error)) return nullptr;
  return mat;
}

bool Material::Read(const Json& doc, std::string& error) {
  if (!doc.IsObject() || !doc["shader"].IsString()) {
    error = "material: needs an object with a \"shader\" name";
    return false;
  }
  shader_ = doc["shader"].AsString();
  for (const auto& [k, v] : doc["floats"].members()) {
    // The comma operator sets the error text first, then returns false.
    if (!v.IsNumber()) return error = "material: float " + k + " is not a number", false;
    floats_[k] = float(v.AsNumber());
  }
  float f[4];
  for (const auto& [k, v] : doc["colors"].members()) {
    if (!FourNumbers(v, f)) return error = "material: colour " + k + " needs 3 or 4 numbers", false;
    colors_[k] = Color(f[0], f[1], f[2], f[3]);
  }
  for (const auto& [k, v] : doc["vectors"].members()) {
    if (!FourNumbers(v, f)) return error = "material: vector " + k + " needs 3 or 4 numbers", false;
    vectors_[k] = Vector4(f[0], f[1], f[2], f[3]);
  }
  for (const auto& [k, v] : doc["textures"].members()) {
    if (!v.IsString()) return error = "material: texture " + k + " is not a name", false;
    textures_[k] = v.AsString();
  }
  return true;
}

// Pictures need no check of their own, because SetTexture gives every picture a name entry.
// Clearing the picture keeps that name, so the property still exists.
bool Material::HasProperty(const std::string& p) const {
  return floats_.count(p) || colors_.count(p) || vectors_.count(p) || textures_.count(p);
}

float Material::GetFloat(const std::string& p) const {
  auto it = floats_.find(p);
  return it == floats_.end() ? 0.f : it->second;
}

Color Material::GetColor(const std::string& p) const {
  auto it = colors_.find(p);
  return it == colors_.end() ? Color::white() : it->second;
}

// Unset gives w = 0, unlike a three-number JSON vector, whose w is 1.
Vector4 Material::GetVector(const std::string& p) const {
  auto it = vectors_.find(p);
  return it == vectors_.end() ? Vector4() : it->second;
}

std::string Material::GetTextureName(const std::string& p) const {
  auto it = textures_.find(p);
  return it == textures_.end() ? std::string() : it->second;
}

}  // namespace engine

namespace engine {

Texture* Material::GetTexture(const std::string& prop) const {
  const auto it = pictures_.find(prop);
  return it == pictures_.end() ? nullptr : it->second.get();
}

void Material::SetTexture(const std::string& prop, std::shared_ptr<Texture> texture) {
  if (texture) {
    // A name already set wins over the picture's own. It has to be read here, before the pointer
    // is moved from.
    if (!textures_.count(prop)) textures_[prop] = texture->name();
    pictures_[prop] = std::move(texture);
  } else {
    pictures_.erase(prop);
  }
}

}  // namespace engine
