// What templates may set on animators, particle systems and the line and particle renderers.
// Bursts are [[time, count], ...], points [[x, y, z], ...], the update mode a number (0 scaled,
// 2 unscaled time).

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/LineRenderer.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "engine/Reflection.h"
#include "engine/RendererFields.h"

namespace engine {

// Must be declared before any code that instantiates FieldCodec<ParticleBurst>, so it stands ahead
// of the bursts property.
template <>
struct FieldCodec<ParticleBurst> {
  static bool From(const Json& j, ParticleBurst& v, const AssetResolver&) {
    float f[2] = {0, 0};
    // The count test is phrased so that NaN fails it, and its upper bound keeps the cast to int in
    // range. The cast truncates: a count of 2.9 becomes 2.
    if (!ReadNumbers(j, 2, 2, f) || !std::isfinite(f[0]) || !(f[1] >= 0 && f[1] <= 100000)) return false;
    v = {f[0], static_cast<int>(f[1])};
    return true;
  }
  // Counts that From accepts are small enough for a float to hold exactly, so they survive a round
  // trip.
  static Json To(const ParticleBurst& b) { return WriteNumbers({b.time, static_cast<float>(b.count)}); }
};

namespace {

// Builds the getter and setter of a field that sits inside a module object of the component.
// `t.*module` selects the module and `.*field` the value in it. Both lambdas capture the member
// pointers by value, so they stay usable after this function returns; the getter returns a copy.
template <class T, class M, class V>
auto Member(M T::*module, V M::*field) {
  return std::pair{[module, field](const T& t) { return t.*module.*field; },
                   [module, field](T& t, const V& v) { t.*module.*field = v; }};
}

template <class B, class T, class M, class V>
void ModuleField(B& b, const char* name, M T::*module, V M::*field) {
  // V is deduced from the member pointer, so the property has exactly the field's own type.
  auto [get, set] = Member(module, field);
  b.Property(name, get, set);
}

}  // namespace

// Animator and line renderer values are written through setters. Particle values are assigned
// straight into the module fields, so nothing on this path reacts to the change.
void DeclareEffectFields() {
  // For updateMode only 2 selects unscaled time; any other number, 1 included, falls back to
  // Normal.
  Reflection::Declare<Animator>("Animator")
      .Property("controller", [](const Animator& a) { return a.controller(); },
                [](Animator& a, const std::shared_ptr<AnimatorController>& c) { a.SetController(c); })
      .Property("speed", &Animator::speed, &Animator::SetSpeed)
      .Property("updateMode", [](const Animator& a) { return static_cast<int>(a.updateMode()); },
                [](Animator& a, int m) { a.SetUpdateMode(m == 2 ? AnimatorUpdateMode::UnscaledTime : AnimatorUpdateMode::Normal); });
  {
    using PS = ParticleSystem;
    auto b = Reflection::Declare<PS>("ParticleSystem");
    ModuleField(b, "duration", &PS::main, &PS::MainModule::duration);
    ModuleField(b, "loop", &PS::main, &PS::MainModule::loop);
    ModuleField(b, "startDelay", &PS::main, &PS::MainModule::startDelay);
    ModuleField(b, "startLifetime", &PS::main, &PS::MainModule::startLifetime);
    ModuleField(b, "simulationSpeed", &PS::main, &PS::MainModule::simulationSpeed);
    ModuleField(b, "playOnAwake", &PS::main, &PS::MainModule::playOnAwake);
    ModuleField(b, "useUnscaledTime", &PS::main, &PS::MainModule::useUnscaledTime);
    ModuleField(b, "maxParticles", &PS::main, &PS::MainModule::maxParticles);
    ModuleField(b, "emissionEnabled", &PS::emission, &PS::EmissionModule::enabled);
    ModuleField(b, "rateOverTime", &PS::emission, &PS::EmissionModule::rateOverTime);
    ModuleField(b, "bursts", &PS::emission, &PS::EmissionModule::bursts);
  }
  {
    auto b = Reflection::Declare<ParticleRenderer>("ParticleRenderer");
    // Adds the properties shared by renderers to this builder; the line renderer below gets the
    // same set before its own.
    RendererFields(b);
  }
  {
    auto b = Reflection::Declare<LineRenderer>("LineRenderer");
    RendererFields(b);
    // Positions and the gradient are handed over whole: the getters return copies, and a write
    // replaces the complete list or gradient.
    b.Property("useWorldSpace", &LineRenderer::useWorldSpace, &LineRenderer::SetUseWorldSpace)
        .Property("loop", &LineRenderer::loop, &LineRenderer::SetLoop)
        .Property("positions", [](const LineRenderer& l) { return l.positions(); },
                  [](LineRenderer& l, const std::vector<Vector3>& p) { l.SetPositions(p); })
        .Property("startWidth", &LineRenderer::startWidth, &LineRenderer::SetStartWidth)
        .Property("endWidth", &LineRenderer::endWidth, &LineRenderer::SetEndWidth)
        .Property("colorGradient", [](const LineRenderer& l) { return l.colorGradient(); },
                  [](LineRenderer& l, const ColorGradient& g) { l.SetColorGradient(g); });
  }
}

}  // namespace engine
