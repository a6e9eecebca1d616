#pragma once
// HostCore.AppConst: the switches and paths of start-up and loading that a build fixes.
// Scripts read and set them through the binding. Main thread only.

#include <string>

namespace hostcore {

class AppConst {
 public:
  // Instances carry no state; scripts may still make one (New).
  AppConst() = default;

  static inline bool DebugMode = false;        // release the package at every start
  static inline bool LuaBundleMode = true;     // scripts from script bundles, else folders
  static inline bool UseResourcesLoad = false; // skip every bundle step
  static inline int splashMode = 1;            // 1 picture, 2 logo video
  static inline int GameFrameRate = 30;
  static inline std::string ExtName = ".u3d";
  static inline float viewScale = 8.0f / 9.0f;  // single precision: 0.8888889
  static inline std::string AssetsConfig = "AssetsList";
  static inline bool Encryption = false;
  static inline bool OffsetEncryption = true;  // lobby bundles open behind OffsetLen bytes
  static inline int OffsetLen = 128;

  // Below the engine's read-only data folder; computed when first used.
  static std::string& FrameworkRoot();  // + "/_GameCenter/HostCore"
  static std::string& ClientLuaRoot();  // + "/_GameCenter/ClientLua"
  static std::string& GamePath();       // + "/_GameModule/" + AppInfo::moduleName

  // Computes GamePath again from the current AppInfo::moduleName.
  static void Reset();
};

}  // namespace hostcore
