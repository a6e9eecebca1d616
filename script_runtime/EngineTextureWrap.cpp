// Engine.Texture, Engine.Texture2D, Engine.RenderTexture, Engine.Sprite, Engine.Material:
// pictures, render targets, sprite rects and materials.

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Material.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RenderTexture.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {
namespace {

using engine::Material;
using engine::RenderTexture;
using engine::Sprite;
using engine::Texture;
using engine::Texture2D;

// Binds textures, render targets, sprites and materials, mostly through thin functions that give
// the binder simple signatures. Objects made here are returned as shared_ptr, so scripts share in
// owning them, while getters such as White and SpriteTexture return raw pointers. Optional
// arguments get their defaults in these functions. Texture is the common base of Texture2D and
// RenderTexture, so width and height are bound once, on Texture.
std::shared_ptr<Texture2D> NewTexture(int w, int h) { return std::make_shared<Texture2D>(w, h); }
engine::Color GetPixel(Texture2D* t, int x, int y) { return t->GetPixel(x, y); }
void SetPixel(Texture2D* t, int x, int y, engine::Color c) { t->SetPixel(x, y, c); }
void Apply(Texture2D*) {}  // no GPU copy to refresh
// The engine writes any error message into a local string that ends with the call, so a script
// learns of success or failure from the returned bool alone.
bool LoadImage(Texture2D* t, std::vector<std::uint8_t> bytes) {
  std::string error;
  return t->LoadImage(bytes.data(), bytes.size(), error);
}
Texture2D* White() { return engine::Graphic::whiteTexture(); }

// When depth is left out, 24 is used. An explicit 0 is kept, because value_or replaces a missing
// value and not a zero: New(64, 64) asks for 24, New(64, 64, 0) for 0.
std::shared_ptr<RenderTexture> NewRenderTexture(int w, int h, std::optional<int> depth) {
  return RenderTexture::New(w, h, depth.value_or(24));
}

// The default depth here is 0, not the 24 used by NewRenderTexture, so the same two arguments give
// different depths in the two calls.
std::shared_ptr<RenderTexture> Temporary(int w, int h, std::optional<int> depth) {
  return RenderTexture::GetTemporary(w, h, depth.value_or(0));
}
// Takes a raw pointer and hands it to the engine's release call, the counterpart of GetTemporary;
// the script's own shared_ptr is not reset by this.
void ReleaseTemporary(RenderTexture* t) { RenderTexture::ReleaseTemporary(t); }
int Filter(RenderTexture* t) { return static_cast<int>(t->filterMode()); }
// Out-of-range numbers are pulled to the nearest end before the cast instead of being refused: 5
// becomes 2 and -1 becomes 0. The cast therefore sees 0, 1 or 2.
void SetFilter(RenderTexture* t, int f) { t->SetFilterMode(static_cast<engine::FilterMode>(std::clamp(f, 0, 2))); }

// The null test must stay first, since the next statement reads the texture's name to name the
// sprite. The sprite is given the shared_ptr and not a bare pointer. A missing pivot becomes the
// centre, (0.5, 0.5).
std::shared_ptr<Sprite> CreateSprite(std::shared_ptr<Texture2D> texture, engine::Rect rect, std::optional<engine::Vector2> pivot) {
  if (!texture) throw std::invalid_argument("Sprite.Create needs a texture");
  return std::make_shared<Sprite>(texture->name(), std::string(), texture, rect, pivot.value_or(engine::Vector2{0.5f, 0.5f}));
}
Texture2D* SpriteTexture(Sprite* s) { return s->texture(); }

std::shared_ptr<Material> NewMaterial(std::string shader) { return std::make_shared<Material>(std::move(shader)); }
// The clone gets the source's own name, so the two can't be told apart by name. The source is
// dereferenced and must not be null.
std::shared_ptr<Material> CopyMaterial(Material* m) { return m->Clone(m->name()); }
std::string Shader(Material* m) { return m->shader(); }
void SetShader(Material* m, std::string s) { m->SetShader(std::move(s)); }
float GetFloat(Material* m, std::string p) { return m->GetFloat(p); }
void SetFloat(Material* m, std::string p, float v) { m->SetFloat(p, v); }
engine::Color GetColor(Material* m, std::string p) { return m->GetColor(p); }
void SetColor(Material* m, std::string p, engine::Color c) { m->SetColor(p, c); }
engine::Vector4 GetVector(Material* m, std::string p) { return m->GetVector(p); }
void SetVector(Material* m, std::string p, engine::Vector4 v) { m->SetVector(p, v); }
bool HasProperty(Material* m, std::string p) { return m->HasProperty(p); }
// The color property is a shorthand for the "_Color" entry: setting it and then calling GetColor
// with "_Color" goes to the same entry. Getter and setter must use the same key.
engine::Color MainColor(Material* m) { return m->GetColor("_Color"); }
void SetMainColor(Material* m, engine::Color c) { m->SetColor("_Color", c); }

}  // namespace

void RegisterEngineTexture(Binder& b) {
  // Has no New entry, so this binding gives scripts no way to build a bare Texture; they get one
  // of the derived kinds.
  b.BeginClass<Texture, engine::Object>("Texture").Getter("width", &Texture::width).Getter("height", &Texture::height);
}

void RegisterEngineTexture2D(Binder& b) {
  b.BeginClass<Texture2D, Texture>("Texture2D")
      .Static("New", &NewTexture)
      .Method("GetPixel", &GetPixel)
      .Method("SetPixel", &SetPixel)
      .Method("Apply", &Apply)
      .Method("LoadImage", &LoadImage)
      .Method("EncodeToPNG", &Texture2D::EncodeToPNG)
      .StaticGetter("whiteTexture", &White);
}

void RegisterEngineRenderTexture(Binder& b) {
  // New and GetTemporary have the same parameter list and return type, but they reach different
  // engine calls and fill in different depths.
  b.BeginClass<RenderTexture, Texture>("RenderTexture")
      .Static("New", &NewRenderTexture)
      .Static("GetTemporary", &Temporary)
      .Static("ReleaseTemporary", &ReleaseTemporary)
      .Getter("depth", &RenderTexture::depth)
      .Property("filterMode", &Filter, &SetFilter)
      .Property("antiAliasing", &RenderTexture::antiAliasing, &RenderTexture::SetAntiAliasing)
      .Getter("isCreated", &RenderTexture::isCreated)
      .Method("Create", &RenderTexture::Create)
      .Method("Release", &RenderTexture::Release);
}

void RegisterEngineSprite(Binder& b) {
  b.BeginClass<Sprite, engine::Object>("Sprite")
      .Static("Create", &CreateSprite)
      .Getter("texture", &SpriteTexture)
      .Getter("rect", &Sprite::rect)
      .Getter("pivot", &Sprite::pivot);
}

void RegisterEngineMaterial(Binder& b) {
  // New has two forms: a shader name builds a fresh material, and an existing Material is cloned.
  // The overloads rely on their argument types being distinct.
  b.BeginClass<Material, engine::Object>("Material")
      .Static("New", &NewMaterial)
      .Static("New", &CopyMaterial)
      .Property("shader", &Shader, &SetShader)
      .Property("color", &MainColor, &SetMainColor)
      .Method("GetFloat", &GetFloat)
      .Method("SetFloat", &SetFloat)
      .Method("GetColor", &GetColor)
      .Method("SetColor", &SetColor)
      .Method("GetVector", &GetVector)
      .Method("SetVector", &SetVector)
      .Method("HasProperty", &HasProperty);
}

}  // namespace script
