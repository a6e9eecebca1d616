// NativeShareUtil (global table): ShareText with one or two arguments, ShareTexture with two
// or three.

#include "engine/Behaviour.h"
#include "platform/sdk/NativeShareUtil.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {
namespace {
// Default arguments are not part of a function pointer's type, so each argument count needs its
// own function; the short forms leave the empty callback to NativeShareUtil's defaults.
void ShareText1(const std::string& json) { NativeShareUtil::ShareText(json); }
void ShareText2(const std::string& json, script::LuaFunction cb) { NativeShareUtil::ShareText(json, std::move(cb)); }
void ShareTexture2(engine::Texture2D* t, const std::string& json) { NativeShareUtil::ShareTexture(t, json); }
void ShareTexture3(engine::Texture2D* t, const std::string& json, script::LuaFunction cb) {
  NativeShareUtil::ShareTexture(t, json, std::move(cb));
}
}  // namespace

void Tebrix_NativeShareUtilWrap::Register(script::Binder& b) {
  // Both forms go under one script name, so signatures sharing a name must stay distinguishable by
  // their arguments.
  b.BeginClass<NativeShareUtil, engine::Behaviour>("NativeShareUtil")
      .Static("ShareText", &ShareText1)
      .Static("ShareText", &ShareText2)
      .Static("ShareTexture", &ShareTexture2)
      .Static("ShareTexture", &ShareTexture3);
}

}  // namespace hostcore
