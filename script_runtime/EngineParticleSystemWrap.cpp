// Engine.ParticleSystem with its two settings modules (Engine.ParticleSystem.MainModule and
// EmissionModule, views onto their system), Engine.ParticleRenderer and Engine.LineRenderer.

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/LineRenderer.h"
#include "engine/ParticleSystem.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"

namespace script {

// A settings module as scripts hold it: it reads and writes its system while the system lives.
struct ParticleMainView {
  engine::Handle<engine::ParticleSystem> system;
  engine::ParticleSystem::MainModule& m() const {
    if (!system) throw std::runtime_error("the particle system is destroyed");
    return system->main;
  }
};
struct ParticleEmissionView {
  engine::Handle<engine::ParticleSystem> system;
  engine::ParticleSystem::EmissionModule& m() const {
    if (!system) throw std::runtime_error("the particle system is destroyed");
    return system->emission;
  }
};

namespace {

using engine::LineRenderer;
using engine::ParticleSystem;

template <auto Field>
auto MainGet(ParticleMainView* v) { return v->m().*Field; }
template <auto Field, class V>
void MainSet(ParticleMainView* v, V x) { v->m().*Field = x; }
using Main = ParticleSystem::MainModule;
using Emission = ParticleSystem::EmissionModule;

bool EmissionEnabled(ParticleEmissionView* v) { return v->m().enabled; }
void SetEmissionEnabled(ParticleEmissionView* v, bool on) { v->m().enabled = on; }
float Rate(ParticleEmissionView* v) { return v->m().rateOverTime; }
void SetRate(ParticleEmissionView* v, float r) { v->m().rateOverTime = r; }
int BurstCount(ParticleEmissionView* v) { return static_cast<int>(v->m().bursts.size()); }
void AddBurst(ParticleEmissionView* v, float time, int count) { v->m().bursts.push_back({time, count}); }
void ClearBursts(ParticleEmissionView* v) { v->m().bursts.clear(); }

std::shared_ptr<ParticleMainView> MainOf(ParticleSystem* ps) { return std::make_shared<ParticleMainView>(ParticleMainView{ps}); }
std::shared_ptr<ParticleEmissionView> EmissionOf(ParticleSystem* ps) {
  return std::make_shared<ParticleEmissionView>(ParticleEmissionView{ps});
}
void Play(ParticleSystem* ps, std::optional<bool> children) { ps->Play(children.value_or(true)); }
void Pause(ParticleSystem* ps, std::optional<bool> children) { ps->Pause(children.value_or(true)); }
void Clear(ParticleSystem* ps, std::optional<bool> children) { ps->Clear(children.value_or(true)); }
void Stop(ParticleSystem* ps, std::optional<bool> children, std::optional<int> how) {
  ps->Stop(children.value_or(true), how.value_or(1) == 0 ? engine::ParticleStopBehavior::StopEmittingAndClear
                                                         : engine::ParticleStopBehavior::StopEmitting);
}
bool IsAlive(ParticleSystem* ps, std::optional<bool> children) { return ps->IsAlive(children.value_or(true)); }

void SetPositions(LineRenderer* l, std::vector<engine::Vector3> p) { l->SetPositions(std::move(p)); }
// A copy each way, as the gradient is a value.
std::shared_ptr<engine::ColorGradient> Gradient(LineRenderer* l) { return std::make_shared<engine::ColorGradient>(l->colorGradient()); }
void SetGradient(LineRenderer* l, std::shared_ptr<engine::ColorGradient> g) {
  if (!g) throw std::invalid_argument("colorGradient needs a gradient");
  l->SetColorGradient(*g);
}

}  // namespace

void RegisterEngineParticleSystem(Binder& b) {
  b.BeginClass<ParticleSystem, engine::Behaviour>("ParticleSystem")
      .Getter("main", &MainOf)
      .Getter("emission", &EmissionOf)
      .Getter("isPlaying", &ParticleSystem::isPlaying)
      .Getter("isPaused", &ParticleSystem::isPaused)
      .Getter("isStopped", &ParticleSystem::isStopped)
      .Getter("isEmitting", &ParticleSystem::isEmitting)
      .Getter("particleCount", &ParticleSystem::particleCount)
      .Getter("time", &ParticleSystem::time)
      .Method("Play", &Play)
      .Method("Stop", &Stop)
      .Method("Pause", &Pause)
      .Method("Clear", &Clear)
      .Method("IsAlive", &IsAlive);
}

void RegisterEngineParticleRenderer(Binder& b) {
  b.BeginClass<engine::ParticleRenderer, engine::Renderer>("ParticleRenderer");
}

void RegisterEngineLineRenderer(Binder& b) {
  b.BeginClass<LineRenderer, engine::Renderer>("LineRenderer")
      .Property("useWorldSpace", &LineRenderer::useWorldSpace, &LineRenderer::SetUseWorldSpace)
      .Property("loop", &LineRenderer::loop, &LineRenderer::SetLoop)
      .Property("positionCount", &LineRenderer::positionCount, &LineRenderer::SetPositionCount)
      .Property("startWidth", &LineRenderer::startWidth, &LineRenderer::SetStartWidth)
      .Property("endWidth", &LineRenderer::endWidth, &LineRenderer::SetEndWidth)
      .Property("startColor", &LineRenderer::startColor, &LineRenderer::SetStartColor)
      .Property("endColor", &LineRenderer::endColor, &LineRenderer::SetEndColor)
      .Property("colorGradient", &Gradient, &SetGradient)
      .Method("GetPosition", &LineRenderer::GetPosition)
      .Method("SetPosition", &LineRenderer::SetPosition)
      .Method("SetPositions", &SetPositions);
}

void RegisterEngineParticleSystemMainModule(Binder& b) {
  b.BeginClass<ParticleMainView>("MainModule")
      .Property("duration", &MainGet<&Main::duration>, &MainSet<&Main::duration, float>)
      .Property("loop", &MainGet<&Main::loop>, &MainSet<&Main::loop, bool>)
      .Property("startDelay", &MainGet<&Main::startDelay>, &MainSet<&Main::startDelay, float>)
      .Property("startLifetime", &MainGet<&Main::startLifetime>, &MainSet<&Main::startLifetime, float>)
      .Property("simulationSpeed", &MainGet<&Main::simulationSpeed>, &MainSet<&Main::simulationSpeed, float>)
      .Property("playOnAwake", &MainGet<&Main::playOnAwake>, &MainSet<&Main::playOnAwake, bool>)
      .Property("useUnscaledTime", &MainGet<&Main::useUnscaledTime>, &MainSet<&Main::useUnscaledTime, bool>)
      .Property("maxParticles", &MainGet<&Main::maxParticles>, &MainSet<&Main::maxParticles, int>);
}

void RegisterEngineParticleSystemEmissionModule(Binder& b) {
  b.BeginClass<ParticleEmissionView>("EmissionModule")
      .Property("enabled", &EmissionEnabled, &SetEmissionEnabled)
      .Property("rateOverTime", &Rate, &SetRate)
      .Getter("burstCount", &BurstCount)
      .Method("AddBurst", &AddBurst)
      .Method("ClearBursts", &ClearBursts);
}

}  // namespace script
