// Contact lifecycles of the collision world: enter once, a stay per step, exit once; who
// hears what; switching colliders off, ignored layer pairs, and hooks that throw or destroy.

#include <stdexcept>

#include "PhysicsFixture.h"
#include "tests/support/LogCapture.h"

namespace phystest {
namespace {

using namespace engine;

TEST_F(PhysicsTest, BodiesPassThroughATriggerWithOneEnterAStayPerStepAndOneExit) {
  struct Case {
    bool flat;
    const char* enter;
    const char* stay;
    const char* exit;
  };
  for (const Case& c : {Case{false, "TriggerEnter", "TriggerStay", "TriggerExit"},
                        Case{true, "TriggerEnter2D", "TriggerStay2D", "TriggerExit2D"}}) {
    SCOPED_TRACE(c.flat ? "2D" : "3D");
    // The second case reuses the same engine, so it starts from Reset and sets the step again,
    // since the counts below depend on 0.2 of travel per step.
    eng.Reset();
    Time::SetFixedDeltaTime(0.02f);
    Node* zone = At("Zone", {0, 0, 0});
    Node* mover = At("Mover", {-3, 0, 0});
    if (c.flat) {
      zone->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
      mover->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
      mover->AddComponent<RigidBody2D>()->velocity = {10, 0};  // 0.2 per step
    } else {
      zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
      mover->AddComponent<SphereCollider>()->SetRadius(0.25f);
      mover->AddComponent<RigidBody>()->velocity = {10, 0, 0};
    }
    auto* inZone = zone->AddComponent<Recorder>();
    auto* inMover = mover->AddComponent<Recorder>();
    // From x −3 to +3: inside while |x| ≤ 0.75, that is x = −0.6 … 0.6, seven steps.
    for (int i = 0; i < 30; ++i) FixedStep();
    EXPECT_EQ(inZone->Count(c.enter), 1);
    // Steps 12 to 18 overlap, x = −0.6 to 0.6: the first gives the enter and the other six a stay,
    // and step 19 at x = 0.8 gives the exit.
    EXPECT_EQ(inZone->Count(c.stay), 6);
    EXPECT_EQ(inZone->Count(c.exit), 1);
    EXPECT_EQ(inZone->heard.front(), std::string(c.enter) + " Mover");
    EXPECT_EQ(inZone->heard.back(), std::string(c.exit) + " Mover");
    EXPECT_EQ(inMover->heard.size(), inZone->heard.size()) << "each side hears its own";
    EXPECT_EQ(inMover->heard.front(), std::string(c.enter) + " Zone");
  }
}

TEST_F(PhysicsTest, AChildColliderNamesItsBodysNodeInCollisionsAndItselfInTriggers) {
  Node* body = At("Body", {0, 0, 0});
  body->AddComponent<RigidBody>()->isKinematic = true;
  Node* part = At("Part", {0, 0, 0}, body);
  part->AddComponent<SphereCollider>();
  // The child sphere has radius 0.5 and the boxes reach in to ±0.4, so both touch it, while at 1.8
  // apart they do not touch each other.
  auto* solid = With<BoxCollider>("Solid", {0.9f, 0, 0});
  auto* trigger = With<BoxCollider>("Trigger", {-0.9f, 0, 0});
  trigger->SetIsTrigger(true);
  auto* hearsSolid = solid->node()->AddComponent<Recorder>();
  auto* hearsTrigger = trigger->node()->AddComponent<Recorder>();
  auto* hearsBody = body->AddComponent<Recorder>();
  auto* hearsPart = part->AddComponent<Recorder>();
  FixedStep();
  EXPECT_EQ(hearsSolid->heard, std::vector<std::string>{"CollisionEnter Body"});
  EXPECT_EQ(hearsTrigger->heard, std::vector<std::string>{"TriggerEnter Part"});
  // The part's own node and its body's node both hear both contacts.
  EXPECT_EQ(hearsPart->Count("CollisionEnter"), 1);
  EXPECT_EQ(hearsPart->Count("TriggerEnter"), 1);
  // Comparing whole lists also checks that part and body hear the two contacts in the same order.
  EXPECT_EQ(hearsBody->heard, hearsPart->heard);
}

TEST_F(PhysicsTest, TwoStaticCollidersWithoutABodyNeverMeetButATriggerAlwaysDoes) {
  With<SphereCollider>("A", {0, 0, 0});
  // The spheres overlap, 0.5 apart with radii of 0.5, so the silence comes from neither having a
  // body nor being a trigger.
  auto* b = With<SphereCollider>("B", {0.5f, 0, 0});
  auto* hears = b->node()->AddComponent<Recorder>();
  FixedStep();
  EXPECT_TRUE(hears->heard.empty());
  // A changed trigger flag is picked up by the next step, where the pair begins as a new contact.
  b->SetIsTrigger(true);
  FixedStep();
  EXPECT_EQ(hears->heard, std::vector<std::string>{"TriggerEnter A"});
}

TEST_F(PhysicsTest, SwitchingAColliderOffEndsItsContactsWithoutAnExitAndOnAgainIsANewEnter) {
  auto* screen = With<BoxCollider>("Screen", {0, 0, 0});
  screen->SetIsTrigger(true);
  auto* hears = screen->node()->AddComponent<Recorder>();
  auto* fish = With<SphereCollider>("Fish", {0, 0, 0});
  fish->node()->AddComponent<RigidBody>();
  FixedStep();
  FixedStep();
  // Disabling drops the pair silently: code that tracks who is inside cannot count on an exit for
  // a collider that was switched off.
  fish->SetEnabled(false);
  FixedStep();
  EXPECT_EQ(hears->heard, (std::vector<std::string>{"TriggerEnter Fish", "TriggerStay Fish"}));
  fish->SetEnabled(true);
  FixedStep();
  EXPECT_EQ(hears->heard.back(), "TriggerEnter Fish");
  // Deactivating the node and destroying the collider end it the same way.
  fish->node()->SetActive(false);
  FixedStep();
  fish->node()->SetActive(true);
  FixedStep();
  Object::DestroyImmediate(fish);
  FixedStep();
  EXPECT_EQ(hears->Count("TriggerExit"), 0);
  // The three enters are the first step, the re-enable and the reactivation; the destroyed
  // collider adds nothing.
  EXPECT_EQ(hears->Count("TriggerEnter"), 3);
}

TEST_F(PhysicsTest, IgnoredLayerPairsNeverMeetUntilRestored) {
  auto* zone = With<BoxCollider>("Zone", {0, 0, 0});
  zone->SetIsTrigger(true);
  zone->node()->SetLayer(11);
  auto* hears = zone->node()->AddComponent<Recorder>();
  auto* bullet = With<SphereCollider>("Bullet", {0, 0, 0});
  bullet->node()->SetLayer(8);
  FixedStep();
  ASSERT_EQ(hears->Count("TriggerEnter"), 1);
  Physics::SetLayerPairIgnored(8, 11);
  EXPECT_TRUE(Physics::IsLayerPairIgnored(11, 8)) << "the matrix is symmetric";
  EXPECT_FALSE(Physics2D::IsLayerPairIgnored(11, 8)) << "2D has its own";
  for (int i = 0; i < 3; ++i) FixedStep();
  EXPECT_EQ(hears->heard.size(), 1u) << "ended without an exit, and no stays";
  // The pair was dropped while ignored, so restoring it begins with an enter rather than a stay.
  Physics::SetLayerPairIgnored(8, 11, false);
  FixedStep();
  EXPECT_EQ(hears->heard.back(), "TriggerEnter Bullet");
  // The capture has to exist before the calls it counts. Layers 32 and -1 both lie outside the
  // range, one in each matrix, giving two messages.
  halltest::LogCapture log;
  Physics::SetLayerPairIgnored(8, 32);
  Physics2D::SetLayerPairIgnored(-1, 0);
  EXPECT_EQ(log.Count("layers must lie in 0..31"), 2);
}

TEST_F(PhysicsTest, MessagesGoExitsThenEntersThenStaysInTheOrderThePairsBegan) {
  auto* zone = With<BoxCollider>("Zone", {0, 0, 0});
  zone->SetSize({10, 10, 10});
  zone->SetIsTrigger(true);
  auto* hears = zone->node()->AddComponent<Recorder>();
  auto* first = With<SphereCollider>("First", {0, 0, 0});
  FixedStep();
  auto* second = With<SphereCollider>("Second", {1, 0, 0});
  FixedStep();
  With<SphereCollider>("Third", {2, 0, 0});
  // Moving Second out and adding Third before one step makes that step carry an exit, an enter and
  // a stay at once. The zone reaches to 5, so x = 2 is inside and 40 is outside.
  second->transform()->SetPosition({40, 0, 0});
  hears->heard.clear();
  FixedStep();
  EXPECT_EQ(hears->heard, (std::vector<std::string>{"TriggerExit Second", "TriggerEnter Third", "TriggerStay First"}));
  (void)first;
}

TEST_F(PhysicsTest, AThrowingHookIsLoggedAndDeliveryGoesOn) {
  auto* zone = With<SphereCollider>("Zone", {0, 0, 0});
  zone->SetIsTrigger(true);
  auto* thrower = zone->node()->AddComponent<Recorder>();
  auto* after = zone->node()->AddComponent<Recorder>();
  // The exception must be caught around the single hook: the second recorder on Zone and the one
  // on Other still have to hear their message.
  thrower->onHeard = [](const std::string&) { throw std::runtime_error("boom"); };
  auto* other = With<SphereCollider>("Other", {0, 0, 0});
  auto* otherHears = other->node()->AddComponent<Recorder>();
  halltest::LogCapture log;
  FixedStep();
  EXPECT_EQ(log.Count("OnTriggerEnter on Zone: boom"), 1);
  EXPECT_EQ(after->heard.size(), 1u);
  EXPECT_EQ(otherHears->heard.size(), 1u);
}

TEST_F(PhysicsTest, AHookMayDestroyEitherNode) {
  auto* zone = With<SphereCollider>("Zone", {0, 0, 0});
  zone->SetIsTrigger(true);
  auto* hears = zone->node()->AddComponent<Recorder>();
  auto* a = With<SphereCollider>("A", {0, 0, 0});
  // A and B overlap too, but neither is a trigger or has a body, so the zone is the only possible
  // source of a message to B.
  auto* b = With<SphereCollider>("B", {0, 0, 0});
  auto* bHears = b->node()->AddComponent<Recorder>();
  // The node pointers are taken now because zone and a can no longer be asked for them once the
  // hook has destroyed both.
  Node* zoneNode = zone->node();
  Node* aNode = a->node();
  // Zone meets A first (creation order): it destroys A and itself at once.
  std::vector<std::string> zoneHeard;  // the recorder itself goes with its node
  hears->onHeard = [&](const std::string& line) {
    zoneHeard.push_back(line);
    if (line == "TriggerEnter A") {
      Object::DestroyImmediate(aNode);
      Object::DestroyImmediate(zoneNode);
    }
  };
  FixedStep();
  EXPECT_EQ(zoneHeard, std::vector<std::string>{"TriggerEnter A"});
  EXPECT_TRUE(bHears->heard.empty()) << "the zone is gone before B's turn";
  // Later steps must not bring back a pair whose zone was destroyed in the middle of delivery.
  FixedStep();
  FixedStep();
  EXPECT_TRUE(bHears->heard.empty());
}

}  // namespace
}  // namespace phystest
