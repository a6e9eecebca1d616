#include <gtest/gtest.h>

#include "HostFixture.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Video.h"
#include "startup/CheckGlobalNode.h"
#include "startup/DelayDestroy.h"
#include "startup/FadeGraphic.h"
#include "startup/lanch.h"

using engine::Node;
using hostcore::FadeGraphic;

namespace {

class SplashTest : public HostFixture {
 protected:
  // The splash's references; Main and GameManager start inactive, as in the first scene.
  void BuildSplash() {
    main = Node::New("Main");
    main->SetActive(false);
    gameManager = Node::New("GameManager");
    gameManager->SetActive(false);
    mainPic = Node::New("MainPic");
    mainPic->SetActive(false);
    Node* fadeBg = Node::New("FadeBg");
    fade = fadeBg->AddComponent<FadeGraphic>();
    childFade = Node::New("Child", fadeBg)->AddComponent<FadeGraphic>();
    auto* splash = Node::New("lanch")->AddComponent<hostcore::lanch>();
    splash->Main = main;
    splash->MainPic = mainPic;
    splash->GameManager = gameManager;
    splash->FadeBg = fadeBg;
  }
  bool Entered() const { return main->activeSelf() && gameManager->activeSelf() && !mainPic->activeSelf(); }

  Node* main = nullptr;
  Node* gameManager = nullptr;
  Node* mainPic = nullptr;
  FadeGraphic* fade = nullptr;
  FadeGraphic* childFade = nullptr;
};

TEST_F(SplashTest, PictureModeEntersTheMainSceneAtTheEndOfTheFirstFrame) {
  BuildSplash();
  EXPECT_FALSE(engine::Input::multiTouchEnabled());
  Step();
  EXPECT_TRUE(Entered());
  EXPECT_TRUE(engine::Video::plays().empty());
}

TEST_F(SplashTest, VideoModePlaysTheLogoAndEntersAfterTwoEndOfFrameWaits) {
  hostcore::AppConst::splashMode = 2;
  BuildSplash();
  Step();
  ASSERT_EQ(engine::Video::plays().size(), 1u);
  const auto& play = engine::Video::plays()[0];
  EXPECT_EQ(play.clip, "Logo.mp4");
  EXPECT_TRUE(play.options.fullScreen);
  EXPECT_TRUE(play.options.controlsHidden);
  EXPECT_EQ(play.options.background.r + play.options.background.g + play.options.background.b, 0.0f);
  EXPECT_FALSE(main->activeSelf());
  Step();
  EXPECT_TRUE(Entered());
}

TEST_F(SplashTest, UnknownModeWarnsAndShowsThePicture) {
  hostcore::AppConst::splashMode = 7;
  BuildSplash();
  Step();
  EXPECT_TRUE(Entered());
  EXPECT_TRUE(LoggedContaining("[Warn]lanch: unknown splashMode 7"));
}

TEST_F(SplashTest, FadeReachesZeroAfterOneAndAHalfUnscaledSecondsAtTimeScaleZero) {
  engine::Time::SetTimeScale(0);
  BuildSplash();
  Step();  // enters and starts the fade
  EXPECT_EQ(fade->color.a, 1.0f);
  Step(14);
  EXPECT_GT(fade->color.a, 0.0f);
  EXPECT_LT(fade->color.a, 0.1f);
  Step();
  EXPECT_EQ(fade->color.a, 0.0f);
  EXPECT_EQ(childFade->color.a, 0.0f);
}

class CheckGlobalNodeTest : public HostFixture {
 protected:
  // One load of the scene holding the checker: an inactive template and the checker.
  engine::Handle<Node> LoadScene() {
    Node* pre = Node::New("GlobalNodePre");
    pre->SetActive(false);
    engine::Handle<Node> handle(pre);
    auto* check = Node::New("check")->AddComponent<hostcore::CheckGlobalNode>();
    check->GlobalNodePre = pre;
    check->GlobalObjName = "GlobalNode";
    check->SplashFromLoadingToLogin = splash;
    Step();
    return handle;
  }
  engine::Handle<Node> splash;
};

TEST_F(CheckGlobalNodeTest, SecondLoadKeepsTheFirstGlobalNodeAndDestroysTheNewTemplate) {
  Node* splashNode = Node::New("Splash");
  splashNode->SetActive(false);
  splashNode->SetSurviveSceneChange(true);
  splash = splashNode;
  engine::Handle<Node> first = LoadScene();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name(), "GlobalNode");
  EXPECT_TRUE(first->activeSelf());
  EXPECT_TRUE(first->surviveSceneChange());
  EXPECT_TRUE(splashNode->activeSelf());

  splashNode->SetActive(false);
  engine::Scene::Active().DestroyNonSurvivors();
  engine::Handle<Node> second = LoadScene();
  EXPECT_FALSE(second);
  EXPECT_TRUE(first);
  EXPECT_EQ(Node::Find("GlobalNode"), first.get());
  EXPECT_FALSE(splashNode->activeSelf());
}

TEST_F(SplashTest, DelayDestroyRemovesItsNodeAfterTheDelay) {
  Node* node = Node::New("temp");
  node->AddComponent<hostcore::DelayDestroy>()->Delay = 0.5f;
  engine::Handle<Node> handle(node);
  Step(5);  // Start in frame 1 at 0.1 s: due at 0.6 s
  EXPECT_TRUE(handle);
  Step();
  EXPECT_FALSE(handle);
}

}  // namespace
