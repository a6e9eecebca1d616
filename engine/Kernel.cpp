#include "engine/Kernel.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

namespace {
Kernel* g_current = nullptr;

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
void Kernel::Call(Behaviour* b, Fn&& fn) {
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

void Kernel::PropagateActive(Node* node) {
  std::vector<Node*> nodes;
  node->CollectSubtree(nodes, true);
  // Flags first (no callback runs meanwhile), then the callbacks, which may change anything.
  for (Node* n : nodes)
    n->activeInHierarchy_ = n->activeSelf_ && (!n->parent_ || n->parent_->activeInHierarchy_);
  std::vector<Handle<Behaviour>> behaviours;
  for (Node* n : nodes)
    for (const auto& c : n->components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
  for (const auto& h : behaviours)
    if (Behaviour* b = h.get()) Refresh(b);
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
      Call(b, [](Behaviour* x) { x->Start(); });
    }
  }
}

template <class Fn>
void Kernel::Dispatch(Fn&& fn, std::uint8_t hook, bool startedOnly) {
  ++dispatching_;
  // Behaviours added meanwhile wait for the next frame; destroyed ones leave a null slot.
  const std::size_t n = registry_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = registry_[i];
    if (b && b->activeAndEnabled_ && (b->started_ || !startedOnly) && (hook == 0 || (b->hooks_ & hook))) Call(b, fn);
  }
  --dispatching_;
}

void Kernel::RunFixedSteps() {
  while (Time::FixedStepDue()) {
    Time::BeginFixedStep();
    RunStarts();
    Dispatch([](Behaviour* b) { b->FixedUpdate(); }, Behaviour::kFixedHook);
    routines_.ResumeFixed();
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
  RunStarts();
  RunFixedSteps();
  RunStarts();
  Dispatch([](Behaviour* b) { b->Update(); }, Behaviour::kUpdateHook);
  routines_.ResumeAfterUpdate();
  RunInvokes();
  Dispatch([](Behaviour* b) { b->LateUpdate(); }, Behaviour::kLateHook);
  RunHooks();
  routines_.ResumeEndOfFrame();
  RunDeferredDestroys();
  CompactRegistry();
  // Freed last, once no callback of the frame can still be using a destroyed object.
  auto dead = std::move(graveyard_);
  graveyard_.clear();
  dead.clear();
  inStep_ = false;
}

void Kernel::Pause(bool paused) {
  paused_ = paused;
  Dispatch([paused](Behaviour* b) { b->OnApplicationPause(paused); }, 0, false);
}

void Kernel::Quit() {
  if (quitDone_) return;
  quitDone_ = true;
  Dispatch([](Behaviour* b) { b->OnApplicationQuit(); }, 0, false);
  Prefs::Save();
  Application::Quit();
}

std::uint64_t Kernel::AddRebuildHook(std::function<void()> fn) {
  hooks_.push_back({nextHookId_, std::move(fn)});
  return nextHookId_++;
}

void Kernel::RemoveRebuildHook(std::uint64_t id) {
  for (auto& h : hooks_)
    if (h.id == id) h.fn = nullptr;
  if (!inHooks_) std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

void Kernel::RunHooks() {
  inHooks_ = true;
  for (std::size_t i = 0; i < hooks_.size(); ++i) {
    auto fn = hooks_[i].fn;  // a copy: the hook may remove itself
    if (!fn) continue;
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in a rebuild hook: ") + e.what());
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
  invokes_.push_back({id, owner, std::move(fn), Time::timeAsDouble() + std::max(delay, 0.0f), period, false});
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
  inInvokes_ = true;
  const double now = Time::timeAsDouble() + Time::kSlack;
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
  routines_.StopAll(b);
  CancelInvokes(b);
}

void Kernel::NotifyDestroy(Component* c) {
  c->destroying_ = true;
  auto* b = dynamic_cast<Behaviour*>(c);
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
      if (auto* b = dynamic_cast<Behaviour*>(c)) Refresh(b);  // OnDisable
  for (Node* n : nodes)
    for (Component* c : n->components())
      if (!c->destroying_) NotifyDestroy(c);
  auto owned = node->Detach();
  MarkSubtreeDestroyed(node);
  Bury(std::move(owned));
}

void Kernel::MarkSubtreeDestroyed(Node* node) {
  for (const auto& c : node->components_) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) Forget(b);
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
  auto* b = dynamic_cast<Behaviour*>(c);
  c->destroying_ = true;
  if (b) Refresh(b);  // OnDisable
  NotifyDestroy(c);
  if (b) Forget(b);
  c->MarkDestroyed();
  Bury(node->TakeComponent(c));
}

void Kernel::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  scene_.DestroyAll();
  routines_.Clear();
  invokes_.clear();
  deferred_.clear();
  hooks_.clear();
  startQueue_.clear();
  graveyard_.clear();
}

}  // namespace engine
