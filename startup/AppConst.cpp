#include "startup/AppConst.h"

#include "engine/Application.h"
#include "startup/AppInfo.h"

namespace hostcore {

namespace {

std::string GamePathOf(const std::string& moduleName) {
  return engine::Application::dataPath() + "/_GameModule/" + moduleName;
}

// The engine's folders exist only once the player has set them, so the paths are made on
// first use rather than at static initialisation.
struct Paths {
  std::string frameworkRoot = engine::Application::dataPath() + "/_GameCenter/HostCore";
  std::string clientLuaRoot = engine::Application::dataPath() + "/_GameCenter/ClientLua";
  std::string gamePath = GamePathOf(AppInfo::moduleName);
};

Paths& paths() {
  static Paths p;
  return p;
}

}  // namespace

std::string& AppConst::FrameworkRoot() { return paths().frameworkRoot; }
std::string& AppConst::ClientLuaRoot() { return paths().clientLuaRoot; }
std::string& AppConst::GamePath() { return paths().gamePath; }

void AppConst::Reset() { paths().gamePath = GamePathOf(AppInfo::moduleName); }

}  // namespace hostcore
