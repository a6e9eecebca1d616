#pragma once
// AnimatorManager: plays one-shot effects and animator animations from node templates in the
// bundles and tells the calling script when they start and end. Effects are spawned anew for
// every play and destroyed once over (their particle systems all stopped, or a timer);
// animator templates are spawned once per key (bundle name + asset name), cached and replayed,
// and end through an animation event (AnimatorComplete) or their state's normalised time.
// The checks are frame-stepped routines on Main::Inst(). Main thread only.
//
// Mended behaviour: a key whose recorded effect root no longer exists is taken by the next
// play; an ending effect forgets its key only while the key still names its own root; a
// template without an animator is destroyed again (with an error line) instead of staying in
// the scene; PlayAnimator_Complete watches only after the new state is played.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Enumerator.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "script_runtime/LuaFunction.h"

namespace engine {
class Node;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace hostcore {

class AnimatorManager : public std::enable_shared_from_this<AnimatorManager> {
 public:
  using Fn = script::LuaFunction;

  // The shared manager, made on first use; scripts may replace it.
  static std::shared_ptr<AnimatorManager> inst();
  static void SetInst(std::shared_ptr<AnimatorManager> m);

  // The template spawned with no parent, name or layer; a template that cannot be loaded
  // throws (the resource manager has logged "--LoadPrefab error:").
  engine::Node* LoadEffect(const std::string& abName, const std::string& effectName);
  engine::Transform* PlayEffect(const std::string& abName, const std::string& effectName, Fn startCallback,
                                Fn completeCallback);
  engine::Transform* DDZPlayEffect(const std::string& abName, const std::string& effectName, float waitSeconds,
                                   Fn startCallback, Fn completeCallback);
  engine::Transform* PlayEffectKeepAlive(const std::string& abName, const std::string& effectName, Fn startCallback,
                                         Fn completeCallback, bool keepAlive);
  // A key, or empty / absent for any recorded effect.
  bool IsEffectActive(const std::optional<std::string>& path) const;

  // The cached animator of the key, or a newly spawned one; null when the template has none.
  engine::Animator* LoadAnimator(const std::string& abName, const std::string& animatorName);
  engine::Transform* PlayAnimator(const std::string& abName, const std::string& animatorName, Fn startCallback,
                                  Fn completeCallback);
  engine::Transform* PlayAnimator_Complete(const std::string& abName, const std::string& animatorName,
                                           Fn startCallback, Fn completeCallback);
  // The normalised-time watcher, not started: each MoveNext is one check (layer 0's state at 1
  // or more calls back with the animator's node and ends it).
  std::shared_ptr<engine::Enumerator> AnimatorIsComplete(engine::Animator* animator, Fn completeCallback);
  void StopAnimator(const std::string& path);

  // ---- internals, public for the tests ----
  void AddEffect(const std::string& key, engine::Node* root);
  engine::Node* GetEffect(const std::string& key) const;
  void AddAnimator(const std::string& key, engine::Animator* animator);
  engine::Animator* GetAnimator(const std::string& key) const;
  std::size_t effectCount() const { return playingEffects_.size(); }
  std::size_t animatorCount() const { return animators_.size(); }

 private:
  struct Recorded {
    engine::Handle<engine::Node> node;
    std::int64_t id = 0;  // the recorded root's, so an ending root knows its own entry
  };
  engine::Node* StartEffect(const std::string& abName, const std::string& effectName, bool deactivate);
  void Forget(const std::string& key, std::int64_t rootId);
  engine::Routine AllEffectCompleteCheck(std::string key, std::vector<engine::Handle<engine::ParticleSystem>> systems,
                                         engine::Handle<engine::Node> root, Fn complete);
  engine::Routine EffectCompleteCheck(std::string key, engine::Handle<engine::Node> root, float wait, Fn complete);
  engine::Animator* Prepare(const std::string& abName, const std::string& animatorName);
  engine::Transform* Finish(engine::Animator* animator, Fn startCallback);

  std::map<std::string, engine::Handle<engine::Animator>> animators_;
  std::map<std::string, Recorded> playingEffects_;
};

}  // namespace hostcore
