/*
 * Answers where the application's folders are, what it runs on and whether it should end, from one
 * record shared by the whole process. The record is built with defaults on first use; setters
 * overwrite single fields and getters read them back. Quit and OpenURL only note the request here:
 * one sets a flag, the other appends to a list, and other code must act on them. There is no
 * locking, so calls belong on one thread.
 */
#include "engine/Application.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct State {
  std::string persistentDataPath;
  std::string streamingAssetsPath;
  std::string dataPath;
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  NetworkReachability reachability = NetworkReachability::ViaLocalArea;
  bool runInBackground = true;
  bool quitRequested = false;
  std::vector<std::string> openedUrls;
};

// Falls back to "." when the working directory cannot be read; the error_code overload reports
// that failure without throwing.
std::string CurrentDir() {
  std::error_code ec;
  auto p = std::filesystem::current_path(ec);
  return ec ? std::string(".") : p.string();
}

State Defaults() {
  State s;
  std::string cwd = CurrentDir();
  s.persistentDataPath = cwd + "/hall-data";
  s.streamingAssetsPath = cwd + "/StreamingAssets";
  s.dataPath = cwd;
  return s;
}

// Built at the first call, not at program start, so static initialisers in other files can use it
// too.
State& state() {
  static State s = Defaults();
  return s;
}

// Folders are kept without a trailing '/', since callers append "/" + name.
std::string Trimmed(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Stops at one character so the root survives: "/data//" becomes "/data", while "/" stays "/".
  return path;
}

}  // namespace

const char* RuntimePlatformName(RuntimePlatform p) {
  switch (p) {
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::LinuxEditor: return "LinuxEditor";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::WindowsEditor: return "WindowsEditor";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case RuntimePlatform::OSXEditor: return "OSXEditor";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::WebGLPlayer: return "WebGLPlayer";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "LinuxPlayer";
}

// The path getters return references into the shared record, so a later setter or Reset changes
// what a kept reference reads; copy the string to keep the old value.
const std::string& Application::persistentDataPath() { return state().persistentDataPath; }
void Application::SetPersistentDataPath(std::string path) { state().persistentDataPath = Trimmed(std::move(path)); }
const std::string& Application::streamingAssetsPath() { return state().streamingAssetsPath; }
void Application::SetStreamingAssetsPath(std::string path) { state().streamingAssetsPath = Trimmed(std::move(path)); }
const std::string& Application::dataPath() { return state().dataPath; }
void Application::SetDataPath(std::string path) { state().dataPath = Trimmed(std::move(path)); }

RuntimePlatform Application::platform() { return state().platform; }
void Application::SetPlatform(RuntimePlatform p) { state().platform = p; }

bool Application::isEditor() {
  RuntimePlatform p = state().platform;
  return p == RuntimePlatform::LinuxEditor || p == RuntimePlatform::WindowsEditor || p == RuntimePlatform::OSXEditor;
}

bool Application::isMobilePlatform() {
  RuntimePlatform p = state().platform;
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

NetworkReachability Application::internetReachability() { return state().reachability; }
void Application::SetInternetReachability(NetworkReachability r) { state().reachability = r; }
bool Application::runInBackground() { return state().runInBackground; }
void Application::SetRunInBackground(bool on) { state().runInBackground = on; }
void Application::Quit() { state().quitRequested = true; }
bool Application::quitRequested() { return state().quitRequested; }

void Application::OpenURL(std::string url) { state().openedUrls.push_back(std::move(url)); }
const std::vector<std::string>& Application::openedUrls() { return state().openedUrls; }

// Replaces the whole record: paths are worked out again from the current directory, and the quit
// flag and opened addresses are cleared.
void Application::Reset() { state() = Defaults(); }

}  // namespace engine
