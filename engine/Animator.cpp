#include "engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <any>
#include <exception>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Time.h"

namespace engine {

namespace {

// A frame that passes more loops than this sends the events of the first ones only.
constexpr int kMaxEventLoopsPerFrame = 64;
constexpr float kMaxNormalizedTime = 1e9f;


const std::vector<std::shared_ptr<AnimationClip>>& NoClips() {
  static const std::vector<std::shared_ptr<AnimationClip>> none;
  return none;
}

std::any EventArg(const AnimationEventArg& a) {
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  if (auto* f = std::get_if<float>(&a)) return *f;
  if (auto* i = std::get_if<int>(&a)) return *i;
  return {};
}

[[gnu::cold]] void BehaviourFailed(const StateBehaviour& b, const Node& node, const std::exception& e) {
  Log::Error("State behaviour '" + b.typeName() + "' of '" + node.name() + "' failed: " + e.what());
}

}  // namespace

// The animation phase's record of an enabled animator, in enabling order: while `quiet`, all
// its step reads and writes (layer 0's time is kept here, not in the animator); otherwise
// only the animator's place. One line each, so the pass streams them.
struct alignas(64) Animator::QuietRun {
  Animator* animator = nullptr;  // null: a hole
  StateBehaviour* lead = nullptr;  // the state's one behaviour, if it has one
  const std::string* name = nullptr;  // the state's
  float normalized = 0;
  float length = 1;
  float exactInverse = 0;  // as StateRun's
  float speed = 1;         // the animator's
  float stateSpeed = 1;
  float multiplier = 1;  // the speed parameter's value, 1 without one
  std::uint64_t generation = 0;  // the animator's, and its layer's serial, as planned
  std::uint32_t serial = 0;
  bool quiet = false;
  bool unscaled = false;
  bool loop = false;
};

// Like PhaseList (joining appends, leaving leaves a hole, holes closed after a pass once they
// are half the list), holding the records themselves.
struct Animator::QuietRuns {
  std::vector<QuietRun> runs;
  std::size_t holes = 0;
  std::uint32_t eventsEpoch = 0;
};

Animator::QuietRuns& Animator::Runs() {
  static QuietRuns r;
  return r;
}

// Where the two lines a step reads begin and end (UpdateAll checks the layout).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
const std::size_t Animator::kStepFieldsFrom = offsetof(Animator, layers_);
const std::size_t Animator::kStepFieldsEnd = offsetof(Animator, local_) + sizeof(Layer);
#pragma GCC diagnostic pop

Animator::~Animator() = default;

void Animator::OnEnable() {
  live_ = true;
  QuietRuns& r = Runs();
  slot_ = static_cast<std::uint32_t>(r.runs.size());
  r.runs.emplace_back().animator = this;
  StartDefaultStates();
}

void Animator::OnDisable() {
  Unquiet();
  live_ = false;
  QuietRuns& r = Runs();
  if (slot_ < r.runs.size() && r.runs[slot_].animator == this) {
    r.runs[slot_].animator = nullptr;
    ++r.holes;
  }
  slot_ = 0xFFFFFFFFu;
}

void Animator::Unquiet() {
  if (slot_ == 0xFFFFFFFFu) return;
  QuietRun& r = Runs().runs[slot_];
  if (!r.quiet) return;
  r.quiet = false;
  layers_[0].normalized = r.normalized;
}

void Animator::Plan() {
  if (slot_ == 0xFFFFFFFFu || !live_ || layers_.size() != 1 || playback_) return;
  const Layer& l = layers_[0];
  if (l.state < 0 || !l.entered || l.exitState >= 0) return;
  if (!(l.quiet && l.quietSerial == l.serial && l.quietEpoch == paramEpoch_)) return;
  const StateRun& run = l.run;
  // Time that passes on a clip with events sends them (and ends eventsFromStart).
  if (run.clip && (!run.clip->events().empty() || l.eventsFromStart)) return;
  if (run.behaviours.end - run.behaviours.begin > 1) return;
  const AnimatorState& state = *run.state;
  QuietRun& r = Runs().runs[slot_];
  r.lead = l.lead;
  r.name = &state.name;
  r.normalized = l.normalized;
  r.length = run.length;
  r.exactInverse = run.exactInverse;
  r.speed = speed_;
  r.stateSpeed = state.speed;
  r.multiplier = state.speedParameter >= 0 ? params_[static_cast<std::size_t>(state.speedParameter)].f : 1.0f;
  r.generation = generation_;
  r.serial = l.serial;
  r.unscaled = updateMode_ == AnimatorUpdateMode::UnscaledTime;
  r.loop = run.clip && run.clip->isLooping();
  r.quiet = true;
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  Unquiet();
  ++generation_;
  controller_ = std::move(controller);
  layers_ = {};
  params_ = {};
  spill_.reset();
  owned_.clear();
  ordered_.clear();
  runs_.clear();
  stateBase_.clear();
  if (controller_ && !controller_->finished()) {
    std::string error;
    if (!controller_->Finish(error)) {
      Log::Error("Animator on '" + node()->name() + "': controller '" + controller_->name() + "' is unusable: " + error);
      controller_.reset();
    }
  }
  if (!controller_) return;
  static_assert(std::is_trivially_destructible_v<Layer> && std::is_trivially_destructible_v<Param>);
  static_assert(alignof(Layer) <= 8 && alignof(Param) <= alignof(Layer));
  const std::size_t nl = controller_->layers().size(), np = controller_->parameters().size();
  const std::size_t bytes = nl * sizeof(Layer) + np * sizeof(Param);
  std::byte* block = local_;
  if (bytes > sizeof local_) {
    spill_ = std::make_unique<std::byte[]>(bytes);
    block = spill_.get();
  }
  Layer* layers = reinterpret_cast<Layer*>(block);
  for (std::size_t i = 0; i < nl; ++i) new (layers + i) Layer();
  Param* params = reinterpret_cast<Param*>(block + nl * sizeof(Layer));
  for (std::size_t i = 0; i < np; ++i) {
    const AnimatorParameter& p = controller_->parameters()[i];
    new (params + i) Param{p.defaultFloat, p.defaultInt, p.defaultBool};
  }
  params_ = {params, np};
  for (const AnimatorLayer& layer : controller_->layers()) {
    stateBase_.push_back(static_cast<std::uint32_t>(runs_.size()));
    for (const AnimatorState& s : layer.states) {
      Range r{static_cast<std::uint32_t>(ordered_.size()), 0};
      for (const StateBehaviourSpec& spec : s.behaviours) {
        std::string error, warning;
        auto b = StateBehaviours::Make(spec.type, spec.fields, error, warning);
        if (!b) {
          Warn("state behaviour", spec.type + " (" + error + ")");
          continue;
        }
        if (!warning.empty()) Log::Warning("State behaviour '" + spec.type + "' of state '" + s.name + "': fields not set: " + warning);
        ordered_.push_back(b.get());
        owned_.push_back(std::move(b));
      }
      r.end = static_cast<std::uint32_t>(ordered_.size());
      const AnimationClip* clip = s.clip >= 0 ? controller_->clips()[static_cast<std::size_t>(s.clip)].get() : nullptr;
      const float len = StateLength(s);
      int exponent = 0;
      const bool powerOfTwo = std::frexp(len, &exponent) == 0.5f && exponent > -125 && exponent < 127;
      runs_.push_back({&s, clip, r, len, powerOfTwo ? std::ldexp(1.0f, 1 - exponent) : 0.0f});
    }
  }
  layers_ = {layers, nl};
  if (isActiveAndEnabled()) StartDefaultStates();
}

void Animator::StartDefaultStates() {
  if (!controller_) return;
  Unquiet();
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const AnimatorLayer& l = controller_->layers()[i];
    Layer& s = layers_[i];
    SetState(i, l.states.empty() ? -1 : l.defaultState);
    s.normalized = 0;
    s.entered = false;
    s.eventsFromStart = true;
    s.exitState = -1;
    ++s.serial;
  }
}

void Animator::SetState(std::size_t li, int state) {
  Layer& l = layers_[li];
  l.state = state;
  l.run = state < 0 ? StateRun{} : runs_[stateBase_[li] + static_cast<std::uint32_t>(state)];
  l.lead = l.run.behaviours.begin != l.run.behaviours.end ? ordered_[l.run.behaviours.begin] : nullptr;
}

// ---- parameters ----

void Animator::Warn(std::string_view what, std::string_view name) const {
  std::string key = std::string(what) + '\n' + std::string(name);
  if (!warned_.insert(key).second) return;
  Log::Warning("Animator on '" + (node() ? node()->name() : std::string()) + "': " + std::string(what) + " '" +
               std::string(name) + "' does not exist");
}

const Animator::Param* Animator::Find(std::string_view name, AnimatorParameterType type, bool orTrigger) const {
  const int i = controller_ ? controller_->FindParameter(name) : -1;
  if (i < 0) {
    Warn("parameter", name);
    return nullptr;
  }
  const AnimatorParameterType t = controller_->parameters()[static_cast<std::size_t>(i)].type;
  if (t != type && !(orTrigger && t == AnimatorParameterType::Trigger)) {
    Warn("parameter of that type", name);
    return nullptr;
  }
  return &params_[static_cast<std::size_t>(i)];
}

// Only writers ask for a mutable parameter.
Animator::Param* Animator::Find(std::string_view name, AnimatorParameterType type, bool orTrigger) {
  Unquiet();
  ++paramEpoch_;
  return const_cast<Param*>(std::as_const(*this).Find(name, type, orTrigger));
}

float Animator::GetFloat(std::string_view name) const {
  const Param* p = Find(name, AnimatorParameterType::Float);
  return p ? p->f : 0.0f;
}
void Animator::SetFloat(std::string_view name, float v) {
  if (Param* p = Find(name, AnimatorParameterType::Float)) p->f = std::isfinite(v) ? v : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  const Param* p = Find(name, AnimatorParameterType::Int);
  return p ? p->i : 0;
}
void Animator::SetInteger(std::string_view name, int v) {
  if (Param* p = Find(name, AnimatorParameterType::Int)) p->i = v;
}
bool Animator::GetBool(std::string_view name) const {
  const Param* p = Find(name, AnimatorParameterType::Bool, true);
  return p && p->b;
}
void Animator::SetBool(std::string_view name, bool v) {
  if (Param* p = Find(name, AnimatorParameterType::Bool)) p->b = v;
}
void Animator::SetTrigger(std::string_view name) {
  if (Param* p = Find(name, AnimatorParameterType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Param* p = Find(name, AnimatorParameterType::Trigger)) p->b = false;
}
bool Animator::HasParameter(std::string_view name) const { return controller_ && controller_->FindParameter(name) >= 0; }

// ---- states ----

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (!std::isfinite(normalizedTime) || normalizedTime < 0) normalizedTime = 0;
  Unquiet();
  bool found = false;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (layer >= 0 && static_cast<std::size_t>(layer) != i) continue;
    const int index = controller_->layers()[i].FindState(state);
    if (index < 0) continue;
    found = true;
    Layer& l = layers_[i];
    if (l.entered) {
      l.exitState = l.state;
      l.exitTime = l.normalized;
    }
    SetState(i, index);
    l.normalized = normalizedTime;
    l.entered = false;
    l.eventsFromStart = true;
    ++l.serial;
  }
  if (!found) Warn("state", state);
}

float Animator::StateLength(const AnimatorState& s) const {
  if (s.clip < 0) return 1;
  const float len = controller_->clips()[static_cast<std::size_t>(s.clip)]->length();
  return len > 0 ? len : 1;
}

AnimatorStateInfo Animator::Info(std::size_t li, int state, float normalized) const {
  const AnimatorState& s = controller_->layers()[li].states[static_cast<std::size_t>(state)];
  AnimatorStateInfo info;
  info.name = s.name;
  info.layer = static_cast<int>(li);
  info.normalizedTime = normalized;
  info.length = StateLength(s);
  info.speed = s.speed * (s.speedParameter >= 0 ? params_[static_cast<std::size_t>(s.speedParameter)].f : 1.0f);
  info.loop = s.clip >= 0 && controller_->clips()[static_cast<std::size_t>(s.clip)]->isLooping();
  return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size() || layers_[static_cast<std::size_t>(layer)].state < 0) return {};
  const Layer& l = layers_[static_cast<std::size_t>(layer)];
  const bool quiet = layer == 0 && slot_ != 0xFFFFFFFFu && Runs().runs[slot_].quiet;
  return Info(static_cast<std::size_t>(layer), l.state, quiet ? Runs().runs[slot_].normalized : l.normalized);
}

void Animator::ForceNormalizedTime(float t) {
  if (!std::isfinite(t) || t < 0) t = 0;
  Unquiet();
  for (Layer& l : layers_) l.normalized = t;
}

const std::vector<std::shared_ptr<AnimationClip>>& Animator::clips() const {
  return controller_ ? controller_->clips() : NoClips();
}

// ---- the animation phase ----

bool Animator::Alive(std::uint64_t generation, std::size_t li, std::uint32_t serial) const {
  // The kernel disables a behaviour before it marks it destroyed, so the enabled flag answers
  // for both.
  return generation == generation_ && layers_[li].serial == serial && live_;
}

template <Animator::Call call>
bool Animator::CallBehaviours(std::size_t li, int state, float normalized) {
  const Range r = runs_[stateBase_[li] + static_cast<std::uint32_t>(state)].behaviours;
  return r.begin == r.end || CallRange<call>(li, r, Info(li, state, normalized));
}

template <Animator::Call call>
[[gnu::always_inline]] inline bool Animator::CallRange(std::size_t li, Range r, const AnimatorStateInfo& info) {
  const std::uint64_t generation = generation_;
  const std::uint32_t serial = layers_[li].serial;
  std::uint32_t i = r.begin;
  if constexpr (call == Call::Update) {
    // An update (never asked for an empty range) starts with the behaviour its layer keeps,
    // so a state with one reads no list and runs no loop.
    StateBehaviour* b = layers_[li].lead;
    try {
      b->OnStateUpdate(*this, info);
    } catch (const std::exception& e) {
      BehaviourFailed(*b, *node(), e);
    }
    if (!Alive(generation, li, serial)) return false;
    ++i;
  }
  for (; i < r.end; ++i) {
    StateBehaviour* b = ordered_[i];
    try {
      if constexpr (call == Call::Enter) b->OnStateEnter(*this, info);
      else if constexpr (call == Call::Update) b->OnStateUpdate(*this, info);
      else b->OnStateExit(*this, info);
    } catch (const std::exception& e) {
      BehaviourFailed(*b, *node(), e);
    }
    if (!Alive(generation, li, serial)) return false;
  }
  return true;
}

// Sends the events whose times fall in (from, to] of the state's clip time (from included at
// the state's start), every loop of a looping clip, the first play only of a held one.
bool Animator::SendEvents(std::size_t li, const AnimationClip& clip, float len, float from, float to, bool inclusive) {
  const auto& events = clip.events();
  const std::uint64_t generation = generation_;
  const std::uint32_t serial = layers_[li].serial;
  const double firstLoop = std::max(std::floor(static_cast<double>(from) / len), 0.0);
  const double lastLoop =
      std::min(clip.isLooping() ? std::floor(static_cast<double>(to) / len) : 0.0, firstLoop + kMaxEventLoopsPerFrame - 1);
  for (double k = firstLoop; k <= lastLoop; ++k) {
    for (const AnimationEvent& e : events) {
      const float at = static_cast<float>(k * len + e.time);
      if (at > to) break;
      if (at < from || (at == from && !inclusive)) continue;
      // Each receiver's failure is logged by the delivery.
      node()->SendByName(e.function, EventArg(e.arg), true);
      if (!Alive(generation, li, serial)) return false;
    }
  }
  return true;
}

bool Animator::ConditionHolds(const AnimatorCondition& c) const {
  const Param& p = params_[static_cast<std::size_t>(c.parameter)];
  const bool isInt = controller_->parameters()[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Int;
  const float v = isInt ? static_cast<float>(p.i) : p.f;
  switch (c.mode) {
    case AnimatorConditionMode::If: return p.b;
    case AnimatorConditionMode::IfNot: return !p.b;
    case AnimatorConditionMode::Greater: return v > c.threshold;
    case AnimatorConditionMode::Less: return v < c.threshold;
    case AnimatorConditionMode::Equals: return v == c.threshold;
    case AnimatorConditionMode::NotEqual: return v != c.threshold;
  }
  return false;
}

bool Animator::Fire(std::size_t li, int transition) {
  const AnimatorTransition& t = controller_->layers()[li].transitions[static_cast<std::size_t>(transition)];
  for (const AnimatorCondition& c : t.conditions)
    if (controller_->parameters()[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
      params_[static_cast<std::size_t>(c.parameter)].b = false;
  ++paramEpoch_;  // other layers may wait on the triggers just consumed
  Layer& l = layers_[li];
  if (!CallBehaviours<Call::Exit>(li, l.state, l.normalized)) return false;
  SetState(li, t.to);
  l.normalized = 0;
  l.entered = true;
  l.eventsFromStart = true;
  ++l.serial;
  return CallBehaviours<Call::Enter>(li, l.state, 0);
}

bool Animator::EnterPending(std::size_t li) {
  Layer& l = layers_[li];
  if (l.exitState >= 0) {
    const int s = l.exitState;
    l.exitState = -1;
    // The state being left is told with its own serial, so a Play from its exit is seen.
    if (!CallBehaviours<Call::Exit>(li, s, l.exitTime)) return false;
  }
  if (!l.entered) {
    l.entered = true;
    if (!CallBehaviours<Call::Enter>(li, l.state, l.normalized)) return false;
  }
  return true;
}

bool Animator::CheckTransitions(std::size_t li) {
  Layer& l = layers_[li];
  const AnimatorLayer& layer = controller_->layers()[li];
  for (int t : layer.anyState) {
    bool holds = true;
    for (const AnimatorCondition& c : layer.transitions[static_cast<std::size_t>(t)].conditions) holds = holds && ConditionHolds(c);
    if (holds) return Fire(li, t);
  }
  bool timed = false;
  for (int t : layer.fromState[static_cast<std::size_t>(l.state)]) {
    const AnimatorTransition& tr = layer.transitions[static_cast<std::size_t>(t)];
    timed = timed || tr.exitTime.has_value();
    bool holds = !tr.exitTime || l.normalized >= *tr.exitTime;
    for (const AnimatorCondition& c : tr.conditions) holds = holds && ConditionHolds(c);
    if (holds) return Fire(li, t);
  }
  // Conditions read parameters only: with no exit time in play, nothing can fire until one
  // is written or the state changes.
  l.quiet = !timed;
  l.quietSerial = l.serial;
  l.quietEpoch = paramEpoch_;
  return true;
}

[[gnu::always_inline]] inline bool Animator::StepLayer(std::size_t li, float dt) {
  Layer& l = layers_[li];
  if (l.state < 0) return true;
  if ((l.exitState >= 0 || !l.entered) && !EnterPending(li)) return false;
  // The state's clip, length and speed are read once here for the time step and the
  // update callbacks alike (what Info() answers).
  const StateRun& run = l.run;
  const AnimatorState& state = *run.state;
  const AnimationClip* clip = run.clip;
  const float len = run.length;
  if (!playback_) {
    const float mult = state.speedParameter >= 0 ? params_[static_cast<std::size_t>(state.speedParameter)].f : 1.0f;
    const float from = l.normalized;
    // Held below a bound: a huge speed over a tiny clip must not run time out to infinity.
    const float advance = dt * state.speed * mult;
    const float to =
        std::clamp(from + (run.exactInverse != 0 ? advance * run.exactInverse : advance / len), 0.0f, kMaxNormalizedTime);
    l.normalized = to;
    if (to > from && clip) {
      const bool inclusive = l.eventsFromStart;
      l.eventsFromStart = false;
      if (!clip->events().empty() && !SendEvents(li, *clip, len, from * len, to * len, inclusive)) return false;
    }
  }
  if (const Range r = run.behaviours; r.begin != r.end) {
    // An event receiver may have changed the speed parameter: the info reads it as it is now.
    AnimatorStateInfo info;
    info.name = state.name;
    info.layer = static_cast<int>(li);
    info.normalizedTime = l.normalized;
    info.length = len;
    info.speed = state.speed * (state.speedParameter >= 0 ? params_[static_cast<std::size_t>(state.speedParameter)].f : 1.0f);
    info.loop = clip && clip->isLooping();
    if (!CallRange<Call::Update>(li, r, info)) return false;
  }
  if (playback_ || (l.quiet && l.quietSerial == l.serial && l.quietEpoch == paramEpoch_)) return true;
  return CheckTransitions(li);
}

[[gnu::always_inline]] inline void Animator::Step(float dt) {
  // Empty without a controller, and the controller's line stays unread.
  if (layers_.empty()) return;
  dt *= speed_;
  for (std::size_t i = 0; i < layers_.size(); ++i)
    if (!StepLayer(i, dt) && (isDestroyed() || !isActiveAndEnabled())) return;
}

void Animator::AfterQuietUpdate(std::uint64_t generation, std::uint32_t serial) {
  if (!Alive(generation, 0, serial)) return;
  const Layer& l = layers_[0];
  if (playback_ || (l.quiet && l.quietSerial == l.serial && l.quietEpoch == paramEpoch_)) return;
  CheckTransitions(0);
}

// StepLayer's time step and update for a quiet record: the same arithmetic, so the same
// times to the bit.
[[gnu::always_inline]] inline void Animator::QuietStep(QuietRuns& all, std::size_t i, float scaled, float unscaled) {
  QuietRun& r = all.runs[i];
  const float dt = (r.unscaled ? unscaled : scaled) * r.speed;
  const float advance = dt * r.stateSpeed * r.multiplier;
  const float from = r.normalized;
  const float to =
      std::clamp(from + (r.exactInverse != 0 ? advance * r.exactInverse : advance / r.length), 0.0f, kMaxNormalizedTime);
  r.normalized = to;
  StateBehaviour* b = r.lead;
  if (!b) return;
  AnimatorStateInfo info;
  info.name = *r.name;
  info.layer = 0;
  info.normalizedTime = to;
  info.length = r.length;
  info.speed = r.stateSpeed * r.multiplier;
  info.loop = r.loop;
  Animator* a = r.animator;
  const std::uint64_t generation = r.generation;
  const std::uint32_t serial = r.serial;
  try {
    b->OnStateUpdate(*a, info);
  } catch (const std::exception& e) {
    BehaviourFailed(*b, *a->node(), e);
  }
  // The records may have moved (an animator enabled meanwhile); one still quiet saw nothing
  // that matters change.
  if (!all.runs[i].quiet) a->AfterQuietUpdate(generation, serial);
}

void Animator::UpdateAll() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  static_assert(offsetof(Animator, layers_) % 64 == 0 && offsetof(Animator, local_) + sizeof(Layer) <= offsetof(Animator, layers_) + 128);
#pragma GCC diagnostic pop
  static_assert(sizeof(QuietRun) == 64);
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  QuietRuns& all = Runs();
  if (all.eventsEpoch != AnimationClip::eventsEpoch()) {
    // A clip gained an event: quiet records may be on it.
    all.eventsEpoch = AnimationClip::eventsEpoch();
    for (QuietRun& r : all.runs)
      if (r.animator) r.animator->Unquiet();
  }
  // One that joins during the pass waits for the next; the list is indexed afresh each time.
  const std::size_t n = all.runs.size();
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) [[likely]] {
      // The records stream in by themselves; what they point to is fetched a few ahead.
      const QuietRun& next = all.runs[i + kAhead];
      if (next.quiet) {
        __builtin_prefetch(next.lead);
      } else if (next.animator) {
        for (std::size_t at = kStepFieldsFrom; at < kStepFieldsEnd; at += 64)
          __builtin_prefetch(reinterpret_cast<const char*>(next.animator) + at);
      }
    }
    QuietRun& r = all.runs[i];
    if (r.quiet) {
      QuietStep(all, i, scaled, unscaled);
    } else if (Animator* a = r.animator) {
      a->Step(a->updateMode_ == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
      a->Plan();
    }
  }
  if (all.holes == 0 || all.holes * 2 < all.runs.size()) return;
  std::size_t out = 0;
  for (QuietRun& r : all.runs) {
    if (!r.animator) continue;
    r.animator->slot_ = static_cast<std::uint32_t>(out);
    all.runs[out++] = r;
  }
  all.runs.resize(out);
  all.holes = 0;
}

}  // namespace engine
