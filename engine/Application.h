#pragma once
// Application: folders, platform, reachability and the quit request. Values are settings
// that the player (or a test) sets at start; the defaults describe the desktop Linux player.
// Main thread only.

#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform {
  LinuxPlayer,  // the desktop player: the "anything else" case of platform tables
  LinuxEditor,
  WindowsPlayer,
  WindowsEditor,
  OSXPlayer,
  OSXEditor,
  IPhonePlayer,
  Android,
  WebGLPlayer,
};
const char* RuntimePlatformName(RuntimePlatform p);

enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

class Application {
 public:
  Application() = delete;

  // Writable folder of the user's data (no trailing '/'). Default: "<cwd>/hall-data".
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(std::string path);
  // The package folder shipped with the application. Default: "<cwd>/StreamingAssets".
  static const std::string& streamingAssetsPath();
  static void SetStreamingAssetsPath(std::string path);
  // Read-only data folder of the application. Default: "<cwd>".
  static const std::string& dataPath();
  static void SetDataPath(std::string path);

  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform p);
  static bool isEditor();  // the platform is one of the editors
  static bool isMobilePlatform();

  static NetworkReachability internetReachability();  // default ViaLocalArea
  static void SetInternetReachability(NetworkReachability r);

  static bool runInBackground();
  static void SetRunInBackground(bool on);

  // Asks the player to end after the current frame (Engine::Quit runs the quit hooks).
  static void Quit();
  static bool quitRequested();

  // Hands the address to the phone's browser or app links; the desktop player has neither,
  // so the addresses are kept in order for whoever drives the run.
  static void OpenURL(std::string url);
  static const std::vector<std::string>& openedUrls();

  // ---- driven by Engine ----
  static void Reset();
};

}  // namespace engine
