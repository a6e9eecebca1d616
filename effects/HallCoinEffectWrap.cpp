// HallCoinEffect: the lobby's coin burst: ActiveEffect and its three references.

#include "effects/HallCoinEffect.h"
#include "engine/Transform.h"
#include "script_host/WrapRegistry.h"
#include "script_runtime/Bindings.h"

namespace hostcore {
namespace {

// This hands out a raw pointer that does not keep the template alive; the component's shared_ptr
// does.
engine::NodeTemplate* Prefab(HallCoinEffect* e) { return e->coinPrefab.get(); }
// The component takes a share in the template's ownership, and the previous template loses this
// component's share.
void SetPrefab(HallCoinEffect* e, std::shared_ptr<engine::NodeTemplate> t) { e->coinPrefab = std::move(t); }
engine::Transform* Base(HallCoinEffect* e) { return e->baseNode.Get(*e); }
void SetBase(HallCoinEffect* e, engine::Transform* t) { e->baseNode.Set(t); }
engine::Transform* Aim(HallCoinEffect* e) { return e->aimNode.Get(*e); }
void SetAim(HallCoinEffect* e, engine::Transform* t) { e->aimNode.Set(t); }

}  // namespace

// The strings are the names scripts use. Set the three references before calling ActiveEffect,
// which starts nothing while one is missing.
void Tebrix_HallCoinEffectWrap::Register(script::Binder& b) {
  b.BeginClass<HallCoinEffect, engine::Behaviour>("HallCoinEffect")
      .Method("ActiveEffect", &HallCoinEffect::ActiveEffect)
      .Property("coinPrefab", &Prefab, &SetPrefab)
      .Property("baseNode", &Base, &SetBase)
      .Property("aimNode", &Aim, &SetAim);
}

}  // namespace hostcore
