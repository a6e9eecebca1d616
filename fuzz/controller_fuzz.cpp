// The animator controller decoder on arbitrary text: it must refuse with a message or give a
// controller whose every index is in range, and an animator must run any controller it gives.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Engine.h"
#include "engine/Node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::Engine* eng = new engine::Engine();  // one per process, never torn down
  std::string error;
  auto c = engine::AnimatorController::Decode("fuzz", "", std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!c) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (!c->finished()) std::abort();
  for (const engine::AnimatorLayer& l : c->layers()) {
    if (!l.states.empty() && (l.defaultState < 0 || l.defaultState >= static_cast<int>(l.states.size()))) std::abort();
    for (const engine::AnimatorTransition& t : l.transitions)
      if (t.to < 0 || t.to >= static_cast<int>(l.states.size())) std::abort();
  }
  engine::Node* n = engine::Node::New("fuzz");
  auto* a = n->AddComponent<engine::Animator>();
  a->SetController(c);
  for (const auto& p : c->parameters()) a->SetTrigger(p.name);
  for (int i = 0; i < 4; ++i) eng->Step(0.25f);
  if (!c->layers().empty() && !c->layers()[0].states.empty()) a->Play(c->layers()[0].states.back().name, -1, 0.5f);
  eng->Step(0.25f);
  engine::Object::DestroyImmediate(n);
  return 0;
}
