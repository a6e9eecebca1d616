// The effects layer's engine classes from scripts: animators, particle systems, line
// renderers, the accelerometer, render textures, bundles, text and audio, and the callback
// types of the camera and of object arrays.

#include <cstdint>

#include "engine/Animator.h"
#include "engine/Input.h"
#include "engine/ParticleSystem.h"
#include "script_delegates/DelegateFactory.h"
#include "startup/ResourceManager.h"
#include "tests/effects/EffectsFixture.h"

namespace {

// Scripts drive the engine classes through their bindings and the checks mostly read the results
// back through Lua, so both directions of a binding are exercised. SetUp registers a bundle built
// in memory, and the first two tests load their prefab, text and sound from it. The third goes the
// opposite way: it turns Lua functions into C++ delegates and calls them. In the animator test the
// order of Step calls matters, since each expected time or particle count belongs to a certain
// frame.
class EngineEffectsLuaTest : public EffectsFixture {
 protected:
  void SetUp() override {
    EffectsFixture::SetUp();
    // Assets are looked up without their extensions: 'Spinner', 'note' and 'ping' from scripts,
    // and "spin" from the Animator's controller field. The sound's header is built with an
    // explicit length of 44 because it contains zero bytes, which would cut a plain C string
    // short. The 8 bytes appended to it are the samples counted later.
    hostcore::ResourceManager::AddBundle(
        "fx.u3d",
        Bundle("fx", {{"spin.controller.json",
                       R"({"parameters": [{"name": "go", "type": "trigger"}, {"name": "k", "type": "float"}],
                           "clips": [{"name": "turn", "length": 0.04, "loop": true}],
                           "layers": [{"defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Turn", "clip": "turn"}],
                             "transitions": [{"from": "Idle", "to": "Turn", "conditions": [{"mode": "if", "parameter": "go"}]}]}]})"},
                      {"Spinner.node.json", R"({"name": "Spinner", "components": [
                          {"type": "Animator", "fields": {"controller": "spin"}},
                          {"type": "ParticleSystem", "fields": {"loop": false, "duration": 0.04, "startLifetime": 0.04,
                                                                "rateOverTime": 0, "bursts": [[0, 5]]}},
                          {"type": "LineRenderer"}]})"},
                      {"note.txt", "hello"},
                      {"ping.wav", std::string("RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x64\0\0\0\x64\0\0\0\x01\0\x08\0data\x08\0\0\0", 44) +
                                       std::string(8, '\x80')}}),
        false);
  }
};

TEST_F(EngineEffectsLuaTest, AnimatorsParticlesAndLinesFromScripts) {
  // The node of the loaded prefab is already live: Step advances its components and Node::Find
  // gets it by name further down.
  Run(R"(
    RM = HostCore.ResourceManager
    node = RM.LoadPrefab('fx', 'Spinner').node
    anim = node:GetComponent(Engine.Animator)
    ps = node:GetComponent(Engine.ParticleSystem)
    line = node:GetComponent(Engine.LineRenderer)
  )");
  EXPECT_EQ(Eval<std::string>("anim:GetCurrentAnimatorStateInfo(0).name"), "Idle");
  EXPECT_EQ(Eval<std::string>("anim.runtimeAnimatorController.animationClips[0].name"), "turn");
  EXPECT_EQ(Eval<int>("anim.animationClips.Length"), 1);
  // Setting the trigger changes no state yet; the transition from Idle to Turn is taken in the
  // next frame. 2.5 has an exact float form, so comparing it with == is sound.
  Run("anim:SetTrigger('go'); anim:SetFloat('k', 2.5)");
  Step();
  EXPECT_EQ(Eval<int>("ps.particleCount"), 5);  // the burst at 0, in the first frame
  EXPECT_TRUE(Eval<bool>("anim:GetCurrentAnimatorStateInfo(0):IsName('Turn') and anim:GetFloat('k') == 2.5"));
  // The previous frame only entered Turn. This one plays 0.02 s of the 0.04 s clip, which gives
  // 0.5.
  Step();
  EXPECT_NEAR(Eval<double>("anim:GetCurrentAnimatorStateInfo(0).normalizedTime"), 0.5, 1e-5);
  // In playback the forced time must hold across a frame. Ordinary play would have moved on from
  // 0.5 instead of staying at 0.25.
  Run("anim:StartPlayback(); anim:ForceNormalizedTime(0.25)");
  Step();
  EXPECT_TRUE(Eval<bool>("anim.isInPlayback and anim:GetCurrentAnimatorStateInfo(0).normalizedTime == 0.25"));
  // Play switches the state at once, so no Step stands between it and the read.
  Run("anim:StopPlayback(); anim:Play('Idle', 0, 0)");
  EXPECT_EQ(Eval<std::string>("anim:GetCurrentAnimatorStateInfo(0).name"), "Idle");

  EXPECT_TRUE(Eval<bool>("ps.isStopped and ps.particleCount == 0"));  // all died by 0.04 s
  EXPECT_FALSE(Eval<bool>("ps.main.loop"));
  Run("m = ps.main; m.duration = 1; m.loop = true; e = ps.emission; e.rateOverTime = 0; e:ClearBursts(); e:AddBurst(0.5, 2)");
  // ps.main is a handle onto the component, not a copy: the duration written through m is visible
  // from C++. The burst count below is 1 because ClearBursts removed the template's own burst
  // first.
  EXPECT_EQ(engine::Node::Find("Spinner")->GetComponent<engine::ParticleSystem>()->main.duration, 1.0f);
  EXPECT_EQ(Eval<int>("ps.emission.burstCount"), 1);
  Run("ps:Stop(true, 0)");
  EXPECT_TRUE(Eval<bool>("ps.isStopped and ps.particleCount == 0 and not ps:IsAlive()"));
  Run("ps:Play()");
  EXPECT_TRUE(Eval<bool>("ps.isPlaying and ps.isEmitting"));

  Run(R"(
    line.positionCount = 2; line:SetPosition(1, Vector3.New(3, 4, 0)); line.startWidth = 0.5
    line.startColor = Color.New(1, 0, 0, 1); line.useWorldSpace = false
  )");
  EXPECT_TRUE(Eval<bool>("line:GetPosition(1).y == 4 and line.startWidth == 0.5 and not line.useWorldSpace"));
  EXPECT_TRUE(Eval<bool>("line.colorGradient:Evaluate(0).r == 1"));
  // m was stored as a global earlier and outlives the component. Using it must raise a script
  // error rather than touch freed memory. This check comes last because it destroys the node.
  EXPECT_NE(ErrorOf("Engine.Object.DestroyImmediate(node); local d = m.duration").find("destroyed"), std::string::npos);
}

TEST_F(EngineEffectsLuaTest, AccelerometerRenderTexturesBundlesTextAndAudio) {
  EXPECT_TRUE(Eval<bool>("Engine.Input.acceleration.z == -1 and Engine.Input.acceleration.x == 0"));
  engine::Input::SetAcceleration({0.25f, -0.5f, -0.75f});
  EXPECT_TRUE(Eval<bool>("Engine.Input.acceleration.y == -0.5"));
  // The filter mode is set to 0 before the release so that a reused texture would reveal a missing
  // reset. The width is read while the texture is still held.
  Run("rt = Engine.RenderTexture.GetTemporary(8, 4); rt.filterMode = 0; w = rt.width; Engine.RenderTexture.ReleaseTemporary(rt)");
  EXPECT_EQ(Eval<int>("w"), 8);
  EXPECT_EQ(Eval<int>("Engine.RenderTexture.GetTemporary(8, 4).filterMode"), 1);  // the released one, reset

  Run(R"(
    RM = HostCore.ResourceManager
    note = RM.LoadAsset('fx', 'note')
    clip = RM.LoadAsset('fx', 'ping')
    src = Engine.Node.New('Speaker'):AddComponent(Engine.AudioSource)
    src.clip = clip; src.volume = 0.5; src:Play()
  )");
  EXPECT_EQ(Eval<std::string>("note.text"), "hello");
  EXPECT_EQ(Eval<std::string>("note.bytes"), "hello");
  EXPECT_TRUE(Eval<bool>("clip.samples == 8 and clip.frequency == 100 and clip.channels == 1"));
  // 8 samples at 100 per second last 0.08 s, but no frame runs between Play and this read, so the
  // clip cannot have ended yet.
  EXPECT_TRUE(Eval<bool>("src.isPlaying and src.clip == clip and src.volume == 0.5"));
  Run("src:Stop()");
  EXPECT_FALSE(Eval<bool>("src.isPlaying"));
  Run("bundles = Engine.AssetBundle.GetAllLoadedAssetBundles()");
  EXPECT_GE(Eval<int>("bundles.Length"), 1);
  // Arrays from the engine start at index 0 and have Length, unlike Lua tables. The bundle holds
  // the four files given in SetUp.
  EXPECT_TRUE(Eval<bool>("bundles[0]:Contains('note') and bundles[0]:GetAllAssetNames().Length >= 4"));
  EXPECT_TRUE(Eval<bool>("bundles[0]:LoadAsset('note') == note"));
}

TEST_F(EngineEffectsLuaTest, CameraAndObjectArrayCallbackTypes) {
  Run(R"(
    got = ''
    camCb = Engine.Camera.CameraCallback(function(c) got = got .. c.node.name end)
    arrCb = Lang.Action_Engine_ObjectArray(function(a) got = got .. ':' .. a.Length end)
  )");
  auto* cam = engine::Node::New("Eye")->AddComponent<engine::Camera>();
  lua_State* L = Lua().L();
  lua_getglobal(L, "camCb");
  // ToDelegate reads the function at the top of the stack, so each conversion directly follows its
  // own lua_getglobal. Both values stay there until the single pop of 2, which restores the stack.
  // The delegates are called after that pop, so they must keep the functions alive themselves.
  auto camCb = script::DelegateFactory::ToDelegate(typeid(script::Engine_Camera_CameraCallback), L, -1)
                   .As<script::Engine_Camera_CameraCallback>();
  lua_getglobal(L, "arrCb");
  auto arrCb = script::DelegateFactory::ToDelegate(typeid(script::Lang_Action_Engine_ObjectArray), L, -1)
                   .As<script::Lang_Action_Engine_ObjectArray>();
  lua_pop(L, 2);
  camCb(cam);
  arrCb({cam, cam->node()});
  EXPECT_EQ(Eval<std::string>("got"), "Eye:2");
}

}  // namespace
