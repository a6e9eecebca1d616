#pragma once
// The bindings fixture (Main, the real Lua state owner) plus host objects handed to scripts as
// globals, and nodes with UI graphics.

#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "script_host/LuaWrapCompatible.h"
#include "script_runtime/Bindings.h"
#include "tests/bindings/BindingsFixture.h"

class EffectsFixture : public BindingsFixture {
 protected:
  // Scripts see the plain names (DoTween, ActionManager), as after the host's start.
  void SetUp() override {
    BindingsFixture::SetUp();
    hostcore::LuaWrapCompatible::Run(Lua());
  }
  // A node under Main with a graphic, handed to scripts as `name`.
  engine::Graphic* GraphicNode(const char* name, engine::Node* parent = nullptr) {
    engine::Node* n = engine::Node::New(name);
    n->transform()->SetParent(parent ? parent->transform() : main_->transform(), false);
    auto* g = n->AddComponent<engine::Graphic>();
    Global(name, n);
    return g;
  }
  void StepBy(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Step(dt);
  }
};
