#include "app/FirstScene.h"

#include "engine/Math.h"
#include "engine/Node.h"
#include "platform/android/AndroidSDKManager.h"
#include "platform/android/CaptureScreenUtil.h"
#include "platform/ios/XcodeSDKManager.h"
#include "platform/sdk/BuglyBeh.h"
#include "platform/sdk/FirebaseManager.h"
#include "script_host/LuaManager.h"
#include "script_runtime/LuaState.h"
#include "startup/FadeGraphic.h"
#include "startup/GameManager.h"
#include "startup/Main.h"
#include "startup/MainHooks.h"
#include "startup/lanch.h"

using engine::Node;

FirstScene FirstScene::Build() {
  FirstScene s;
  // The persistent nodes start inactive: the splash activates them, so their components
  // wake only then.
  s.main = Node::New("Main");
  s.main->SetActive(false);
  s.main->AddComponent<hostcore::Main>();
  s.main->AddComponent<hostcore::AndroidSDKManager>();
  s.main->AddComponent<hostcore::CaptureScreenUtil>();
  s.main->AddComponent<hostcore::FirebaseManager>();
  s.main->AddComponent<hostcore::BuglyBeh>();

  // The Lua state is made and bound when this node wakes, after Main's; Main's first frame
  // then starts the game manager, which starts the scripts once the lobby is loaded.
  s.gameManager = Node::New("GameManager");
  s.gameManager->SetActive(false);
  s.gameManager->AddComponent<hostcore::LuaManager>();
  s.gameManager->AddComponent<hostcore::XcodeSDKManager>();
  hostcore::MainHooks::Get().gameManagerStart = &hostcore::GameManager::Start;

  Node* canvas = Node::New("Canvas");
  s.mainPic = Node::New("MainPic", canvas);
  s.mainPic->SetActive(false);
  s.mainPic->AddComponent<hostcore::FadeGraphic>();
  s.fadeBg = Node::New("FadeBg", canvas);
  s.fadeBg->AddComponent<hostcore::FadeGraphic>()->color = engine::Color::black();

  s.lanch = Node::New("lanch");
  auto* splash = s.lanch->AddComponent<hostcore::lanch>();
  splash->Main = s.main;
  splash->MainPic = s.mainPic;
  splash->GameManager = s.gameManager;
  splash->FadeBg = s.fadeBg;
  return s;
}
