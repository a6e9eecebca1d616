#pragma once
// HostCore.GameManager (build name Tebrix_GameManager): brings the lobby's bundle set from the
// package into the writable data folder, loads every lobby bundle at start and then starts
// the scripts; afterwards scripts load and unload mini-game modules and lobby bundles with it.
// A plain class with one instance; its routines run on Main::Inst(). Main thread only.
//
// Every file name that comes from a list file or a script is joined onto its folder through
// PathGuard. A module load that is superseded by a newer one stops at its next step without
// registering bundles or answering; the newest callback is answered exactly once.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"

namespace hostcore {

class AssetsList;

class GameManager {
 public:
  using Done = std::function<void()>;
  using Answer = std::function<void(const std::string&)>;  // "ok" or "nofile"

  // The instance, created (stamp check, screen and frame-rate settings) on first use.
  static GameManager& Inst();
  // Scripts can only hand back the instance they read; null drops it, so the next use
  // creates a fresh one (a new start of the process, as tests need).
  static void SetInst(GameManager* inst);
  static GameManager* InstPtr() { return &Inst(); }

  // Begins the start-up: the scripts at once under AppConst::UseResourcesLoad, else the
  // release (stamp missing or stale, or AppConst::DebugMode) followed by the load.
  static void Start();

  // What became of one file of the release.
  enum class Released {
    Copied,
    Skipped,  // neither a list nor a bundle: not part of the release
    Absent,   // not in the package
    Failed,   // refused name, or the target could not be written
  };

  // Copies one file of the package (a list, or a name ending in ".u3d") from `fromFolder`
  // (a URL) to `toFolder`, through a temporary file and a rename; then waits for the end of
  // the frame. `outcome`, when given, receives what became of it.
  static engine::Routine ReleaseFile(std::string fromFolder, std::string toFolder, std::string name, bool isList,
                                     Released* outcome = nullptr);

  // Loads the named lobby bundles (lower-cased, name header stripped) one per frame from
  // memory, then calls `done`.
  static void LoadHallAssetBundle(std::vector<std::string> names, Done done);
  // Unloads each lobby bundle by its registry name, then the assets nothing holds.
  static void UnloadHallAssetBundle(const std::vector<std::string>& names);
  // Unloads every lobby bundle and opens the lobby list's bundles again, then calls `done`.
  void ReloadHallAssetBundles(Done done);
  static void UnloadGameAssetBundles();
  // Enters a module: its scripts and bundles from Util::dataPath() + folder + "/".
  static void LoadGameModule(const std::string& moduleName, const std::string& folderName, Answer answer);

  const std::string& buildTimePath() const { return buildTimePath_; }
  bool needReleaseFile() const { return needReleaseFile_; }

 private:
  GameManager();

  static engine::Routine ReleaseRoutine();
  // Copies a list and every file it names; `complete` turns false when one of them was not
  // copied (a list absent from the package counts only when `required`).
  static engine::Routine ReleaseList(std::string fromFolder, std::string toFolder, std::string listName, bool required,
                                     bool* complete);
  // The load; the stamp is written at its end (when missing) only if `writeStamp`.
  static engine::Routine LoadRoutine(std::string buildTimePath, bool writeStamp);
  static engine::Routine LoadHallRoutine(std::vector<std::string> names, Done done);
  static engine::Routine ReloadRoutine(Done done);
  static engine::Routine ModuleRoutine(std::string moduleName, std::string folderName, std::uint64_t generation);
  // Opens one lobby-list entry from the data folder behind the offset and registers it.
  static void OpenLobbyBundle(const std::string& name);
  static AssetsList ReadList(const std::string& path);
  static void StartScripts();
  // Answers the kept callback once, unless a newer module load took its place.
  static void AnswerModule(std::uint64_t generation, const std::string& result);

  static inline std::unique_ptr<GameManager> inst_;
  static inline Answer startCallback_;  // the answer of the last module load
  static inline std::uint64_t moduleGeneration_ = 0;

  std::string buildTimePath_;
  bool needReleaseFile_ = false;
};

}  // namespace hostcore
