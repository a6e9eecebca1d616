#pragma once
// Material: a shader name and its properties (floats, colours, vectors, texture names), made
// in code or read from a ".mat.json" entry:
//   {"shader": "UI/Default", "floats": {"_Cutoff": 0.5}, "colors": {"_Color": [1, 1, 1, 1]},
//    "vectors": {"_Offset": [0, 0, 0, 0]}, "textures": {"_MainTex": "atlas"}}
// There is no GPU: the values are data that the host computes with and tests read.
// Main thread only.

#include <map>
#include <memory>
#include <string>

#include "engine/Asset.h"
#include "engine/Math.h"

namespace engine {

class Json;
class Texture;

class Material final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Material;
  explicit Material(std::string shader, std::string name = {});
  AssetKind kind() const override { return kKind; }

  // Null with `error` set when the text is no material description.
  static std::shared_ptr<Material> Decode(std::string name, std::string path, const std::string& text,
                                          std::string& error);

  // A copy with every property, owned by the caller (a renderer's own instance).
  std::shared_ptr<Material> Clone(std::string name) const;

  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }

  bool HasProperty(const std::string& prop) const;
  float GetFloat(const std::string& prop) const;  // 0 when unset
  void SetFloat(const std::string& prop, float v) { floats_[prop] = v; }
  Color GetColor(const std::string& prop) const;  // white when unset
  void SetColor(const std::string& prop, Color c) { colors_[prop] = c; }
  Vector4 GetVector(const std::string& prop) const;
  void SetVector(const std::string& prop, Vector4 v) { vectors_[prop] = v; }
  // Every float property, by name (the blit log copies them).
  const std::map<std::string, float>& floats() const { return floats_; }
  std::string GetTextureName(const std::string& prop) const;  // "" when unset
  void SetTextureName(const std::string& prop, std::string texture) { textures_[prop] = std::move(texture); }
  // The picture a texture property draws from, set in code (a name alone draws nothing: null).
  Texture* GetTexture(const std::string& prop) const;
  void SetTexture(const std::string& prop, std::shared_ptr<Texture> texture);

 private:
  Material(std::string name, std::string path, int);  // from an entry, filled by Read
  bool Read(const Json& doc, std::string& error);

  std::string shader_;
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
  std::map<std::string, Vector4> vectors_;
  std::map<std::string, std::string> textures_;
  std::map<std::string, std::shared_ptr<Texture>> pictures_;
};

}  // namespace engine
