#include "engine/Kernel.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/SceneEpochs.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/NativeMessages.h"
#include "engine/ParticleSystem.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/RenderPhase.h"

namespace engine {

namespace {
constexpr auto kAfterFixedStep = static_cast<std::uint8_t>(Engine::Phase::kAfterFixedStep);
constexpr auto kAfterUpdate = static_cast<std::uint8_t>(Engine::Phase::kAfterUpdate);
constexpr auto kAfterLateUpdate = static_cast<std::uint8_t>(Engine::Phase::kAfterLateUpdate);
constexpr auto kRebuild = static_cast<std::uint8_t>(Engine::Phase::kRebuild);
constexpr auto kFixedPhysics = static_cast<std::uint8_t>(Engine::Phase::kFixedPhysics);
Kernel* g_current = nullptr;

// How many behaviours ahead a pass prefetches: at a few nanoseconds a call, 32 cover a load
// from the shared cache, which a list of 10^5 behaviours comes from (8 left most of it waiting).
constexpr std::size_t kPrefetch = 32;

void LogHookError(const char* what) { Log::Error(std::string("Exception in a behaviour callback: ") + what); }
}  // namespace

Kernel::Kernel() = default;
Kernel::~Kernel() { Shutdown(); }

Kernel& Kernel::Current() {
  if (!g_current) throw std::logic_error("engine: no live Engine");
  return *g_current;
}

Kernel* Kernel::TryCurrent() { return g_current; }
void Kernel::SetCurrent(Kernel* k) { g_current = k; }

// Every hook runs through here: what it throws is logged and the frame goes on.
template <class Fn>
[[gnu::always_inline]] inline void Kernel::Call(Behaviour* b, Fn&& fn) {
  try {
    fn(b);
  } catch (const std::exception& e) {
    LogHookError(e.what());
  } catch (...) {
    LogHookError("unknown exception");
  }
}

// ---- lifecycle ----

void Kernel::Register(Behaviour* b) {
  b->registryIndex_ = registry_.size();
  b->seq_ = nextSeq_++;
  registry_.push_back(b);
  Refresh(b);
}

bool Kernel::CanRun(const Behaviour* b) { return b->enabled_ && OnLiveNode(b); }

bool Kernel::OnLiveNode(const Behaviour* b) {
  const Node* n = b->node();
  return n && n->activeInHierarchy_ && !n->destroying_ && !b->destroying_ && !b->isDestroyed();
}

void Kernel::Refresh(Behaviour* b) {
  if (!b->awoken_ && OnLiveNode(b)) {
    b->awoken_ = true;
    Call(b, [](Behaviour* x) { x->Awake(); });
  }
  bool want = OnLiveNode(b) && b->enabled_;
  if (want == b->activeAndEnabled_) return;
  b->activeAndEnabled_ = want;
  SyncPasses(b);
  if (want) {
    if (!b->started_ && !b->startQueued_) {
      b->startQueued_ = true;
      startQueue_.emplace_back(b);
    }
    Call(b, [](Behaviour* x) { x->OnEnable(); });
  } else {
    routines_.StopAll(b);
    CancelInvokes(b);
    Call(b, [](Behaviour* x) { x->OnDisable(); });
  }
}

// Flags first (no callback runs meanwhile), then the callbacks, which may change anything.
// The behaviours wait on one stack that every pass reuses (a callback may start another pass,
// which works above this one's entries), so a pass allocates nothing once the stack is warm.
// Entries are raw: a behaviour destroyed by a callback keeps its memory until the frame ends,
// and reads as destroyed.
void Kernel::PropagateActive(Node* node) {
  NoteLookupChange();
  // A leaf without behaviours (a list cell, a bare graphic's holder) has only its flag to set.
  if (node->QuietLeaf()) return node->SetActiveInHierarchyFromParent();
  const std::size_t base = activating_.size();
  struct Pop {
    std::vector<Behaviour*>& stack;
    std::size_t base;
    ~Pop() { stack.resize(base); }
  } pop{activating_, base};
  MarkActive(node);
  const std::size_t end = activating_.size();
  for (std::size_t i = base; i < end; ++i)
    if (Behaviour* b = activating_[i]; !b->isDestroyed()) Refresh(b);
}

// Preorder, as the callbacks then run: the node's flag, its behaviours, then its children.
void Kernel::MarkActive(Node* n) {
  n->SetActiveInHierarchyFromParent();
  for (const auto& c : n->components_)
    if (Behaviour* b = Behaviour::Of(c.get())) activating_.push_back(b);
  for (const auto& child : n->children_) MarkActive(child.get());
}

void Kernel::RunStarts() {
  while (!startQueue_.empty()) {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (const auto& h : queue) {
      Behaviour* b = h.get();
      if (!b) continue;
      b->startQueued_ = false;
      // Disabled again before its Start: it is queued anew when next enabled.
      if (b->started_ || !b->activeAndEnabled_) continue;
      b->started_ = true;
      SyncPasses(b);
      Call(b, [](Behaviour* x) { x->Start(); });
    }
  }
}

template <class Fn>
void Kernel::DispatchAll(Fn&& fn) {
  ++dispatching_;
  // Behaviours added meanwhile wait for the next call; destroyed ones leave a null slot.
  const std::size_t n = registry_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = registry_[i];
    if (b && b->activeAndEnabled_) Call(b, fn);
  }
  --dispatching_;
}

// ---- per-frame passes ----

bool Kernel::WantsPass(const Behaviour* b, int pass) {
  return b->activeAndEnabled_ && b->started_ && (b->hooks_ & (1u << pass));
}

void Kernel::SyncPasses(Behaviour* b) {
  for (int pass = 0; pass < kPasses; ++pass) {
    const bool want = WantsPass(b, pass);
    if (b->passSlot_[pass] != Behaviour::kNoSlot) {
      if (!want) LeavePass(b, pass);
      continue;
    }
    const auto bit = static_cast<std::uint8_t>(1u << pass);
    if (!want || (b->arriving_ & bit)) continue;
    b->arriving_ |= bit;
    PassList& list = passes_[pass];
    const PassEntry e{b, b->seq_};
    if (list.dispatching) {
      // Kept sorted while the pass walks them; one landing behind the walk waits for the next.
      auto at = std::upper_bound(list.arrivals.begin(), list.arrivals.end(), e.seq,
                                 [](std::uint64_t seq, const PassEntry& x) { return seq < x.seq; });
      const auto pos = static_cast<std::size_t>(at - list.arrivals.begin());
      list.arrivals.insert(at, e);
      if (pos < list.cursor) ++list.cursor;
    } else {
      if (!list.arrivals.empty() && list.arrivals.back().seq > e.seq) list.sorted = false;
      list.arrivals.push_back(e);
    }
  }
}

void Kernel::LeavePass(Behaviour* b, int pass) {
  std::uint32_t& slot = b->passSlot_[pass];
  if (slot == Behaviour::kNoSlot) return;
  passes_[pass].entries[slot].b = nullptr;
  ++passes_[pass].holes;
  slot = Behaviour::kNoSlot;
}

// Between passes only. Arrivals after the last entry are appended; ones in the middle stay
// arrivals (the dispatch visits them in order) until they, with the holes, make up enough of
// the list to pay for a rebuild, which renumbers every slot.
void Kernel::MergeArrivals(int pass) {
  PassList& list = passes_[pass];
  const std::size_t size = list.entries.size();
  if (list.arrivals.empty() && list.holes * 2 <= size) return;
  const auto bit = static_cast<std::uint8_t>(1u << pass);
  std::size_t kept = 0;
  for (const PassEntry& a : list.arrivals) {
    if (!a.b) continue;
    if (!WantsPass(a.b, pass)) {
      a.b->arriving_ &= static_cast<std::uint8_t>(~bit);
      continue;
    }
    list.arrivals[kept++] = a;
  }
  list.arrivals.resize(kept);
  if (!list.sorted) {
    std::sort(list.arrivals.begin(), list.arrivals.end(),
              [](const PassEntry& x, const PassEntry& y) { return x.seq < y.seq; });
    list.sorted = true;
  }
  const bool compact = list.holes * 2 > size;
  const bool append = list.arrivals.empty() || size == 0 || list.arrivals.front().seq > list.entries.back().seq;
  if (!compact && !append && (list.arrivals.size() + list.holes) * 8 <= size) return;
  auto settle = [&](PassEntry& e, std::size_t at) {
    e.b->passSlot_[pass] = static_cast<std::uint32_t>(at);
    e.b->arriving_ &= static_cast<std::uint8_t>(~bit);
  };
  if (append && !compact) {
    for (PassEntry& a : list.arrivals) {
      settle(a, list.entries.size());
      list.entries.push_back(a);
    }
    list.arrivals.clear();
    return;
  }
  std::vector<PassEntry> merged;
  merged.reserve(size - list.holes + list.arrivals.size());
  auto next = list.arrivals.begin();
  for (const PassEntry& e : list.entries) {
    if (!e.b) continue;
    for (; next != list.arrivals.end() && next->seq < e.seq; ++next) merged.push_back(*next);
    merged.push_back(e);
  }
  merged.insert(merged.end(), next, list.arrivals.end());
  for (std::size_t i = 0; i < merged.size(); ++i) settle(merged[i], i);
  list.entries = std::move(merged);
  list.arrivals.clear();
  list.holes = 0;
}

void Kernel::PurgeArrivals() {
  for (PassList& list : passes_)
    for (PassEntry& a : list.arrivals)
      if (a.b && a.b->isDestroyed()) a.b = nullptr;
}

template <int Pass>
[[gnu::always_inline]] inline void Kernel::CallPass(Behaviour* b) {
  Call(b, [](Behaviour* x) {
    if constexpr (Pass == 0) x->FixedUpdate();
    else if constexpr (Pass == 1) x->Update();
    else x->LateUpdate();
  });
  if (Behaviour::baseHookRan_) [[unlikely]] {  // not overridden: out of the pass
    Behaviour::baseHookRan_ = false;
    if (!(b->hooks_ & (1u << Pass))) LeavePass(b, Pass);
  }
}

template <int Pass>
void Kernel::RunArrivals(std::uint64_t before) {
  PassList& list = passes_[Pass];
  while (list.cursor < list.arrivals.size() && list.arrivals[list.cursor].seq < before) {
    const PassEntry a = list.arrivals[list.cursor++];  // a copy: the call may insert arrivals
    if (a.seq <= list.mark) continue;
    list.mark = a.seq;
    if (a.b && WantsPass(a.b, Pass) && a.b->passSlot_[Pass] == Behaviour::kNoSlot) CallPass<Pass>(a.b);
  }
}

// Entries never move during the pass (joiners wait among the arrivals), and a behaviour made
// during the pass is numbered after every one the pass can reach, so it waits for the next.
template <int Pass>
void Kernel::DispatchPass() {
  MergeArrivals(Pass);
  PassList& list = passes_[Pass];
  list.dispatching = true;
  list.cursor = 0;
  list.mark = 0;
  const std::uint64_t end = nextSeq_;
  const std::size_t n = list.entries.size();
  const PassEntry* entries = list.entries.data();
  // The walk's place (list.mark) is written only when arrivals wait: it is the number of the
  // entry before this one, holes included, whatever arrivals ran in between.
  for (std::size_t i = 0; i < n; ++i) {
    // Two lines of a behaviour some calls ahead: its vtable pointer's and the one its own
    // class's fields start on.
    if (i + kPrefetch < n) {
      const auto ahead = reinterpret_cast<std::uintptr_t>(entries[i + kPrefetch].b);  // null in a hole
      __builtin_prefetch(reinterpret_cast<const void*>(ahead));
      __builtin_prefetch(reinterpret_cast<const void*>(ahead + sizeof(Behaviour)));
    }
    const PassEntry& e = entries[i];
    // An arrival may fill the hole it left earlier in this pass, so it goes before its number.
    if (list.cursor < list.arrivals.size()) [[unlikely]] {
      list.mark = i ? entries[i - 1].seq : 0;
      RunArrivals<Pass>(e.seq + 1);
    }
    if (Behaviour* b = e.b) CallPass<Pass>(b);
  }
  if (list.cursor < list.arrivals.size()) {
    list.mark = n ? entries[n - 1].seq : 0;
    RunArrivals<Pass>(end);
  }
  list.dispatching = false;
}

void Kernel::RunFixedSteps() {
  while (Time::FixedStepDue()) {
    Time::BeginFixedStep();
    RunStarts();
    DispatchPass<0>();
    RunHooks(kFixedPhysics);
    routines_.ResumeFixed();
    RunHooks(kAfterFixedStep);
    Time::EndFixedStep();
  }
}

// ---- frame ----

void Kernel::Step(float dt) {
  if (inStep_) {
    Log::Error("Engine::Step called from inside a frame; ignored");
    return;
  }
  inStep_ = true;
  Time::BeginFrame(dt);
  Input::BeginFrame();
  NativeMessages::Deliver();
  RunStarts();
  RunFixedSteps();
  RunStarts();
  DispatchPass<1>();
  RunHooks(kAfterUpdate);
  routines_.ResumeAfterUpdate();
  RunInvokes();
  // The animation phase: animators (time, events, state behaviours, transitions), then
  // particle systems.
  Animator::UpdateAll();
  ParticleSystem::UpdateAll();
  DispatchPass<2>();
  RunHooks(kAfterLateUpdate);
  RunHooks(kRebuild);
  RenderPhase::Run();
  routines_.ResumeEndOfFrame();
  RunDeferredDestroys();
  CompactRegistry();
  PurgeArrivals();
  // Freed last, once no callback of the frame can still be using a destroyed object.
  auto dead = std::move(graveyard_);
  graveyard_.clear();
  dead.clear();
  inStep_ = false;
}

void Kernel::Pause(bool paused) {
  paused_ = paused;
  DispatchAll([paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

void Kernel::Quit() {
  if (quitDone_) return;
  quitDone_ = true;
  DispatchAll([](Behaviour* b) { b->OnApplicationQuit(); });
  Prefs::Save();
  Application::Quit();
}

std::uint64_t Kernel::AddHook(std::uint8_t phase, std::function<void()> fn) {
  hooks_.push_back({nextHookId_, phase, std::move(fn)});
  return nextHookId_++;
}

void Kernel::RemoveHook(std::uint64_t id) {
  for (auto& h : hooks_)
    if (h.id == id) h.fn = nullptr;
  if (!inHooks_) std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

void Kernel::RunHooks(std::uint8_t phase) {
  inHooks_ = true;
  for (std::size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
    auto fn = hooks_[i].fn;  // a copy: the hook may remove itself
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error(std::string(phase == kRebuild ? "Exception in a rebuild hook: " : "Exception in a phase hook: ") + e.what());
    }
  }
  inHooks_ = false;
  std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

void Kernel::CompactRegistry() {
  if (registryHoles_ == 0 || dispatching_ > 0) return;
  std::size_t out = 0;
  for (Behaviour* b : registry_) {
    if (!b) continue;
    b->registryIndex_ = out;
    registry_[out++] = b;
  }
  registry_.resize(out);
  registryHoles_ = 0;
}

// ---- timed invokes ----

std::uint64_t Kernel::AddInvoke(Behaviour* owner, std::function<void()> fn, float delay, float period) {
  std::uint64_t id = nextInvokeId_++;
  const double due = Time::timeAsDouble() + std::max(delay, 0.0f);
  invokes_.push_back({id, owner, std::move(fn), due, period, false});
  nextInvokeDue_ = std::min(nextInvokeDue_, due);
  ++owner->invokeCount_;
  return id;
}

void Kernel::CancelInvoke(Behaviour* owner, std::uint64_t id) {
  if (owner->invokeCount_ == 0) return;
  for (auto& inv : invokes_) {
    if (inv.dead || inv.owner != owner || (id != 0 && inv.id != id)) continue;
    inv.dead = true;
    inv.fn = nullptr;
    --owner->invokeCount_;
  }
  if (!inInvokes_) std::erase_if(invokes_, [](const Invoke& i) { return i.dead; });
}

void Kernel::RunInvokes() {
  const double now = Time::timeAsDouble() + Time::kSlack;
  if (now < nextInvokeDue_) return;  // nothing due: no walk over the waiting ones
  inInvokes_ = true;
  const std::size_t n = invokes_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A repeating invoke behind by several periods catches up within the frame.
    while (!invokes_[i].dead && invokes_[i].due <= now) {
      Invoke& inv = invokes_[i];
      auto fn = inv.fn;  // the call may cancel it or add invokes (the list may move)
      Behaviour* owner = inv.owner;
      if (inv.period > 0) {
        inv.due += inv.period;
      } else {
        inv.dead = true;
        inv.fn = nullptr;
        --owner->invokeCount_;
      }
      Call(owner, [&fn](Behaviour*) { fn(); });
    }
  }
  inInvokes_ = false;
  std::erase_if(invokes_, [](const Invoke& i) { return i.dead; });
  nextInvokeDue_ = std::numeric_limits<double>::infinity();
  for (const Invoke& inv : invokes_) nextInvokeDue_ = std::min(nextInvokeDue_, inv.due);
}

// ---- destruction ----

void Kernel::Destroy(Object* obj, float delaySeconds) {
  deferred_.push_back({Handle<Object>(obj), Time::timeAsDouble() + std::max(delaySeconds, 0.0f)});
}

void Kernel::RunDeferredDestroys() {
  // Destroying may ask for more destruction at this frame's end: loop until none is due.
  for (;;) {
    const double now = Time::timeAsDouble() + Time::kSlack;
    std::vector<Handle<Object>> due;
    std::erase_if(deferred_, [&](const Deferred& d) {
      if (d.due > now && d.obj) return false;
      if (d.obj) due.push_back(d.obj);
      return true;
    });
    if (due.empty()) return;
    for (const auto& h : due) Object::DestroyImmediate(h.get());
  }
}

void Kernel::Bury(std::unique_ptr<Object> obj) { graveyard_.push_back(std::move(obj)); }

void Kernel::Forget(Behaviour* b) {
  if (b->registryIndex_ < registry_.size() && registry_[b->registryIndex_] == b) {
    registry_[b->registryIndex_] = nullptr;
    ++registryHoles_;
  }
  for (int pass = 0; pass < kPasses; ++pass) LeavePass(b, pass);
  routines_.StopAll(b);
  CancelInvokes(b);
}

void Kernel::NotifyDestroy(Component* c) {
  c->destroying_ = true;
  Behaviour* b = Behaviour::Of(c);
  if (b && b->awoken_) Call(b, [](Behaviour* x) { x->OnDestroy(); });
  try {
    c->OnDetached();
  } catch (const std::exception& e) {
    LogHookError(e.what());
  }
}

void Kernel::DestroyNodeNow(Node* node) {
  if (node->destroying_ || node->isDestroyed()) return;
  std::vector<Node*> nodes;
  node->CollectSubtree(nodes, true);
  // Marked first: nothing in the subtree can be destroyed, moved or added to meanwhile,
  // so the pointers gathered here stay valid through the callbacks.
  for (Node* n : nodes) n->destroying_ = true;
  for (Node* n : nodes)
    for (Component* c : n->components())
      if (Behaviour* b = Behaviour::Of(c)) Refresh(b);  // OnDisable
  for (Node* n : nodes)
    for (Component* c : n->components())
      if (!c->destroying_) NotifyDestroy(c);
  auto owned = node->Detach();
  MarkSubtreeDestroyed(node);
  Bury(std::move(owned));
}

void Kernel::MarkSubtreeDestroyed(Node* node) {
  NoteComponentChange();
  for (const auto& c : node->components_) {
    if (Behaviour* b = Behaviour::Of(c.get())) Forget(b);
    c->MarkDestroyed();
  }
  for (const auto& child : node->children_) MarkSubtreeDestroyed(child.get());
  node->MarkDestroyed();
}

void Kernel::DestroyComponentNow(Component* c) {
  Node* node = c->node();
  if (c->destroying_ || c->isDestroyed() || node->destroying_) return;  // the node's destruction covers it
  if (c == node->transform()) {
    Log::Error("Can't destroy the Transform of '" + node->name() + "'; destroy the node instead.");
    return;
  }
  Behaviour* b = Behaviour::Of(c);
  c->destroying_ = true;
  if (b) Refresh(b);  // OnDisable
  NotifyDestroy(c);
  if (b) Forget(b);
  c->MarkDestroyed();
  NoteComponentChange();
  Bury(node->TakeComponent(c));
}

void Kernel::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  scene_.DestroyAll();
  routines_.Clear();
  invokes_.clear();
  nextInvokeDue_ = std::numeric_limits<double>::infinity();
  deferred_.clear();
  hooks_.clear();
  startQueue_.clear();
  for (PassList& list : passes_) list = PassList{};
  graveyard_.clear();
}

}  // namespace engine
