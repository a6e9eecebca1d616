#pragma once
// The bindings fixture (Main, the real Lua state owner, the alias table applied) with helpers
// for widget tests: nodes handed to scripts as globals, frames at a fixed step.

#include <string>

#include "engine/Node.h"
#include "engine/Transform.h"
#include "script_host/LuaWrapCompatible.h"
#include "script_runtime/Bindings.h"
#include "tests/bindings/BindingsFixture.h"

class WidgetsFixture : public BindingsFixture {
 protected:
  void SetUp() override {
    BindingsFixture::SetUp();
    hostcore::LuaWrapCompatible::Run(Lua());
  }
  // A node under `parent` (Main when null), handed to scripts as `name`.
  engine::Node* NodeNamed(const char* name, engine::Node* parent = nullptr) {
    engine::Node* n = engine::Node::New(name);
    n->transform()->SetParent(parent ? parent->transform() : main_->transform(), false);
    Global(name, n);
    return n;
  }
};
