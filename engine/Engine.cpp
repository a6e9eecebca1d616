/*
 * Ties the one live Engine to a kernel that does the frame work, and forwards most calls to it.
 * The facades are global state, so construction, destruction and Reset each clear them. A kernel
 * is made current right after it is created, and it is shut down before it stops being current.
 */
#include "engine/Engine.h"

#include <stdexcept>

#include "engine/Application.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/Jobs.h"
#include "engine/Kernel.h"
#include "engine/Log.h"
#include "engine/NativeMessages.h"
#include "engine/Prefs.h"
#include "engine/physics/Physics.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Video.h"
#include "engine/render/FrameRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Blit.h"
#include "engine/ui/RenderTexture.h"

namespace engine {

namespace {
Engine* g_engine = nullptr;

void ResetFacades() {
  Time::Reset();
  Input::Reset();
  Screen::Reset();
  Application::Reset();
  Prefs::Reset();
  Video::Reset();
  Haptics::Reset();
  Random::SeedFromClock();
  tween::Tweens::Reset();
  NativeMessages::Reset();
  RenderTexture::ResetPool();
  BlitLog::Clear();
  Physics::Reset();
  Physics2D::Reset();
  render::FrameRenderer::Install();
}
}  // namespace

Engine::Engine() {
  if (g_engine) throw std::logic_error("engine: an Engine is live already");
  ResetFacades();
  kernel_ = std::make_unique<Kernel>();
  Kernel::SetCurrent(kernel_.get());
  // Set last: if a step above throws, no engine counts as live and another can be constructed.
  g_engine = this;
}

Engine::~Engine() {
  kernel_->Shutdown();  // callbacks of the shutdown still see a live engine
  // Cleared only after the shutdown, because Component::DestroyNow reaches the kernel through
  // Kernel::Current().
  Kernel::SetCurrent(nullptr);
  kernel_.reset();
  g_engine = nullptr;
  ResetFacades();
  Jobs::Stop();
}

Engine& Engine::Current() {
  if (!g_engine) throw std::logic_error("engine: no live Engine");
  return *g_engine;
}

bool Engine::HasCurrent() { return g_engine != nullptr; }

void Engine::Step(float dt) { kernel_->Step(dt); }
void Engine::Pause(bool paused) { kernel_->Pause(paused); }
bool Engine::paused() const { return kernel_->paused(); }
void Engine::Quit() { kernel_->Quit(); }
bool Engine::quitRequested() const { return Application::quitRequested(); }
Engine::HookId Engine::AddPhaseHook(Phase phase, std::function<void()> fn) {
  // The kernel receives the phase as a bare number, so the values of Phase must agree with what it
  // expects.
  return kernel_->AddHook(static_cast<std::uint8_t>(phase), std::move(fn));
}
void Engine::RemovePhaseHook(HookId id) { kernel_->RemoveHook(id); }
Scene& Engine::scene() { return kernel_->scene(); }

void Engine::Reset() {
  // Going on would free the kernel whose Step is still running.
  if (kernel_->inStep()) {
    Log::Error("Engine::Reset called from inside a frame; ignored");
    return;
  }
  kernel_->Shutdown();
  Kernel::SetCurrent(nullptr);
  kernel_.reset();
  ResetFacades();
  // The Engine object itself stays live throughout, so references to it remain valid.
  kernel_ = std::make_unique<Kernel>();
  Kernel::SetCurrent(kernel_.get());
}

}  // namespace engine
