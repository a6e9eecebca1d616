// The effects layer's costs beside their floors:
// - Engine::Step with 1,000 animators (one state behaviour each) and 1,000 particle systems,
//   beside the same step with 2,000 behaviours whose Update does nothing (goal: within 4x), on
//   the default 1280 x 720 screen and on a 16 x 9 one;
// - the default GaussBlur of a 1280 x 720 image through the box-blur CPU shader (pool, blits,
//   blit log), beside the same resamples and passes as plain loops over the same buffers
//   (goal: within 1.2x).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "effects/GaussBlur.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Engine.h"
#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/Screen.h"
#include "engine/StateBehaviour.h"
#include "engine/ui/Blit.h"
#include "engine/ui/RenderTexture.h"

namespace {

constexpr int kObjects = 1000;
constexpr float kDt = 1.0f / 60;

class Counting : public engine::StateBehaviour {
 public:
  void OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo& s) override { seen += s.normalizedTime; }
  float seen = 0;
};

class Empty : public engine::Behaviour {
 protected:
  void Update() override {}
};

std::shared_ptr<engine::AnimatorController> Controller() {
  engine::StateBehaviours::Declare<Counting>("Counting");
  auto c = std::make_shared<engine::AnimatorController>("bench");
  c->AddParameter({"go", engine::AnimatorParameterType::Trigger});
  c->AddClip(std::make_shared<engine::AnimationClip>("loop", 1.0f, true));
  c->AddLayer("Base");
  engine::AnimatorState s("Run", 0);
  s.behaviours.push_back({"Counting", engine::Json::Object()});
  c->AddState(0, s);
  c->AddState(0, {"Idle"});
  c->AddTransition(0, {0, 1, std::nullopt, {{engine::AnimatorConditionMode::If, 0, 0}}});
  std::string error;
  c->Finish(error);
  return c;
}

// state.range(0): the screen's width (its height at 9/16), which the frame's render phase
// clears in both steps alike; the narrow screen leaves the phases measured beside each other.
void SetScreen(const benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  engine::Screen::SetResolution(w, std::max(1, w * 9 / 16), false);
}

void BM_StepAnimatorsAndParticles(benchmark::State& state) {
  engine::Engine eng;
  SetScreen(state);
  auto c = Controller();
  for (int i = 0; i < kObjects; ++i) {
    engine::Node::New("a")->AddComponent<engine::Animator>()->SetController(c);
    auto* ps = engine::Node::New("p")->AddComponent<engine::ParticleSystem>();
    ps->main.startLifetime = 2;
    ps->emission.rateOverTime = 20;
  }
  for (int i = 0; i < 240; ++i) eng.Step(kDt);  // particle counts at their steady state
  for (auto _ : state) eng.Step(kDt);
  state.SetItemsProcessed(state.iterations() * 2 * kObjects);
}
BENCHMARK(BM_StepAnimatorsAndParticles)->Arg(1280)->Arg(16);

void BM_StepEmptyBehavioursFloor(benchmark::State& state) {
  engine::Engine eng;
  SetScreen(state);
  for (int i = 0; i < 2 * kObjects; ++i) engine::Node::New("e")->AddComponent<Empty>();
  eng.Step(kDt);
  for (auto _ : state) eng.Step(kDt);
  state.SetItemsProcessed(state.iterations() * 2 * kObjects);
}
BENCHMARK(BM_StepEmptyBehavioursFloor)->Arg(1280)->Arg(16);

// A picture with detail, so the passes do real work.
void Fill(std::vector<engine::Color32>& px) {
  for (std::size_t i = 0; i < px.size(); ++i)
    px[i] = {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i >> 3), static_cast<std::uint8_t>(i * 13), 255};
}

void BM_GaussBlurDefault(benchmark::State& state) {
  engine::Engine eng;
  engine::CpuShaders::Register(hostcore::BoxBlurShader::kName, hostcore::BoxBlurShader::Make());
  engine::Node* n = engine::Node::New("cam");
  auto* blur = n->AddComponent<hostcore::GaussBlur>();
  blur->_Material = std::make_shared<engine::Material>(hostcore::BoxBlurShader::kName);
  engine::RenderTexture in(1280, 720, 24), out(1280, 720, 24);
  Fill(in.pixels());
  for (auto _ : state) {
    blur->OnPostEffect(in, out);
    benchmark::DoNotOptimize(out.pixels().data());
  }
}
BENCHMARK(BM_GaussBlurDefault)->Unit(benchmark::kMicrosecond);

void BM_GaussBlurPlainLoopsFloor(benchmark::State& state) {
  std::vector<engine::Color32> in(1280u * 720), out(1280u * 720), a(320u * 180), b(320u * 180);
  Fill(in);
  using hostcore::BoxBlurShader;
  for (auto _ : state) {
    engine::Resample({in.data(), 1280, 720}, {a.data(), 320, 180});
    for (int i = 0; i < 3; ++i) {
      // Each material blit: both passes, the second reading the first's output.
      BoxBlurShader::Pass({a.data(), 320, 180}, {b.data(), 320, 180}, 1, true);
      BoxBlurShader::Pass({b.data(), 320, 180}, {a.data(), 320, 180}, 1, false);
      BoxBlurShader::Pass({a.data(), 320, 180}, {b.data(), 320, 180}, 1, true);
      BoxBlurShader::Pass({b.data(), 320, 180}, {a.data(), 320, 180}, 1, false);
    }
    engine::Resample({a.data(), 320, 180}, {out.data(), 1280, 720});
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_GaussBlurPlainLoopsFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
