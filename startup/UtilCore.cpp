// Util: folders, logging and environment.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "device/Vibrator.h"
#include "engine/Application.h"
#include "engine/AssetBundle.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Transform.h"
#include "platform/android/AndroidSDKManager.h"
#include "platform/android/CaptureScreenUtil.h"
#include "startup/AppInfo.h"
#include "startup/ScriptStateOwner.h"
#include "startup/TickCounter.h"
#include "startup/Util.h"

namespace hostcore {

std::atomic<bool> Util::hasLog{true};

namespace {

struct Folders {
  std::string dataPath, wwwPath, userPath, logPath, captureScreenPath;
};

std::string CreatedRoot(const std::string& root) {
  std::error_code ec;
  std::filesystem::create_directories(root, ec);
  return root;
}

Folders ComputeFolders() {
  using engine::Application;
  using engine::RuntimePlatform;
  std::string root = Application::persistentDataPath() + "/";
  const std::string package = Application::streamingAssetsPath() + "/";
  const RuntimePlatform platform = Application::platform();
  if (platform == RuntimePlatform::WindowsEditor) {
    root = CreatedRoot("c:/" + AppInfo::centerName + "/");
  } else if (platform == RuntimePlatform::WindowsPlayer) {
    std::error_code ec;
    root = CreatedRoot(std::filesystem::current_path(ec).generic_string() + "/");
  }
  Folders f;
  // On Android the package path is a URL already; elsewhere it becomes one.
  f.wwwPath = platform == RuntimePlatform::Android ? package : "file:///" + package;
  f.dataPath = root + "Data/";
  f.userPath = root + "UserData/";
  f.logPath = root + "outLog.txt";
  f.captureScreenPath = f.userPath + "CaptureScreenShot.png";
  return f;
}

Folders& folders() {
  static Folders f = ComputeFolders();
  return f;
}

void Emit(engine::LogLevel level, std::string_view tag, std::string_view message) {
  if (!Util::hasLog.load(std::memory_order_relaxed)) return;
  engine::Log::Write(level, Util::FormatLogLine(TickCounter::LogNumber(), tag, message));
}

const char* FamilyName(int family) { return family == AF_INET6 ? "InterNetworkV6" : "InterNetwork"; }

bool IsAddressLiteral(const std::string& host) {
  in6_addr buf{};
  return ::inet_pton(AF_INET, host.c_str(), &buf) == 1 || ::inet_pton(AF_INET6, host.c_str(), &buf) == 1;
}

std::string AddressText(const sockaddr* sa) {
  char text[INET6_ADDRSTRLEN] = {};
  const void* raw = sa->sa_family == AF_INET6 ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr)
                                              : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(sa)->sin_addr);
  if (!::inet_ntop(sa->sa_family, raw, text, sizeof text)) throw std::runtime_error("inet_ntop failed");
  return text;
}

// Loopback and link-local (automatic) addresses are never registered in DNS.
bool IsDnsEligible(std::uint32_t hostOrderAddress) {
  const std::uint32_t a = hostOrderAddress;
  return (a >> 24) != 127 && (a >> 16) != 0xA9FE && a != 0;
}

}  // namespace

// ---- folders ----

std::string& Util::dataPath() { return folders().dataPath; }
std::string& Util::wwwPath() { return folders().wwwPath; }
std::string& Util::userPath() { return folders().userPath; }
std::string& Util::logPath() { return folders().logPath; }
std::string& Util::captureScreenPath() { return folders().captureScreenPath; }

void Util::InitFolders() { folders() = ComputeFolders(); }

// ---- logging ----

std::string Util::FormatLogLine(int logNumber, std::string_view tag, std::string_view message) {
  std::string line = std::to_string(logNumber);
  line.reserve(line.size() + 1 + tag.size() + message.size());
  line.append("\t").append(tag).append(message);
  return line;
}

void Util::Log(std::string_view message) { Emit(engine::LogLevel::Info, "[Log]", message); }

void Util::LogWarning(std::string_view message) { Emit(engine::LogLevel::Warning, "[Warn]", message); }

void Util::LogError(std::string_view message) {
  // The platform is set once at start, before any thread logs.
  const auto level = engine::Application::isEditor() ? engine::LogLevel::Error : engine::LogLevel::Info;
  Emit(level, "[Error]", message);
}

void Util::LogException(const std::exception& error) {
  try {
    std::rethrow_if_nested(error);
  } catch (const std::exception& inner) {
    LogError(inner.what());
    return;
  } catch (...) {
  }
  LogError(error.what());
}

void Util::LogException(const std::exception_ptr& error) {
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    LogException(e);
  } catch (...) {
    LogError("unknown error");
  }
}

// ---- environment ----

bool Util::CheckEnvironment() { return true; }

int Util::CheckRuntimeFile() { return 0; }

std::string Util::GetPlatform() {
  using engine::RuntimePlatform;
  switch (engine::Application::platform()) {
    case RuntimePlatform::OSXEditor:
    case RuntimePlatform::OSXPlayer:
      return "OSX";
    case RuntimePlatform::WindowsPlayer:
    case RuntimePlatform::WindowsEditor:
    case RuntimePlatform::WebGLPlayer:
      return "WIN32";
    case RuntimePlatform::IPhonePlayer:
      return "IOS";
    case RuntimePlatform::Android:
      return "ANDROID";
    default:
      return "UNKNOWN";
  }
}

bool Util::NetAvailable() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

bool Util::IsWifi() {
  return engine::Application::internetReachability() == engine::NetworkReachability::ViaLocalArea;
}

void Util::ClearMemory() {
  ScriptStateOwner* owner = ScriptStateOwner::Current();
  if (!owner) {
    LogWarning("Util.ClearMemory: no Lua state, skipped");
    return;
  }
  owner->FullCollect();
  UnloadUnusedAssets();
}

void Util::UnloadUnusedAssets() { engine::AssetBundle::UnloadUnusedAssets(); }

bool Util::UObjectDestroyed(const engine::Handle<engine::Object>& object) { return !object; }

void Util::ClearChild(engine::Transform* node, bool immediate) {
  if (!node) return;
  for (int i = node->childCount() - 1; i >= 0; --i) {
    engine::Node* child = node->GetChild(i)->node();
    if (immediate)
      engine::Object::DestroyImmediate(child);
    else
      engine::Object::Destroy(child);
  }
}

std::optional<std::vector<std::any>> Util::CallMethod(const std::string& module, const std::string& func,
                                                      std::vector<std::any> args) {
  ScriptStateOwner* owner = ScriptStateOwner::Current();
  if (!owner) return std::nullopt;
  return owner->CallFunction(module + "." + func, std::move(args));
}

// ---- network ----

bool Util::ParseIpFromHost(const std::string& host, std::string& address) {
  address.clear();
  if (IsAddressLiteral(host)) {
    address = host;
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;  // one entry per address rather than one per socket type
  addrinfo* list = nullptr;
  try {
    const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &list);
    if (rc != 0) throw std::runtime_error("ParseIpFromHost " + host + ": " + ::gai_strerror(rc));
    const addrinfo* pick = nullptr;
    for (const addrinfo* a = list; a && !pick; a = a->ai_next)
      if (a->ai_family == AF_INET6) pick = a;
    for (const addrinfo* a = list; a && !pick; a = a->ai_next)
      if (a->ai_family == AF_INET) pick = a;
    if (!pick) throw std::runtime_error("ParseIpFromHost " + host + ": no address");
    address = AddressText(pick->ai_addr);
    LogError(std::string("serali addressipv6=") + FamilyName(pick->ai_family));
  } catch (const std::exception& e) {
    address.clear();
    LogException(e);
  }
  if (list) ::freeaddrinfo(list);
  return !address.empty();
}

std::string Util::GetIPAddress() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return "";
  std::string found;
  for (const ifaddrs* i = list; i && found.empty(); i = i->ifa_next) {
    // An entry without an address is an interface that cannot be read: skipped.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
    if (!IsDnsEligible(ntohl(in->sin_addr.s_addr))) continue;
    try {
      found = AddressText(i->ifa_addr);
    } catch (const std::exception&) {
    }
  }
  ::freeifaddrs(list);
  return found;
}

// ---- device ----

void Util::Vibrate() {
  try {
    device::Vibrator::Vibrate();
  } catch (...) {
    engine::Log::Info("震动出错......................");
  }
}

void Util::SaveToPlayerPrefs(const std::string& key, const std::string& value) { engine::Prefs::SetString(key, value); }

std::string Util::GetFromPlayerPrefs(const std::string& key) { return engine::Prefs::GetString(key, ""); }

void Util::CopyToClipboard(const std::string& text) {
  engine::Log::Info("Util.CopyToClipboard");
  AndroidSDKManager* bridge = AndroidSDKManager::instance();
  if (!bridge) {
    LogWarning("Util.CopyToClipboard: no AndroidSDKManager, skipped");
    return;
  }
  bridge->CopyToClipboard(text);
}

void Util::CaptureScreenShot(std::function<void(std::shared_ptr<engine::Texture2D>)> callback) {
  CaptureScreenUtil* capture = CaptureScreenUtil::instance();
  if (!capture) {
    LogWarning("Util.CaptureScreenShot: no CaptureScreenUtil, skipped");
    return;
  }
  capture->CaptureScreenShot(std::move(callback));
}

void Util::GetUploadedImage() { engine::Log::Info("Util.GetUploadedImage"); }

}  // namespace hostcore
