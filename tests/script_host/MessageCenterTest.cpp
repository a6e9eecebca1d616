#include <atomic>
#include <thread>

#include "ScriptHostFixture.h"
#include "script_host/MessageNames.h"
#include "script_runtime/RefRegistry.h"

using hostcore::CSFunction;
using hostcore::MessageCenter;
using hostcore::MessageFunc;
using hostcore::ObjectArray;

namespace {

class MessageCenterTest : public ScriptHostFixture {
 protected:
  void SetUp() override {
    ScriptHostFixture::SetUp();
    MessageCenter::Reset();
  }
  // A host handler that records the message name and its first argument.
  std::shared_ptr<MessageFunc> Recorder(const std::string& name) {
    return std::make_shared<MessageFunc>(CSFunction([this, name](const std::optional<ObjectArray>& args) {
      std::string entry = name;
      if (args && !args->empty())
        if (const auto* s = std::any_cast<std::string>(&(*args)[0])) entry += ":" + *s;
      ran.push_back(entry);
    }));
  }
  std::vector<std::string> ran;
};

TEST_F(MessageCenterTest, DrainHandlesInPostingOrderIncludingMessagesPostedMeanwhile) {
  MessageCenter::Register("A", std::make_shared<MessageFunc>(CSFunction([this](const std::optional<ObjectArray>&) {
    ran.push_back("A");
    MessageCenter::Post("C");
  })));
  MessageCenter::Register("B", Recorder("B"));
  MessageCenter::Register("C", Recorder("C"));
  MessageCenter::Register("Empty", std::make_shared<MessageFunc>());
  std::thread worker([] {
    MessageCenter::Post("A");
    MessageCenter::Post("Unknown", ObjectArray{std::string("x")});
    MessageCenter::Post("Empty");
    MessageCenter::Post("B", ObjectArray{std::string("b1")});
  });
  worker.join();
  EXPECT_TRUE(ran.empty());  // posting never runs a handler
  MessageCenter::DealMessage();
  EXPECT_EQ(ran, (std::vector<std::string>{"A", "B:b1", "C"}));
  EXPECT_EQ(MessageCenter::Count(), 0u);
}

TEST_F(MessageCenterTest, FailingHandlerIsLoggedAndTheDrainGoesOn) {
  MessageCenter::Register("Bad", std::make_shared<MessageFunc>(
                                     CSFunction([](const std::optional<ObjectArray>&) { throw std::runtime_error("boom"); })));
  MessageCenter::Register("Good", Recorder("Good"));
  MessageCenter::Post("Bad");
  MessageCenter::Post("Good");
  MessageCenter::DealMessage();
  EXPECT_EQ(ran, (std::vector<std::string>{"Good"}));
  EXPECT_EQ(CountLines("[Error]boom"), 1);
}

TEST_F(MessageCenterTest, CallRunsTheHandlerAtTheNextDrain) {
  MessageCenter::Call(Recorder("with"), ObjectArray{std::string("arg")});
  MessageCenter::Call(Recorder("without"));
  EXPECT_TRUE(ran.empty());
  MessageCenter::DealMessage();
  EXPECT_EQ(ran, (std::vector<std::string>{"with:arg", "without"}));
}

TEST_F(MessageCenterTest, ProducersOnManyThreadsLoseNothingAndKeepTheirOrder) {
  constexpr int kThreads = 4, kEach = 2000;
  std::vector<int> last(kThreads, -1);
  bool ordered = true;
  int handled = 0;
  MessageCenter::Register("N", std::make_shared<MessageFunc>(CSFunction([&](const std::optional<ObjectArray>& args) {
    const int t = std::any_cast<int>((*args)[0]), i = std::any_cast<int>((*args)[1]);
    ordered = ordered && i == last[t] + 1;
    last[t] = i;
    ++handled;
  })));
  std::atomic<int> done{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t)
    producers.emplace_back([t, &done] {
      for (int i = 0; i < kEach; ++i) MessageCenter::Post("N", ObjectArray{t, i});
      ++done;
    });
  while (done < kThreads) MessageCenter::DealMessage();
  for (auto& p : producers) p.join();
  MessageCenter::DealMessage();
  EXPECT_EQ(handled, kThreads * kEach);
  EXPECT_TRUE(ordered);
}

TEST_F(MessageCenterTest, CodedBatchesKeepTheirPlaceAndCountEachMessage) {
  MessageCenter::Register("N", Recorder("N"));
  // Three messages cut from one block "aabbbc"; the handler's text is the code and the payload.
  const auto block = std::make_shared<const std::string>("aabbbc");
  const auto* base = reinterpret_cast<const std::uint8_t*>(block->data());
  auto expand = [](hostcore::CodedMessage&& m) {
    std::string text = std::to_string(m.code);
    if (m.hasPayload) text += "=" + std::string(reinterpret_cast<const char*>(m.bytes), m.size);
    return ObjectArray{text};
  };
  std::vector<hostcore::CodedMessage> batch{{block, 1, true, base, 2, expand},
                                            {block, 2, true, base + 2, 3, expand},
                                            {block, 3, false, nullptr, 0, expand}};
  MessageCenter::Post("N", ObjectArray{std::string("before")});
  MessageCenter::PostCoded("N", batch);
  MessageCenter::Post("N", ObjectArray{std::string("after")});
  EXPECT_TRUE(batch.empty());
  EXPECT_EQ(MessageCenter::Count(), 5u);
  MessageCenter::DealMessage();
  EXPECT_EQ(ran, (std::vector<std::string>{"N:before", "N:1=aa", "N:2=bbb", "N:3", "N:after"}));
  EXPECT_EQ(MessageCenter::Count(), 0u);
  EXPECT_EQ(block.use_count(), 1);  // nothing taken keeps the block
}

// A source makes each message only as it is taken; the messages keep their place between
// others, count one by one, and the source is let go with its last message.
TEST_F(MessageCenterTest, SourceBatchesAreMadeAsTakenInOrder) {
  struct Letters final : hostcore::CodedSource {
    std::string text = "xyz";
    std::size_t next = 0;
    hostcore::CodedMessage Next() override {
      const auto* at = reinterpret_cast<const std::uint8_t*>(text.data()) + next;
      return {nullptr, static_cast<int>(++next), true, at, 1, &Expand};
    }
    static ObjectArray Expand(hostcore::CodedMessage&& m) {
      // The queue hands each message its source as the owner.
      const auto* self = static_cast<const Letters*>(static_cast<const hostcore::CodedSource*>(m.owner.get()));
      return ObjectArray{std::to_string(m.code) + std::string(reinterpret_cast<const char*>(m.bytes), m.size) +
                         std::to_string(self->next)};
    }
  };
  MessageCenter::Register("N", Recorder("N"));
  auto source = std::make_shared<Letters>();
  const std::weak_ptr<Letters> watch = source;
  MessageCenter::Post("N", ObjectArray{std::string("before")});
  MessageCenter::PostCoded("N", std::move(source), 3);
  MessageCenter::PostCoded("N", std::make_shared<Letters>(), 0);  // nothing to make: nothing queued
  MessageCenter::Post("N", ObjectArray{std::string("after")});
  EXPECT_EQ(MessageCenter::Count(), 5u);
  MessageCenter::DealMessage();
  // Each message was made just before its handler ran, not all at the post.
  EXPECT_EQ(ran, (std::vector<std::string>{"N:before", "N:1x1", "N:2y2", "N:3z3", "N:after"}));
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(MessageCenter::Count(), 0u);
}

TEST_F(MessageCenterTest, SocketGoesToTheSlotReadWhenFirstNeeded) {
  CreateManager();
  Lua().DoString(R"(
    got = {}
    A = function(client, code, payload) got[#got + 1] = 'A' .. code .. payload end
    B = function(client, code, payload) got[#got + 1] = 'B' .. code .. payload end
  )");
  MessageCenter::Post("Socket", ObjectArray{std::any(), 1, std::string("x")});  // slot unset: dropped, nothing stored
  MessageCenter::DealMessage();
  hostcore::NotificationToLua::OnSocketMessage = Lua().GetFunction("A");
  MessageCenter::Post("Socket", ObjectArray{std::any(), 2, std::string("y")});
  MessageCenter::DealMessage();
  hostcore::NotificationToLua::OnSocketMessage = Lua().GetFunction("B");
  MessageCenter::Post("Socket", ObjectArray{std::any(), 3, std::string("z")});
  MessageCenter::DealMessage();
  EXPECT_EQ(Eval<std::string>("table.concat(got, ',')"), "A2y,A3z");
}

TEST_F(MessageCenterTest, ScriptEntries) {
  CreateManager();
  Lua().DoString(R"(
    got = {}
    local h = Tebrix_MessageFunc.New(function(...) got[#got + 1] = table.concat({...}, '+') end)
    Tebrix_MessageCenter.Call(h, 1, 2)
    queuedBeforeDrain = #got
    h:Call('now')
    Tebrix_MessageCenter.Register('Later', h)
    Tebrix_MessageCenter.Post('Later', 'x', 'y')
    local host = Tebrix_MessageFunc.New(Tebrix_CSFunction(function(a, b) got[#got + 1] = 'cs:' .. a .. b end))
    Tebrix_MessageCenter.Register('Cs', host)
    Tebrix_MessageCenter.Post('Cs', 'p', 'q')
    Tebrix_MessageCenter.DealMessage()
    h.luaFunc = function() got[#got + 1] = 'replaced' end
    h:Call()
    nothing = Tebrix_MessageFunc.New(nil)
    nothing:Call(1)
  )");
  EXPECT_EQ(Eval<int>("queuedBeforeDrain"), 0);
  EXPECT_EQ(Eval<std::string>("table.concat(got, ',')"), "now,1+2,x+y,cs:pq,replaced");
}

TEST_F(MessageCenterTest, BadScriptArgumentsRaiseTheirErrors) {
  CreateManager();
  struct Case {
    const char* call;
    const char* error;
  };
  const Case cases[] = {
      {"Tebrix_MessageFunc.New(5)", "invalid arguments to ctor method: Tebrix_MessageFunc.New"},
      {"Tebrix_MessageFunc.New()", "invalid arguments to ctor method: Tebrix_MessageFunc.New"},
      {"Tebrix_MessageFunc.New(print, print)", "invalid arguments to ctor method: Tebrix_MessageFunc.New"},
      {"Tebrix_MessageCenter.Register('x')", "invalid arguments to method: Tebrix_MessageCenter.Register"},
      {"Tebrix_MessageCenter.Register('x', print)", "invalid arguments to method: Tebrix_MessageCenter.Register"},
  };
  for (const Case& c : cases) {
    Lua().DoString(std::string("ok, err = pcall(function() return ") + c.call + " end)");
    EXPECT_FALSE(Eval<bool>("ok")) << c.call;
    EXPECT_NE(Eval<std::string>("tostring(err)").find(c.error), std::string::npos) << Eval<std::string>("tostring(err)");
  }
}

TEST_F(MessageCenterTest, ReferencesDroppedOnAnotherThreadAreReleasedByTheNextCollect) {
  CreateManager();
  Lua().DoString("f = function() end");
  MessageCenter::Register("X", std::make_shared<MessageFunc>(Lua().GetFunction("f")));
  MessageCenter::Post("X", ObjectArray{Lua().GetFunction("f")});
  Lua().DoString("f = nil");
  std::thread([] {
    MessageCenter::Register("X", std::make_shared<MessageFunc>());
    MessageCenter::Reset();  // drops the queued item too
  }).join();
  EXPECT_EQ(Lua().refs().PendingCount(), 1u);
  Lua().Collect();
  EXPECT_EQ(Lua().refs().PendingCount(), 0u);
}

}  // namespace
