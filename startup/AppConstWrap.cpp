// HostCore.Tebrix_AppConst: every switch and path as a variable, Reset, and New.

#include "script_host/WrapRegistry.h"
#include "startup/AppConst.h"
#include "startup/BindingHelpers.h"

namespace hostcore {

void Tebrix_HostCore_Tebrix_AppConstWrap::Register(script::Binder& b) {
  using C = AppConst;
  b.BeginClass<AppConst>("Tebrix_AppConst")
      .RawStatic("New", &NewInstance<AppConst>)
      .Static("Reset", &AppConst::Reset)
      .StaticProperty("DebugMode", &VarGet<C::DebugMode>, &VarSet<C::DebugMode>)
      .StaticProperty("LuaBundleMode", &VarGet<C::LuaBundleMode>, &VarSet<C::LuaBundleMode>)
      .StaticProperty("UseResourcesLoad", &VarGet<C::UseResourcesLoad>, &VarSet<C::UseResourcesLoad>)
      .StaticProperty("splashMode", &VarGet<C::splashMode>, &VarSet<C::splashMode>)
      .StaticProperty("GameFrameRate", &VarGet<C::GameFrameRate>, &VarSet<C::GameFrameRate>)
      .StaticProperty("ExtName", &VarGet<C::ExtName>, &VarSet<C::ExtName>)
      .StaticProperty("viewScale", &VarGet<C::viewScale>, &VarSet<C::viewScale>)
      .StaticProperty("AssetsConfig", &VarGet<C::AssetsConfig>, &VarSet<C::AssetsConfig>)
      .StaticProperty("FrameworkRoot", &RefGet<&C::FrameworkRoot>, &RefSet<&C::FrameworkRoot>)
      .StaticProperty("ClientLuaRoot", &RefGet<&C::ClientLuaRoot>, &RefSet<&C::ClientLuaRoot>)
      .StaticProperty("GamePath", &RefGet<&C::GamePath>, &RefSet<&C::GamePath>)
      .StaticProperty("Encryption", &VarGet<C::Encryption>, &VarSet<C::Encryption>)
      .StaticProperty("OffsetEncryption", &VarGet<C::OffsetEncryption>, &VarSet<C::OffsetEncryption>)
      .StaticProperty("OffsetLen", &VarGet<C::OffsetLen>, &VarSet<C::OffsetLen>);
}

}  // namespace hostcore
