// Engine.Gradient with its keys (Engine.GradientColorKey, Engine.GradientAlphaKey) and
// Engine.GradientMode. Keys are values: `colorKeys` and `alphaKeys` read as copies, and a
// changed list takes effect when assigned or passed to SetKeys, which refuses more than eight
// keys of a kind with a script error.

#include <string>

#include "engine/ColorGradient.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {
namespace {

using engine::ColorGradient;
using engine::GradientAlphaKey;
using engine::GradientColorKey;
using ColorKeyPtr = std::shared_ptr<GradientColorKey>;
using AlphaKeyPtr = std::shared_ptr<GradientAlphaKey>;

int NewColorKey(lua_State* L) {
  StackCheck check(L, 1);
  const int n = lua_gettop(L);
  if (n != 0 && n != 2) return luaL_error(L, "invalid arguments to ctor method: Engine.GradientColorKey.New");
  auto key = std::make_shared<GradientColorKey>();
  if (n == 2) {
    key->color = Stack<engine::Color>::Check(L, 1);
    key->time = static_cast<float>(luaL_checknumber(L, 2));
  }
  return Guarded(L, [&] {
    Push(L, key);
    return check.Return();
  });
}

int NewAlphaKey(lua_State* L) {
  StackCheck check(L, 1);
  const int n = lua_gettop(L);
  if (n != 0 && n != 2) return luaL_error(L, "invalid arguments to ctor method: Engine.GradientAlphaKey.New");
  auto key = std::make_shared<GradientAlphaKey>();
  if (n == 2) {
    key->alpha = static_cast<float>(luaL_checknumber(L, 1));
    key->time = static_cast<float>(luaL_checknumber(L, 2));
  }
  return Guarded(L, [&] {
    Push(L, key);
    return check.Return();
  });
}

template <class K>
std::vector<K> Values(const std::vector<std::shared_ptr<K>>& keys) {
  std::vector<K> out;
  for (const auto& k : keys)
    if (k) out.push_back(*k);
  return out;
}
template <class K>
std::vector<std::shared_ptr<K>> Copies(const std::vector<K>& keys) {
  std::vector<std::shared_ptr<K>> out;
  for (const K& k : keys) out.push_back(std::make_shared<K>(k));
  return out;
}

void Refused(const char* what) {
  throw std::invalid_argument(std::string("Gradient.") + what + ": at most " +
                              std::to_string(ColorGradient::kMaxKeys) + " keys of each kind, at finite times");
}

void SetKeys(ColorGradient* g, const std::vector<ColorKeyPtr>& colors, const std::vector<AlphaKeyPtr>& alphas) {
  if (!g->SetKeys(Values(colors), Values(alphas))) Refused("SetKeys");
}
std::vector<ColorKeyPtr> ColorKeys(ColorGradient* g) { return Copies(g->colorKeys()); }
std::vector<AlphaKeyPtr> AlphaKeys(ColorGradient* g) { return Copies(g->alphaKeys()); }
void SetColorKeys(ColorGradient* g, const std::vector<ColorKeyPtr>& keys) {
  if (!g->SetColorKeys(Values(keys))) Refused("colorKeys");
}
void SetAlphaKeys(ColorGradient* g, const std::vector<AlphaKeyPtr>& keys) {
  if (!g->SetAlphaKeys(Values(keys))) Refused("alphaKeys");
}

}  // namespace

void RegisterEngineGradientColorKey(Binder& b) {
  b.BeginClass<GradientColorKey>("GradientColorKey")
      .RawStatic("New", &NewColorKey)
      .Field("color", &GradientColorKey::color)
      .Field("time", &GradientColorKey::time);
}

void RegisterEngineGradientAlphaKey(Binder& b) {
  b.BeginClass<GradientAlphaKey>("GradientAlphaKey")
      .RawStatic("New", &NewAlphaKey)
      .Field("alpha", &GradientAlphaKey::alpha)
      .Field("time", &GradientAlphaKey::time);
}

void RegisterEngineGradientMode(Binder& b) {
  b.BeginEnum<engine::GradientMode>("GradientMode")
      .Value("Blend", engine::GradientMode::kBlend)
      .Value("Fixed", engine::GradientMode::kFixed)
      .End();
}

void RegisterEngineGradient(Binder& b) {
  b.BeginClass<ColorGradient>("Gradient")
      .Ctor<>()
      .Method("Evaluate", &ColorGradient::Evaluate)
      .Method("SetKeys", &SetKeys)
      .Property("colorKeys", &ColorKeys, &SetColorKeys)
      .Property("alphaKeys", &AlphaKeys, &SetAlphaKeys)
      .Property("mode", &ColorGradient::mode, &ColorGradient::SetMode);
}

}  // namespace script
