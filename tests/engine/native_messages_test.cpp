// Native messages: delivered at the start of the next frame in order, on the main thread,
// null apart from "", later sends wait a frame, strays dropped with a warning.

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/NativeMessages.h"
#include "engine/Node.h"
#include "engine/Reflection.h"
#include "tests/support/LogCapture.h"

namespace {

// Test receiver that keeps a record for each delivered message; its own Update count serves as a
// clock that places a delivery before or after that frame's Update.
struct Inbox : engine::Behaviour {
  struct Got {
    std::string text;
    bool null;
    std::thread::id thread;
    int frameUpdates;
  };
  std::vector<Got> got;
  int updates = 0;
  void Update() override { ++updates; }
  void Take(const std::any& arg) {
    // The argument must hold exactly this optional type, since any_cast by reference throws
    // std::bad_any_cast for another one. A null message is therefore an empty optional inside the
    // any, not an empty any.
    const auto& t = std::any_cast<const std::optional<std::string>&>(arg);
    got.push_back({t.value_or(""), !t.has_value(), std::this_thread::get_id(), updates});
    // Sends from within a delivery. The reply "later" does not match "again", so the chain ends
    // after one extra message.
    if (t && *t == "again") engine::NativeMessages::Send("phone", "Take", "later");
  }
};

class NativeMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Reflection::Declare<Inbox>("NativeInbox").Message("Take", &Inbox::Take);
    inbox = engine::Node::New("phone")->AddComponent<Inbox>();
  }
  engine::Engine engine;
  Inbox* inbox = nullptr;
};

TEST_F(NativeMessagesTest, DeliveredNextFrameBeforeUpdateInOrderNullApartFromEmpty) {
  // Brings the Update count to 1 before anything is sent. A delivery after the next Update would
  // record 2 instead.
  engine.Step(0.02f);
  engine::NativeMessages::Send("phone", "Take", "a");
  engine::NativeMessages::Send("phone", "Take", std::nullopt);
  engine::NativeMessages::Send("phone", "Take", "");
  EXPECT_TRUE(inbox->got.empty());
  engine.Step(0.02f);
  ASSERT_EQ(inbox->got.size(), 3u);
  EXPECT_EQ(inbox->got[0].text, "a");
  EXPECT_TRUE(inbox->got[1].null);
  EXPECT_FALSE(inbox->got[2].null);
  EXPECT_EQ(inbox->got[2].text, "");
  EXPECT_EQ(inbox->got[0].frameUpdates, 1);  // before this frame's Update
}

TEST_F(NativeMessagesTest, AWorkerSendArrivesOnTheMainThreadAndDeliverySendsWaitAFrame) {
  std::thread worker([] { engine::NativeMessages::Send("phone", "Take", "again"); });
  // Joining before the step guarantees that the message is queued when the frame starts.
  worker.join();
  engine.Step(0.02f);
  ASSERT_EQ(inbox->got.size(), 1u);
  EXPECT_EQ(inbox->got[0].thread, std::this_thread::get_id());
  EXPECT_EQ(engine::NativeMessages::pending(), 1u);
  engine.Step(0.02f);
  ASSERT_EQ(inbox->got.size(), 2u);
  EXPECT_EQ(inbox->got[1].text, "later");
}

TEST_F(NativeMessagesTest, StraysAreDroppedWithAWarningAndAFreshEngineEmptiesTheQueue) {
  halltest::LogCapture log;
  engine::NativeMessages::Send("nobody", "Take", "x");
  engine::NativeMessages::Send("phone", "Missing", "x");
  engine.Step(0.02f);
  EXPECT_TRUE(inbox->got.empty());
  const auto warnings = log.Texts(engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("'nobody'"), std::string::npos);
  EXPECT_NE(warnings[1].find("'Missing'"), std::string::npos);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 0u);

  engine::NativeMessages::Send("phone", "Take", "x");
  engine.Reset();  // the same reset a fresh Engine makes
  EXPECT_EQ(engine::NativeMessages::pending(), 0u);
}

// A stream of messages to one name resolves its node once; whatever changes which node
// answers to the name must be seen by the next message.
TEST_F(NativeMessagesTest, TheReceivingNodeFollowsActivationRenamesAndDestruction) {
  engine::Node* first = inbox->node();
  // Handles are used because some rows destroy or create receivers: a destroyed one reads back as
  // null, and c stays empty until the last row fills it.
  engine::Handle<Inbox> a(inbox), b(engine::Node::New("phone")->AddComponent<Inbox>()), c;
  struct Row {
    const char* change;
    std::function<void()> apply;
    engine::Handle<Inbox>* receiver;  // null: dropped with a warning
  } rows[] = {
      {"none", [] {}, &a},
      {"first switched off", [&] { first->SetActive(false); }, &b},
      {"first switched on", [&] { first->SetActive(true); }, &a},
      {"first renamed", [&] { first->SetName("gone"); }, &b},
      {"second destroyed", [&] { engine::Object::DestroyImmediate(b->node()); }, nullptr},
      {"a new node of the name", [&] { c = engine::Node::New("phone")->AddComponent<Inbox>(); }, &c},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.change);
    row.apply();
    halltest::LogCapture log;
    // The row's own name is the text, so a match on the last message received proves that it came
    // from this row and not an earlier one.
    engine::NativeMessages::Send("phone", "Take", std::string(row.change));
    engine.Step(0.02f);
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), row.receiver ? 0u : 1u);
    for (engine::Handle<Inbox>* h : {&a, &b, &c}) {
      Inbox* i = h->get();
      if (!i) continue;
      const bool got = !i->got.empty() && i->got.back().text == row.change;
      // With a null receiver no handle address matches, so each live inbox must have missed the
      // message.
      EXPECT_EQ(got, h == row.receiver);
    }
  }
}

}  // namespace
