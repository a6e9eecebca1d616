#include "engine/tween/Tweens.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/Kernel.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine::tween {
namespace {

struct Store {
  std::vector<std::unique_ptr<Tween>> tweens;  // null slots: killed, compacted between passes
  std::size_t holes = 0;
  std::uint64_t serial = 0;
  int passing = 0;
  std::weak_ptr<int> installed;  // alive while the current engine holds our phase hooks
  TweenDefaults defaults;
};

Store& S() {
  static Store s;
  return s;
}

// A node and its transform are one target.
Object* Key(Object* o) {
  if (auto* t = dynamic_cast<Transform*>(o)) return t->node();
  return o;
}

// The top-level tweens of a target, as handles: the operations run callbacks that may kill
// or make tweens.
std::vector<Handle<Tween>> Find(Object* target) {
  std::vector<Handle<Tween>> out;
  Object* key = target ? Key(target) : nullptr;
  for (auto& t : S().tweens) {
    if (!t || !t->IsActive() || t->parent()) continue;
    Object* tt = t->target();
    if (key ? (tt && Key(tt) == key) : true) out.emplace_back(t.get());
  }
  return out;
}

}  // namespace

TweenDefaults& Tweens::defaults() { return S().defaults; }

void Tweens::EnsureHooks() {
  Store& s = S();
  if (!s.installed.expired()) return;
  auto token = std::make_shared<int>(0);
  s.installed = token;
  // Tweens of an engine that is gone belong to no frame loop any more.
  s.tweens.clear();
  s.holes = 0;
  Engine& e = Engine::Current();
  using P = Engine::Phase;
  e.AddPhaseHook(P::kAfterFixedStep, [token] {
    Pass(UpdateKind::kFixed, Time::fixedDeltaTime(), Time::fixedDeltaTime());
  });
  e.AddPhaseHook(P::kAfterUpdate, [token] {
    Pass(UpdateKind::kNormal, Time::deltaTime(), Time::unscaledDeltaTime());
  });
  e.AddPhaseHook(P::kAfterLateUpdate, [token] {
    Pass(UpdateKind::kLate, Time::deltaTime(), Time::unscaledDeltaTime());
  });
}

void Tweens::Take(std::unique_ptr<Tween> tween) {
  EnsureHooks();
  Store& s = S();
  tween->born_ = s.serial;
  tween->slot_ = s.tweens.size();
  s.tweens.push_back(std::move(tween));
}

Sequence* Tweens::NewSequence() { return Adopt(std::make_unique<Sequence>()); }

void Tweens::Release(Tween* tween) {
  Store& s = S();
  const std::size_t i = tween->slot_;
  if (i >= s.tweens.size() || s.tweens[i].get() != tween) return;
  std::unique_ptr<Tween> owned = std::move(s.tweens[i]);
  ++s.holes;
  if (Kernel* k = Kernel::TryCurrent()) k->Bury(std::move(owned));
}

void Tweens::Compact() {
  Store& s = S();
  if (s.holes == 0 || s.passing > 0) return;
  std::size_t out = 0;
  for (auto& t : s.tweens) {
    if (!t) continue;
    t->slot_ = out;
    s.tweens[out++] = std::move(t);
  }
  s.tweens.resize(out);
  s.holes = 0;
}

void Tweens::Pass(UpdateKind kind, float dt, float unscaledDt) {
  Store& s = S();
  Compact();
  const std::uint64_t serial = ++s.serial;
  ++s.passing;
  const std::size_t n = s.tweens.size();  // tweens made during the pass wait for the next
  for (std::size_t i = 0; i < n; ++i) {
    Tween* t = s.tweens[i].get();
    if (!t || t->updateKind_ != kind || t->parent_ || t->born_ >= serial) continue;
    try {
      t->Advance(t->independent_ ? unscaledDt : dt);
    } catch (const std::exception& e) {
      // A getter or setter threw (a script's): the tween keeps the state it reached.
      Log::Error(std::string("Tween update failed: ") + e.what());
    }
  }
  --s.passing;
}

void Tweens::Update(float dt, float unscaledDt) { Pass(UpdateKind::kManual, dt, unscaledDt); }

namespace {

// Runs `op` on each top-level tween of the target (every one for null) that `pick` takes.
template <class Pick, class Op>
int Each(Object* target, Pick pick, Op op) {
  int n = 0;
  for (auto& h : Find(target))
    if (Tween* t = h.get(); t && pick(*t)) {
      op(*t);
      ++n;
    }
  return n;
}

bool Any(const Tween&) { return true; }
bool Playing(const Tween& t) { return t.IsPlaying(); }
bool Paused(const Tween& t) { return !t.IsPlaying() && !t.IsComplete(); }

}  // namespace

int Tweens::Kill(Object* target, bool complete) {
  return target ? Each(target, Any, [complete](Tween& t) { t.Kill(complete); }) : 0;
}
int Tweens::Pause(Object* target) { return target ? Each(target, Playing, [](Tween& t) { t.Pause(); }) : 0; }
int Tweens::Play(Object* target) { return target ? Each(target, Paused, [](Tween& t) { t.Play(); }) : 0; }
int Tweens::KillAll(bool complete) { return Each(nullptr, Any, [complete](Tween& t) { t.Kill(complete); }); }
int Tweens::PauseAll() { return Each(nullptr, Playing, [](Tween& t) { t.Pause(); }); }
int Tweens::PlayAll() { return Each(nullptr, Paused, [](Tween& t) { t.Play(); }); }

int Tweens::TotalActive() {
  if (S().installed.expired()) return 0;
  int n = 0;
  for (auto& t : S().tweens)
    if (t && t->IsActive()) ++n;
  return n;
}

int Tweens::TotalPlaying() {
  if (S().installed.expired()) return 0;
  int n = 0;
  for (auto& t : S().tweens)
    if (t && t->IsPlaying()) ++n;
  return n;
}

std::vector<Tween*> Tweens::TweensOf(Object* target) {
  std::vector<Tween*> out;
  if (!target) return out;
  for (auto& h : Find(target)) out.push_back(h.get());
  return out;
}

void Tweens::Reset() {
  Store& s = S();
  // Moved out first: destroying a tween drops its callbacks, whose captures may reach here.
  auto dead = std::move(s.tweens);
  s.tweens.clear();
  s.holes = 0;
  s.installed.reset();
  s.defaults = TweenDefaults{};
  dead.clear();
}

}  // namespace engine::tween
