#include "effects/AnimatorManager.h"

#include <stdexcept>
#include <vector>

#include "effects/AnimatorComplete.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "script_runtime/ObjectStack.h"
#include "startup/Main.h"
#include "startup/ResourceManager.h"
#include "ui/UIDepth.h"

namespace hostcore {

namespace {

using engine::Handle;
using engine::Node;

std::shared_ptr<AnimatorManager>& Shared() {
  static std::shared_ptr<AnimatorManager> m;
  return m;
}

Main& Host() {
  Main* m = Main::Inst();
  if (!m) throw std::runtime_error("AnimatorManager needs the main component");
  return *m;
}

void GroupThatLetsInputThrough(Node* node) {
  if (!node->GetComponent<engine::CanvasGroup>()) node->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
}

// Layer 0's state reaching normalised time 1 calls back once with the animator's node.
class NormalizedTimeWatcher final : public engine::Enumerator {
 public:
  NormalizedTimeWatcher(engine::Animator* a, AnimatorManager::Fn cb) : animator_(a), callback_(std::move(cb)) {}
  bool MoveNext() override {
    if (done_) return false;
    engine::Animator* a = animator_.get();
    if (!a || !callback_) return (done_ = true), false;
    if (a->GetCurrentStateInfo(0).normalizedTime < 1) return true;
    done_ = true;
    callback_.Call(a->node());
    return false;
  }

 private:
  Handle<engine::Animator> animator_;
  AnimatorManager::Fn callback_;
  bool done_ = false;
};

engine::Routine RestoreAlpha(Handle<engine::CanvasGroup> group) {
  co_await engine::NextFrame{};
  if (engine::CanvasGroup* g = group.get()) g->SetAlpha(1);
}

}  // namespace

std::shared_ptr<AnimatorManager> AnimatorManager::inst() {
  if (!Shared()) Shared() = std::make_shared<AnimatorManager>();
  return Shared();
}

void AnimatorManager::SetInst(std::shared_ptr<AnimatorManager> m) { Shared() = std::move(m); }

// ---- bookkeeping ----

void AnimatorManager::AddEffect(const std::string& key, Node* root) {
  auto it = playingEffects_.find(key);
  // A dead entry no longer holds the key: the next play takes it.
  if (it != playingEffects_.end() && it->second.node) return;
  playingEffects_[key] = {root, root->instanceId()};
}

Node* AnimatorManager::GetEffect(const std::string& key) const {
  auto it = playingEffects_.find(key);
  return it == playingEffects_.end() ? nullptr : it->second.node.get();
}

void AnimatorManager::Forget(const std::string& key, std::int64_t rootId) {
  auto it = playingEffects_.find(key);
  if (it != playingEffects_.end() && it->second.id == rootId) playingEffects_.erase(it);
}

void AnimatorManager::AddAnimator(const std::string& key, engine::Animator* animator) {
  auto it = animators_.find(key);
  if (it == animators_.end()) animators_.emplace(key, animator);
}

engine::Animator* AnimatorManager::GetAnimator(const std::string& key) const {
  auto it = animators_.find(key);
  return it == animators_.end() ? nullptr : it->second.get();
}

// ---- effects ----

Node* AnimatorManager::LoadEffect(const std::string& abName, const std::string& effectName) {
  engine::Transform* t = ResourceManager::LoadPrefab(abName, effectName);
  if (!t) throw std::runtime_error("AnimatorManager: cannot load '" + effectName + "' from '" + abName + "'");
  return t->node();
}

Node* AnimatorManager::StartEffect(const std::string& abName, const std::string& effectName, bool deactivate) {
  Node* root = LoadEffect(abName, effectName);
  AddEffect(abName + effectName, root);
  GroupThatLetsInputThrough(root);
  if (deactivate && root->activeSelf()) root->SetActive(false);
  root->transform()->SetAsLastSibling();
  return root;
}

engine::Transform* AnimatorManager::PlayEffect(const std::string& abName, const std::string& effectName, Fn startCallback,
                                               Fn completeCallback) {
  return PlayEffectKeepAlive(abName, effectName, std::move(startCallback), std::move(completeCallback), false);
}

engine::Transform* AnimatorManager::PlayEffectKeepAlive(const std::string& abName, const std::string& effectName,
                                                        Fn startCallback, Fn completeCallback, bool keepAlive) {
  Main& host = Host();
  const std::string key = abName + effectName;
  Node* root = StartEffect(abName, effectName, !keepAlive);
  if (!keepAlive) {
    std::vector<Handle<engine::ParticleSystem>> systems;
    bool noneLoops = true;
    for (engine::ParticleSystem* ps : root->GetComponentsInChildren<engine::ParticleSystem>(true)) {
      systems.emplace_back(ps);
      noneLoops = noneLoops && !ps->main.loop;
    }
    if (noneLoops)
      host.StartRoutine(AllEffectCompleteCheck(key, std::move(systems), root, completeCallback));
    else
      host.StartRoutine(EffectCompleteCheck(key, root, 3.0f, completeCallback));
  }
  if (startCallback) startCallback.Call(root);
  return root->transform();
}

engine::Transform* AnimatorManager::DDZPlayEffect(const std::string& abName, const std::string& effectName,
                                                  float waitSeconds, Fn startCallback, Fn completeCallback) {
  Main& host = Host();
  Node* root = StartEffect(abName, effectName, true);
  auto* depth = root->AddComponent<hostui::UIDepth>();
  depth->isUI = false;
  depth->order = 3;
  host.StartRoutine(EffectCompleteCheck(abName + effectName, root, waitSeconds, completeCallback));
  if (startCallback) startCallback.Call(root);
  return root->transform();
}

engine::Routine AnimatorManager::AllEffectCompleteCheck(std::string key, std::vector<Handle<engine::ParticleSystem>> systems,
                                                        Handle<Node> root, Fn complete) {
  // The manager may be replaced meanwhile: the check reports to the one that started it.
  const std::shared_ptr<AnimatorManager> keep = weak_from_this().lock();
  const std::int64_t id = root ? root->instanceId() : 0;
  co_await engine::NextFrame{};
  if (Node* r = root.get()) r->SetActive(true);
  co_await engine::NextFrame{};
  for (;;) {
    co_await engine::NextFrame{};
    Node* r = root.get();
    if (!r) co_return;
    bool allStopped = true;
    for (const auto& ps : systems) {
      if (!ps) co_return;
      allStopped = allStopped && ps->isStopped();
    }
    if (allStopped) {
      if (complete) {
        complete.Call(r);
        Forget(key, id);
        engine::Object::Destroy(root.get());
      }
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

engine::Routine AnimatorManager::EffectCompleteCheck(std::string key, Handle<Node> root, float wait, Fn complete) {
  const std::shared_ptr<AnimatorManager> keep = weak_from_this().lock();
  const std::int64_t id = root ? root->instanceId() : 0;
  co_await engine::NextFrame{};
  if (Node* r = root.get()) r->SetActive(true);
  if (!(wait > 0)) co_return;
  co_await engine::WaitSeconds{wait};
  if (!complete) co_return;
  // A root destroyed during the wait still hears its end, with nil, and nothing is destroyed.
  complete.Call(root.get());
  Forget(key, id);
  if (Node* r = root.get()) engine::Object::Destroy(r);
}

bool AnimatorManager::IsEffectActive(const std::optional<std::string>& path) const {
  auto active = [](const Recorded& r) { return r.node && r.node->activeSelf(); };
  if (path && !path->empty()) {
    auto it = playingEffects_.find(*path);
    return it != playingEffects_.end() && active(it->second);
  }
  for (const auto& [key, r] : playingEffects_)
    if (active(r)) return true;
  return false;
}

// ---- animators ----

engine::Animator* AnimatorManager::LoadAnimator(const std::string& abName, const std::string& animatorName) {
  std::erase_if(animators_, [](const auto& e) { return !e.second; });
  const std::string key = abName + animatorName;
  if (engine::Animator* a = GetAnimator(key)) return a;
  engine::Transform* t = ResourceManager::LoadPrefab(abName, animatorName);
  if (!t) throw std::runtime_error("AnimatorManager: cannot load '" + animatorName + "' from '" + abName + "'");
  auto* a = t->node()->GetComponent<engine::Animator>();
  if (!a) {
    // Left in the scene it would be one stray node more per call.
    engine::Log::Error("AnimatorManager: '" + animatorName + "' of '" + abName + "' has no animator");
    engine::Object::DestroyImmediate(t->node());
    return nullptr;
  }
  AddAnimator(key, a);
  return a;
}

engine::Animator* AnimatorManager::Prepare(const std::string& abName, const std::string& animatorName) {
  engine::Animator* a = LoadAnimator(abName, animatorName);
  if (!a) throw std::runtime_error("AnimatorManager: '" + animatorName + "' has no animator to play");
  Node* node = a->node();
  if (auto* g = node->GetComponent<engine::CanvasGroup>()) g->SetAlpha(0);
  node->SetActive(true);
  node->transform()->SetAsLastSibling();
  return a;
}

engine::Transform* AnimatorManager::Finish(engine::Animator* a, Fn startCallback) {
  Node* node = a->node();
  if (auto* g = node->GetComponent<engine::CanvasGroup>()) Host().StartRoutine(RestoreAlpha(g));
  if (startCallback) startCallback.Call(node);
  return node->transform();
}

engine::Transform* AnimatorManager::PlayAnimator(const std::string& abName, const std::string& animatorName,
                                                 Fn startCallback, Fn completeCallback) {
  engine::Animator* a = Prepare(abName, animatorName);
  if (auto* done = a->node()->GetComponent<AnimatorComplete>()) {
    done->onComplete = [h = Handle<engine::Animator>(a), completeCallback] {
      if (completeCallback) completeCallback.Call(h ? h->node() : nullptr);
    };
  }
  a->Play(animatorName, -1, 0);
  return Finish(a, std::move(startCallback));
}

engine::Transform* AnimatorManager::PlayAnimator_Complete(const std::string& abName, const std::string& animatorName,
                                                          Fn startCallback, Fn completeCallback) {
  engine::Animator* a = Prepare(abName, animatorName);
  a->Play(animatorName, -1, 0);
  // Watching from after the play: the previous state's end is no longer taken for this one's.
  if (completeCallback) Host().StartRoutine(engine::WaitWhile(AnimatorIsComplete(a, std::move(completeCallback))));
  return Finish(a, std::move(startCallback));
}

std::shared_ptr<engine::Enumerator> AnimatorManager::AnimatorIsComplete(engine::Animator* animator, Fn completeCallback) {
  return std::make_shared<NormalizedTimeWatcher>(animator, std::move(completeCallback));
}

void AnimatorManager::StopAnimator(const std::string& path) {
  if (engine::Animator* a = GetAnimator(path)) a->node()->SetActive(false);
}

}  // namespace hostcore
