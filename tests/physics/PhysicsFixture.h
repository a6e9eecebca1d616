/*
 * Gives physics tests a fresh engine per test and a component that writes down the contact
 * messages it receives. A test places nodes with At or With, adds a Recorder to a node, advances
 * the world with FixedStep and then reads heard or Count. Setting onHeard lets a test act in the
 * middle of delivery, for example to throw or to destroy nodes.
 */
#pragma once
// What the collision-world tests share: an engine stepped at a 0.02 s fixed step, node and
// collider builders, and a receiver that records every contact message it hears.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"

namespace phystest {

// Records "<hook> <other node>" for each message, in order.
class Recorder : public engine::Behaviour, public engine::ContactReceiver {
 public:
  std::vector<std::string> heard;
  std::function<void(const std::string&)> onHeard;

  void OnTriggerEnter(engine::Collider& o) override { Note("TriggerEnter", o.node()); }
  void OnTriggerStay(engine::Collider& o) override { Note("TriggerStay", o.node()); }
  void OnTriggerExit(engine::Collider& o) override { Note("TriggerExit", o.node()); }
  void OnCollisionEnter(const engine::Collision& c) override { Note("CollisionEnter", c.node.get()); }
  void OnCollisionStay(const engine::Collision& c) override { Note("CollisionStay", c.node.get()); }
  void OnCollisionExit(const engine::Collision& c) override { Note("CollisionExit", c.node.get()); }
  void OnTriggerEnter2D(engine::Collider2D& o) override { Note("TriggerEnter2D", o.node()); }
  void OnTriggerStay2D(engine::Collider2D& o) override { Note("TriggerStay2D", o.node()); }
  void OnTriggerExit2D(engine::Collider2D& o) override { Note("TriggerExit2D", o.node()); }
  void OnCollisionEnter2D(const engine::Collision2D& c) override { Note("CollisionEnter2D", c.node.get()); }
  void OnCollisionStay2D(const engine::Collision2D& c) override { Note("CollisionStay2D", c.node.get()); }
  void OnCollisionExit2D(const engine::Collision2D& c) override { Note("CollisionExit2D", c.node.get()); }

  // How many messages begin with `hook` (the whole word).
  int Count(const std::string& hook) const {
    // rfind from position 0 can match at the start only, and the added space keeps TriggerEnter
    // from counting TriggerEnter2D lines.
    int n = 0;
    for (const auto& h : heard)
      if (h.rfind(hook + " ", 0) == 0) ++n;
    return n;
  }

 private:
  // The line is stored before onHeard runs, so a hook that throws still leaves its message in
  // heard. A message without a node is written with a question mark.
  void Note(const char* hook, engine::Node* other) {
    const std::string line = std::string(hook) + " " + (other ? other->name() : "?");
    heard.push_back(line);
    if (onHeard) onHeard(line);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  // eng is built before this body runs, and FixedStep relies on its own 0.02 matching this value.
  PhysicsTest() { engine::Time::SetFixedDeltaTime(0.02f); }

  engine::Node* At(const std::string& name, engine::Vector3 p, engine::Node* parent = nullptr) {
    engine::Node* n = engine::Node::New(name, parent);
    // The position is local: a child at 0, 0, 0 sits where its parent does.
    n->transform()->SetLocalPosition(p);
    return n;
  }
  template <class T>
  T* With(const std::string& name, engine::Vector3 p, engine::Node* parent = nullptr) {
    return At(name, p, parent)->AddComponent<T>();
  }
  // One fixed step exactly.
  void FixedStep() { eng.Step(0.02f); }

  engine::Engine eng;
};

}  // namespace phystest
