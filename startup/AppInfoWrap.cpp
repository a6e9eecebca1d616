// AppInfo (global table): the build's fields as variables, its texts as read-only variables,
// the design size as constants of the class table, and New.

#include "script_host/WrapRegistry.h"
#include "startup/AppInfo.h"
#include "startup/BindingHelpers.h"

namespace hostcore {

void Tebrix_AppInfoWrap::Register(script::Binder& b) {
  using I = AppInfo;
  b.BeginClass<AppInfo>("AppInfo")
      .RawStatic("New", &NewInstance<AppInfo>)
      .Constant("width", AppInfo::width)
      .Constant("height", AppInfo::height)
      .StaticGetter("buildMenuName", &VarGet<I::buildMenuName>)
      .StaticGetter("version", &VarGet<I::version>)
      .StaticGetter("androidVersionCode", &VarGet<I::androidVersionCode>)
      .StaticGetter("GameName", &VarGet<I::GameName>)
      .StaticGetter("MixPrefix", &VarGet<I::MixPrefix>)
      .StaticProperty("centerName", &VarGet<I::centerName>, &VarSet<I::centerName>)
      .StaticProperty("PackageName", &VarGet<I::PackageName>, &VarSet<I::PackageName>)
      .StaticProperty("Country", &VarGet<I::Country>, &VarSet<I::Country>)
      .StaticProperty("ChannelID", &VarGet<I::ChannelID>, &VarSet<I::ChannelID>)
      .StaticProperty("SpeedText", &VarGet<I::SpeedText>, &VarSet<I::SpeedText>)
      .StaticProperty("moduleName", &VarGet<I::moduleName>, &VarSet<I::moduleName>)
      .StaticProperty("InPackGameID", &VarGet<I::InPackGameID>, &VarSet<I::InPackGameID>)
      .StaticProperty("BuglyAppId", &VarGet<I::BuglyAppId>, &VarSet<I::BuglyAppId>)
      .StaticProperty("InPackGameName", &VarGet<I::InPackGameName>, &VarSet<I::InPackGameName>);
}

}  // namespace hostcore
