// Engine.Application: platform facts and quitting.

#include "engine/Application.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {

void RegisterEngineApplication(Binder& b) {
  using engine::Application;
  using engine::RuntimePlatform;
  // Everything here is static, so scripts use the class table and need no instance.
  // runInBackground is the one entry with a setter; the rest can be read or, for Quit, called.
  auto cls = b.BeginClass<Application>("Application");
  cls.Static("Quit", &Application::Quit)
      .StaticGetter("quitRequested", &Application::quitRequested)
      .StaticGetter("platform", &Application::platform)
      .StaticGetter("persistentDataPath", &Application::persistentDataPath)
      .StaticGetter("streamingAssetsPath", &Application::streamingAssetsPath)
      .StaticGetter("dataPath", &Application::dataPath)
      .StaticGetter("isEditor", &Application::isEditor)
      .StaticGetter("isMobilePlatform", &Application::isMobilePlatform)
      .StaticGetter("internetReachability", &Application::internetReachability)
      .StaticProperty("runInBackground", &Application::runInBackground, &Application::SetRunInBackground);
  // Registered in the module that is still open, so it sits beside Application rather than inside
  // it. Scripts see just the names listed, so a new RuntimePlatform enumerator needs its own Value
  // line, placed before End.
  b.BeginEnum<RuntimePlatform>("RuntimePlatform")
      .Value("LinuxPlayer", RuntimePlatform::LinuxPlayer)
      .Value("LinuxEditor", RuntimePlatform::LinuxEditor)
      .Value("WindowsPlayer", RuntimePlatform::WindowsPlayer)
      .Value("WindowsEditor", RuntimePlatform::WindowsEditor)
      .Value("OSXPlayer", RuntimePlatform::OSXPlayer)
      .Value("OSXEditor", RuntimePlatform::OSXEditor)
      .Value("IPhonePlayer", RuntimePlatform::IPhonePlayer)
      .Value("Android", RuntimePlatform::Android)
      .Value("WebGLPlayer", RuntimePlatform::WebGLPlayer)
      .End();
}

}  // namespace script
