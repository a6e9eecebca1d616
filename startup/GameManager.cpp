#include "startup/GameManager.h"

#include <exception>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Ascii.h"
#include "engine/AssetBundle.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "script_host/LuaManager.h"
#include "startup/AppConst.h"
#include "startup/AppInfo.h"
#include "startup/AssetsList.h"
#include "startup/EncryptionFile.h"
#include "startup/Main.h"
#include "startup/PathGuard.h"
#include "startup/ResBuildTime.h"
#include "startup/ResourceManager.h"
#include "startup/Util.h"

namespace hostcore {
namespace {

// The start-up load and the reload read the lobby list by this name.
constexpr const char* kLobbyList = "AssetsList.ini";

bool IsLobbyBundleName(const std::string& name) { return name.ends_with(AppConst::ExtName) || name.ends_with(".mp4"); }

// Starts a routine on Main::Inst(); without one the work cannot run and says so.
void RunOnMain(engine::Routine routine, const char* what) {
  if (Main* main = Main::Inst()) {
    main->StartRoutine(std::move(routine));
    return;
  }
  Util::LogError(std::string("GameManager.") + what + ": no Main to run on");
}

// Replaces `target` by a file written beside it, so a stopped copy never leaves a torn one.
// False (logged) when the target could not be replaced.
template <class Write>
bool WriteReplacing(const std::string& target, Write write) {
  const std::string temp = target + ".tmp";
  try {
    write(temp);
    if (Util::HasFile(temp) && Util::RenameFile(temp, target)) return true;
    Util::LogError("GameManager.ReleaseFile: cannot write " + target);
  } catch (const std::exception& e) {
    Util::LogError("GameManager.ReleaseFile: cannot write " + target + ": " + e.what());
  }
  Util::DeleteFile(temp);
  return false;
}

// The target's folder, made when missing; false (logged) when it cannot be, as when a file
// takes its place, so that one file's failure never ends the release.
bool MakeFolderFor(const std::string& target) {
  try {
    Util::CreateDirectory(target);
    return true;
  } catch (const std::exception& e) {
    Util::LogError("GameManager.ReleaseFile: cannot write " + target + ": " + e.what());
    return false;
  }
}

// iOS reads the package as plain files.
GameManager::Released CopyPackageFile(const std::string& source, const std::string& target) {
  if (!Util::HasFile(source)) return GameManager::Released::Absent;
  const bool written = WriteReplacing(target, [&](const std::string& temp) {
    if (!Util::IsWritablePath(temp, "GameManager.ReleaseFile")) return;
    std::filesystem::copy_file(source, temp, std::filesystem::copy_options::overwrite_existing);
  });
  return written ? GameManager::Released::Copied : GameManager::Released::Failed;
}

// Registers a bundle just opened; a name the registry refuses is logged and the load goes on.
void AddLoadedBundle(const std::string& name, engine::AssetBundle* bundle, bool isGameModule) {
  try {
    ResourceManager::AddBundle(name, bundle, isGameModule);
    Util::Log(std::string("GameManager: loaded ") + (isGameModule ? "module" : "lobby") + " bundle " + name);
  } catch (const std::exception& e) {
    Util::LogException(e);
  }
}

}  // namespace

GameManager::GameManager() : buildTimePath_(Util::dataPath() + "buildtime.txt") {
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  engine::Screen::SetFullScreen(true);
  engine::Time::SetTargetFrameRate(AppConst::GameFrameRate);
  if (!Util::HasFile(buildTimePath_)) {
    needReleaseFile_ = true;
  } else if (Util::ReadFile(buildTimePath_) != ResBuildTime::BuildTime) {
    needReleaseFile_ = true;
    Util::DeleteFile(buildTimePath_);
  }
}

GameManager& GameManager::Inst() {
  if (!inst_) inst_.reset(new GameManager());
  return *inst_;
}

void GameManager::SetInst(GameManager* inst) {
  if (!inst) inst_.reset();
}

void GameManager::Start() {
  GameManager& self = Inst();
  if (AppConst::UseResourcesLoad) {
    StartScripts();
    return;
  }
  if (self.needReleaseFile_ || AppConst::DebugMode) {
    Util::Log("GameManager: releasing the package into the data folder");
    RunOnMain(ReleaseRoutine(), "Start");
  } else {
    Util::Log("GameManager: build stamp unchanged, release skipped");
    RunOnMain(LoadRoutine(self.buildTimePath_, true), "Start");
  }
}

void GameManager::StartScripts() {
  LuaManager* lua = LuaManager::inst();
  if (!lua) {
    Util::LogError("GameManager: no LuaManager, the scripts cannot start");
    return;
  }
  lua->InitStart();
}

AssetsList GameManager::ReadList(const std::string& path) { return AssetsList::Parse(Util::ReadFile(path)); }

// ---- release ----

engine::Routine GameManager::ReleaseFile(std::string fromFolder, std::string toFolder, std::string name, bool isList,
                                        Released* outcome) {
  Released result = Released::Skipped;
  const std::optional<std::string> target = PathGuard::Join(toFolder, name, "GameManager.ReleaseFile");
  if (!target) {
    result = Released::Failed;
  } else if (!isList && !name.ends_with(".u3d")) {
    result = Released::Skipped;
  } else if (!MakeFolderFor(*target)) {
    result = Released::Failed;
  } else {
    const std::string source = fromFolder + name;
    if (engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer) {
      std::string folder = fromFolder;
      if (folder.starts_with("file:///")) folder.erase(0, 8);
      result = CopyPackageFile(folder + name, *target);
    } else {
      std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(source);
      co_await request;
      if (request->isError()) {
        Util::LogWarning((isList ? "本地ini不存在 " : "本地文件不存在 ") + source);
        result = Released::Absent;
      } else if (WriteReplacing(*target, [&](const std::string& temp) {
                   if (isList)
                     Util::WriteFile(temp, request->text());
                   else
                     Util::WriteBytes(temp, request->data());
                 })) {
        Util::Log("GameManager: released " + *target);
        result = Released::Copied;
      } else {
        result = Released::Failed;
      }
    }
  }
  if (outcome) *outcome = result;
  co_await engine::EndOfFrame{};
}

engine::Routine GameManager::ReleaseList(std::string fromFolder, std::string toFolder, std::string listName,
                                         bool required, bool* complete) {
  Released listed = Released::Failed;
  co_await ReleaseFile(fromFolder, toFolder, listName, true, &listed);
  if (listed == Released::Failed || (required && listed != Released::Copied)) *complete = false;
  const std::string copied = toFolder + listName;
  if (!Util::HasFile(copied)) co_return;
  const AssetsList list = ReadList(copied);
  for (const auto& [key, value] : list.entries()) {
    Released file = Released::Failed;
    co_await ReleaseFile(fromFolder, toFolder, key, false, &file);
    if (file == Released::Absent || file == Released::Failed) *complete = false;
  }
}

engine::Routine GameManager::ReleaseRoutine() {
  const std::string listName = AppConst::AssetsConfig + ".ini";
  // The stamp says the data folder holds the whole package: a release that missed a file
  // leaves it unwritten, so the next start releases again.
  bool complete = true;
  co_await ReleaseList(Util::wwwPath(), Util::dataPath(), listName, true, &complete);
  // A package without its lobby list still goes on to the load, which starts the scripts.
  if (!Util::HasFile(Util::dataPath() + listName))
    Util::LogError("GameManager: the package has no lobby list " + listName);
  for (const std::string& name : AppInfo::InPackGameName) {
    if (!PathGuard::Join(Util::dataPath(), name, "GameManager.ReleaseRoutine")) {
      complete = false;
      continue;
    }
    co_await ReleaseList(Util::wwwPath() + name + "/", Util::dataPath() + name + "/", name + "AssetsList.ini", false,
                         &complete);
  }
  if (!complete)
    Util::LogWarning("GameManager: the release is incomplete; no build stamp, the next start releases again");
  co_await LoadRoutine(Inst().buildTimePath_, complete);
}

// ---- lobby bundles ----

void GameManager::OpenLobbyBundle(const std::string& name) {
  if (!IsLobbyBundleName(name)) return;
  const std::optional<std::string> path = PathGuard::Join(Util::dataPath(), name, "GameManager.LoadBundle");
  if (!path) return;
  engine::AssetBundle* bundle = nullptr;
  if (Util::HasFile(*path)) {
    const std::uint64_t offset = AppConst::OffsetEncryption ? static_cast<std::uint64_t>(AppConst::OffsetLen) : 0;
    std::string error;
    bundle = engine::AssetBundle::LoadFromFile(*path, offset, error);
  }
  if (!bundle) {
    Util::LogError("ExtractFile no bundle " + name);
    return;
  }
  AddLoadedBundle(name, bundle, false);
}

engine::Routine GameManager::LoadRoutine(std::string buildTimePath, bool writeStamp) {
  const std::string listPath = Util::dataPath() + kLobbyList;
  const bool hasList = Util::HasFile(listPath);
  const std::string content = hasList ? Util::ReadFile(listPath) : std::string();
  co_await engine::EndOfFrame{};
  if (hasList) {
    const AssetsList list = AssetsList::Parse(content);
    for (const auto& [key, value] : list.entries()) {
      OpenLobbyBundle(key);
      co_await engine::EndOfFrame{};
    }
  }
  // Without the stamp the next start releases again; the scripts start all the same.
  try {
    if (writeStamp && !Util::HasFile(buildTimePath))
      Util::WriteFile(buildTimePath, std::string(ResBuildTime::BuildTime));
  } catch (const std::exception& e) {
    Util::LogError("GameManager: cannot write the build stamp " + buildTimePath + ": " + e.what());
  }
  Util::Log("GameManager: lobby loaded, starting the scripts");
  StartScripts();
  co_await engine::EndOfFrame{};
}

void GameManager::LoadHallAssetBundle(std::vector<std::string> names, Done done) {
  RunOnMain(LoadHallRoutine(std::move(names), std::move(done)), "LoadHallAssetBundle");
}

engine::Routine GameManager::LoadHallRoutine(std::vector<std::string> names, Done done) {
  for (const std::string& given : names) {
    const std::string name = engine::AsciiLower(given);
    engine::AssetBundle* bundle = nullptr;
    const std::optional<std::string> path = PathGuard::Join(Util::dataPath(), name, "GameManager.LoadHallAssetBundle");
    if (path && Util::HasFile(*path)) {
      if (std::optional<EncryptionFile::Bytes> bytes = EncryptionFile::LoadEncryption(*path)) {
        auto request = engine::AssetBundle::LoadFromMemoryAsync(std::move(*bytes));
        co_await request;
        bundle = request->assetBundle();
      }
    }
    if (bundle) {
      AddLoadedBundle(name, bundle, false);
    } else if (path) {
      Util::LogError("ExtractFile no bundle " + name);
    }
    co_await engine::NextFrame{};
  }
  if (done) done();
}

void GameManager::UnloadHallAssetBundle(const std::vector<std::string>& names) {
  for (const std::string& name : names) ResourceManager::UnloadBundle(name, false);
  Util::UnloadUnusedAssets();
}

void GameManager::ReloadHallAssetBundles(Done done) {
  RunOnMain(ReloadRoutine(std::move(done)), "ReloadHallAssetBundles");
}

engine::Routine GameManager::ReloadRoutine(Done done) {
  const std::string listPath = Util::dataPath() + kLobbyList;
  if (!Util::HasFile(listPath)) {
    // The callback still comes, so the scripts waiting for it go on.
    Util::LogError("GameManager.ReloadHallAssetBundles: no lobby list " + listPath);
  } else {
    const AssetsList list = ReadList(listPath);
    try {
      ResourceManager::UnloadHallAssetBundles();
    } catch (const std::exception& e) {
      Util::LogException(e);
    }
    // A call made mid-frame would otherwise open two bundles in that frame: the first one
    // also opens at a frame's end, like every later one.
    co_await engine::EndOfFrame{};
    for (const auto& [key, value] : list.entries()) {
      OpenLobbyBundle(key);
      co_await engine::EndOfFrame{};
    }
  }
  if (done) done();
}

void GameManager::UnloadGameAssetBundles() { ResourceManager::UnloadGameAssetBundles(); }

// ---- modules ----

void GameManager::LoadGameModule(const std::string& moduleName, const std::string& folderName, Answer answer) {
  AppInfo::moduleName = moduleName;
  AppConst::Reset();
  if (LuaManager* lua = LuaManager::inst()) lua->InitGameLuaPath();
  startCallback_ = std::move(answer);
  const std::uint64_t generation = ++moduleGeneration_;
  if (AppConst::UseResourcesLoad) {
    AnswerModule(generation, "ok");
    return;
  }
  try {
    ResourceManager::UnloadGameAssetBundles();
  } catch (const std::exception& e) {
    Util::LogException(e);
  }
  RunOnMain(ModuleRoutine(moduleName, folderName, generation), "LoadGameModule");
}

void GameManager::AnswerModule(std::uint64_t generation, const std::string& result) {
  if (generation != moduleGeneration_ || !startCallback_) return;
  Answer answer = std::move(startCallback_);
  startCallback_ = nullptr;
  answer(result);
}

engine::Routine GameManager::ModuleRoutine(std::string moduleName, std::string folderName, std::uint64_t generation) {
  const std::optional<std::string> folder = PathGuard::Join(Util::dataPath(), folderName, "GameManager.LoadGameModule");
  const std::optional<std::string> list =
      folder ? PathGuard::Join(*folder + "/", moduleName + "AssetsList.ini", "GameManager.LoadGameModule")
             : std::nullopt;
  if (!list || !Util::HasFile(*list)) {
    if (list) Util::LogError("!!游戏目录不存在：" + folderName);
    AnswerModule(generation, "nofile");
    co_return;
  }
  const AssetsList entries = ReadList(*list);
  co_await engine::EndOfFrame{};  // as in the reload: the first bundle too opens at a frame's end
  for (const auto& [key, value] : entries.entries()) {
    if (generation != moduleGeneration_) co_return;
    if (!key.ends_with(".u3d")) continue;
    if (const std::optional<std::string> path = PathGuard::Join(*folder + "/", key, "GameManager.LoadGameModule")) {
      if (!Util::HasFile(*path)) {
        Util::LogError("--游戏文件不存在:" + key);
      } else if (engine::AssetBundle* bundle = engine::AssetBundle::LoadFromFile(*path)) {
        AddLoadedBundle(key, bundle, true);
      } else {
        Util::LogError("--游戏资源bundle is null:" + key);
      }
    }
    co_await engine::EndOfFrame{};
  }
  AnswerModule(generation, "ok");
}

}  // namespace hostcore
