/*
 * Checks the rotation maths and the transform hierarchy against hand-worked vectors in a
 * left-handed space. The Math tests use plain values, while the EngineTest ones build small node
 * trees, set local values and read world values back through the parents. Vectors are compared
 * through Near, as trigonometry leaves rounding errors that an exact comparison would reject.
 */
#include <gmock/gmock.h>

#include "Probe.h"
#include "engine/Scene.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace enginetest {
namespace {

using engine::Node;
using engine::Quaternion;
using engine::Vector3;

// Accepts a distance under 0.001 and prints the actual vector on a mismatch.
MATCHER_P(Near, v, "") {
  Vector3 d = arg - v;
  *result_listener << "(" << arg.x << ", " << arg.y << ", " << arg.z << ")";
  return d.magnitude() < 1e-3f;
}

// The first three rows fix the sense of one axis each, the last three the order. For {90, 0, 90},
// z takes right to up and x takes up to forward; with x first the result would be up.
TEST(Math, EulerAppliesZThenXThenY) {
  struct Row {
    Vector3 euler;
    Vector3 in;
    Vector3 out;
  } rows[] = {
      {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // left-handed: yaw right
      {{90, 0, 0}, Vector3::forward(), Vector3::down()},   // pitch down
      {{0, 0, 90}, Vector3::right(), Vector3::up()},       // roll
      {{90, 90, 0}, Vector3::up(), Vector3::right()},      // x first, then y
      {{0, 90, 90}, Vector3::right(), Vector3::up()},      // z first, then y
      {{90, 0, 90}, Vector3::right(), Vector3::forward()}, // z first, then x
  };
  for (const Row& r : rows)
    EXPECT_THAT(Quaternion::Euler(r.euler) * r.in, Near(r.out)) << r.euler.x << "," << r.euler.y << "," << r.euler.z;
}

TEST(Math, EulerAnglesRoundTrip) {
  Vector3 rows[] = {{0, 0, 0}, {10, 20, 30}, {350, 45, 180}, {80, 300, 15}, {0, 270, 0}};
  for (Vector3 e : rows) EXPECT_THAT(Quaternion::Euler(e).eulerAngles(), Near(e));
  // Negative input comes back in [0, 360).
  EXPECT_THAT(Quaternion::Euler(-10, -20, -30).eulerAngles(), Near(Vector3(350, 340, 330)));
  // Gimbal lock: the rotation is kept, not the split.
  Quaternion q = Quaternion::Euler(90, 30, 40);
  // At a pitch of 90 degrees yaw and roll turn about the same line and only their difference
  // counts: (90, 30, 40) is the same rotation as (90, 350, 0). The angles may come back different,
  // so rotations are compared.
  EXPECT_TRUE(Quaternion::Euler(q.eulerAngles()) == q);
}

TEST(Math, QuaternionHelpers) {
  Quaternion a = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), a), 90, 1e-3);
  EXPECT_THAT(Quaternion::Slerp(Quaternion::identity(), a, 0.5f) * Vector3::forward(),
              Near(Vector3(0.70710677f, 0, 0.70710677f)));
  EXPECT_THAT((Quaternion::Inverse(a) * a) * Vector3::right(), Near(Vector3::right()));
  EXPECT_THAT(Quaternion::LookRotation(Vector3::right()) * Vector3::forward(), Near(Vector3::right()));
  engine::Matrix4x4 m = engine::Matrix4x4::TRS({1, 2, 3}, a, {2, 2, 2});
  // Scale, then rotation, then translation: forward becomes (0, 0, 2), the yaw makes it (2, 0, 0),
  // and the offset gives (3, 2, 3).
  EXPECT_THAT(m.MultiplyPoint(Vector3::forward()), Near(Vector3(3, 2, 3)));
  EXPECT_THAT(m.inverse().MultiplyPoint(Vector3(3, 2, 3)), Near(Vector3::forward()));
  // 0.5 * 255 is 127.5, which must round up to 128 and not be cut to 127.
  EXPECT_EQ(engine::Color32(engine::Color(1, 0.5f, 0, 1)), engine::Color32(255, 128, 0, 255));
}

TEST_F(EngineTest, WorldValuesUnderRotatedScaledParents) {
  Node* a = Node::New("a");
  Node* b = Node::New("b", a);
  Node* c = Node::New("c", b);
  a->transform()->SetLocalPosition({10, 0, 0});
  a->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
  a->transform()->SetLocalScale({2, 2, 2});
  b->transform()->SetLocalPosition({0, 0, 1});  // a's forward is world right; scaled by 2
  b->transform()->SetLocalEulerAngles({0, 0, 90});
  // Worked outwards: the roll makes this (0, 1, 0), b's offset (0, 1, 1), a's scale (0, 2, 2), a's
  // yaw (2, 2, 0) and a's offset (12, 2, 0).
  c->transform()->SetLocalPosition({1, 0, 0});
  EXPECT_THAT(b->transform()->position(), Near(Vector3(12, 0, 0)));
  // c: b's right is rolled to up, then a's yaw keeps up; scale 2.
  EXPECT_THAT(c->transform()->position(), Near(Vector3(12, 2, 0)));
  EXPECT_THAT(c->transform()->lossyScale(), Near(Vector3(2, 2, 2)));
  EXPECT_TRUE(c->transform()->rotation() == Quaternion::Euler(0, 90, 90));
  EXPECT_THAT(c->transform()->localToWorldMatrix().MultiplyPoint(Vector3::zero()), Near(Vector3(12, 2, 0)));

  // World setters must convert through both parents into local values, or the read below would not
  // return what was set.
  c->transform()->SetPosition({0, 0, 0});
  EXPECT_THAT(c->transform()->position(), Near(Vector3::zero()));
  EXPECT_THAT(a->transform()->InverseTransformPoint(a->transform()->TransformPoint({1, 2, 3})), Near(Vector3(1, 2, 3)));
  c->transform()->SetRotation(Quaternion::identity());
  EXPECT_TRUE(c->transform()->rotation() == Quaternion::identity());
}

TEST_F(EngineTest, SetParentKeepsWorldOrLocal) {
  Node* p = Node::New("p");
  p->transform()->SetLocalPosition({5, 0, 0});
  p->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
  p->transform()->SetLocalScale({2, 1, 1});
  for (bool keepWorld : {true, false}) {
    Node* n = Node::New("n");
    n->transform()->SetLocalPosition({1, 2, 3});
    n->transform()->SetLocalEulerAngles({0, 0, 30});
    ASSERT_TRUE(n->transform()->SetParent(p->transform(), keepWorld));
    EXPECT_EQ(n->parent(), p);
    if (keepWorld) {
      EXPECT_THAT(n->transform()->position(), Near(Vector3(1, 2, 3)));
      EXPECT_TRUE(n->transform()->rotation() == Quaternion::Euler(0, 0, 30));
      EXPECT_THAT(n->transform()->lossyScale(), Near(Vector3::one()));
    } else {
      EXPECT_THAT(n->transform()->localPosition(), Near(Vector3(1, 2, 3)));
      // The parent's scale gives (2, 2, 3), its yaw (3, 2, -2), and its offset adds 5 to x.
      EXPECT_THAT(n->transform()->position(), Near(Vector3(8, 2, -2)));  // 5 + R(2*1, 2, 3)
    }
    ASSERT_TRUE(n->SetParent(nullptr, true));
    EXPECT_EQ(engine.scene().Roots().back(), n);
  }
}

// Room for a RectTransform: a Transform subclass takes the node's transform over.
class WideTransform : public engine::Transform {};

TEST_F(EngineTest, TransformSubclassReplacesTheTransform) {
  Node* p = Node::New("p");
  Node* n = Node::New("n", p);
  Node* child = Node::New("child", n);
  n->transform()->SetLocalPosition({1, 2, 3});
  // The handle turns false as soon as the component is replaced, although the memory lasts until
  // the frame ends; a raw pointer would give no such sign.
  engine::Handle<engine::Transform> old = n->transform();
  auto* wide = n->AddComponent<WideTransform>();
  EXPECT_EQ(n->transform(), wide);
  EXPECT_FALSE(old);
  // Local position, parent and child carry over to the new transform, and exactly one transform
  // remains on the node.
  EXPECT_THAT(wide->localPosition(), Near(Vector3(1, 2, 3)));
  EXPECT_EQ(wide->parent(), p->transform());
  EXPECT_EQ(wide->GetChild(0), child->transform());
  EXPECT_EQ(n->GetComponents<engine::Transform>().size(), 1u);
  engine.Step(0.02f);  // the old one is freed with the frame
}

}  // namespace
}  // namespace enginetest
