#include "platform/ios/AppleUtil.h"

#include <stdexcept>

#include "engine/Application.h"
#include "engine/Log.h"
#include "platform/ios/XcodeSDKManager.h"
#include "startup/Util.h"

namespace hostcore {

namespace {

bool OnIOS() { return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer; }

XcodeSDKManager& Bridge(const char* operation) {
  XcodeSDKManager* bridge = XcodeSDKManager::instance();
  if (!bridge) throw std::logic_error(std::string("AppleUtil.") + operation + ": no XcodeSDKManager");
  return *bridge;
}

}  // namespace

std::string AppleUtil::LoadAccount(const std::string& path) {
  if (OnIOS()) return Bridge("LoadAccount").GetData();
  // Read only from the data folder, like every file the account code writes.
  if (!Util::IsWritablePath(path, "AppleUtil.LoadAccount")) return {};
  return Util::LoadFileByXXTea(path);
}

void AppleUtil::SaveAccount(const std::string& path, const std::string& content) {
  if (OnIOS()) return Bridge("SaveAccount").SaveData(content);
  if (!Util::IsWritablePath(path, "AppleUtil.SaveAccount")) return;
  Util::SaveFileByXXTea(path, content);
}

std::string AppleUtil::GetUUID() {
  engine::Log::Info("AppleUtil.GetUUID");
  return OnIOS() ? Bridge("GetUUID").GetIPhoneUUID() : std::string();
}

std::string AppleUtil::GetIDFA() {
  engine::Log::Info("AppleUtil.GetIDFA");
  return OnIOS() ? Bridge("GetIDFA").GetIPhoneIDFA() : std::string();
}

void AppleUtil::PlayerRequestOrderid(const std::string& id) {
  engine::Log::Info("AppleUtil.PlayerRequestOrderid:" + id);
  Bridge("PlayerRequestOrderid").PlayerRequestOrderid(id);
}

void AppleUtil::PlayerBuyProduct(const std::string& id, const std::string& gameOrder) {
  engine::Log::Info("AppleUtil.PlayerBuyProduct:" + id);
  Bridge("PlayerBuyProduct").PlayerBuyProduct(id, gameOrder);
}

void AppleUtil::PlayerResumeProduct(const std::string& id) {
  engine::Log::Info("AppleUtil.PlayerResumeProduct:" + id);
  Bridge("PlayerResumeProduct").PlayerResumeProduct(id);
}

void AppleUtil::PlayerQueryInventory() {
  engine::Log::Info("AppleUtil.PlayerQueryInventory");
  Bridge("PlayerQueryInventory").PlayerQueryInventory();
}

void AppleUtil::Login(script::LuaFunction cb) {
  engine::Log::Info("AppleUtil.Login");
  loginCb = std::move(cb);
  Bridge("Login").IOSLogin();
}

void AppleUtil::LoginCallBack(const std::string& json) {
  if (loginCb) loginCb.Call(json);
}

std::string AppleUtil::GetSystemVersion() { return Bridge("GetSystemVersion").GetSystemVersion(); }

}  // namespace hostcore
