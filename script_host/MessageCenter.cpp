/*
 * Queues named messages from many threads and runs their handlers one at a time on the thread that
 * drains. Posting puts an entry in a ring under one mutex; DealMessage repeatedly asks Take for
 * the next message with its handler, then calls the handler with the mutex released, so a handler
 * can post or register. An entry may be a plain message, a coded batch or a source, and the last
 * two stay at the front of the ring until their final message is taken. Queue, handler map and
 * count share one state, built on first use.
 */
#include "script_host/MessageCenter.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "script_host/MessageNames.h"
#include "script_host/NotificationToLua.h"
#include "startup/Util.h"

namespace hostcore {

namespace {

// First in, first out over one array that doubles when full and keeps its size, so a burst of
// posts allocates nothing once the ring has grown to it.
class ItemRing {
 public:
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  void push_back(MessageItem&& item) {
    // Growing comes first because the mask below needs a non-empty, power-of-two array: with 16
    // slots, head 14 and 3 items, the next slot is (14 + 3) & 15 = 1.
    if (count_ == slots_.size()) Grow();
    slots_[(head_ + count_) & (slots_.size() - 1)] = std::move(item);
    ++count_;
  }
  MessageItem& front() { return slots_[head_]; }
  MessageItem pop_front() {
    MessageItem item = std::move(slots_[head_]);
    slots_[head_] = MessageItem{};  // let go of what the moved-from slot may still hold
    head_ = (head_ + 1) & (slots_.size() - 1);
    --count_;
    return item;
  }
  void swap(ItemRing& other) noexcept {
    slots_.swap(other.slots_);
    std::swap(head_, other.head_);
    std::swap(count_, other.count_);
  }

 private:
  // Unrolls the items into queue order from slot 0, since positions that wrapped under the old
  // mask would be wrong under the new one. The first growth goes from 0 to 16 slots.
  void Grow() {
    std::vector<MessageItem> bigger(std::max<std::size_t>(16, slots_.size() * 2));
    for (std::size_t i = 0; i < count_; ++i) bigger[i] = std::move(slots_[(head_ + i) & (slots_.size() - 1)]);
    slots_.swap(bigger);
    head_ = 0;
  }

  std::vector<MessageItem> slots_;  // a power of two long
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace

struct MessageCenter::State {
  std::mutex critical;
  std::unordered_map<std::string, std::shared_ptr<MessageFunc>> map;  // guarded by critical
  ItemRing quene;                                                      // guarded by critical
  std::size_t count = 0;  // messages waiting, a batch counting each of its own; guarded by critical

  State() { map[MessageNames::Call] = CallHandler(); }
};

MessageCenter::State& MessageCenter::state() {
  static State s;
  return s;
}

// "Call" carries [handler, argument array]; an argument that is no array means none.
std::shared_ptr<MessageFunc> MessageCenter::CallHandler() {
  // The casts match only the exact types that Call stores, a shared MessageFunc and then an
  // ObjectArray; a first element of another type or a null handler makes the message do nothing.
  return std::make_shared<MessageFunc>(CSFunction([](const std::optional<ObjectArray>& args) {
    if (!args || args->empty()) return;
    const auto* handler = std::any_cast<std::shared_ptr<MessageFunc>>(&(*args)[0]);
    if (!handler || !*handler) return;
    std::optional<ObjectArray> inner;
    if (args->size() > 1)
      if (const auto* array = std::any_cast<ObjectArray>(&(*args)[1])) inner = *array;
    (*handler)->Call(inner);
  }));
}

void MessageCenter::Register(const std::string& name, std::shared_ptr<MessageFunc> handler) {
  State& s = state();
  std::lock_guard lock(s.critical);
  s.map[name] = std::move(handler);
}

void MessageCenter::Post(const std::string& name, std::optional<ObjectArray> args) {
  State& s = state();
  std::lock_guard lock(s.critical);
  s.quene.push_back(MessageItem{name, std::move(args), {}, 0, nullptr, 0});
  ++s.count;
}

void MessageCenter::PostCoded(const std::string& name, std::vector<CodedMessage>& batch) {
  if (batch.empty()) return;
  State& s = state();
  MessageItem item{name, std::nullopt, std::move(batch), 0, nullptr, 0};
  // A moved-from vector has no guaranteed content, so the clear is what makes the caller's batch
  // empty.
  batch.clear();
  std::lock_guard lock(s.critical);
  // The size must be read before the item is moved into the queue. A batch of 3 adds 3 to the
  // count but one entry to the ring.
  s.count += item.coded.size();
  s.quene.push_back(std::move(item));
}

void MessageCenter::PostCoded(const std::string& name, std::shared_ptr<CodedSource> source, std::size_t count) {
  if (!source || count == 0) return;
  State& s = state();
  MessageItem item{name, std::nullopt, {}, 0, std::move(source), count};
  std::lock_guard lock(s.critical);
  s.count += count;
  s.quene.push_back(std::move(item));
}

void MessageCenter::Call(std::shared_ptr<MessageFunc> handler, std::optional<ObjectArray> args) {
  // The arguments travel as one nested array in the second element; when absent, an empty any
  // takes that place, and the handler then gets no array rather than an empty one.
  ObjectArray pair{std::any(std::move(handler))};
  if (args) pair.emplace_back(std::move(*args));
  else pair.emplace_back();
  Post(MessageNames::Call, std::move(pair));
}

std::size_t MessageCenter::Count() {
  State& s = state();
  std::lock_guard lock(s.critical);
  return s.count;
}

bool MessageCenter::Take(MessageItem& item, CodedMessage& coded, std::shared_ptr<MessageFunc>& handler) {
  State& s = state();
  std::lock_guard lock(s.critical);
  if (s.quene.empty()) return false;
  --s.count;
  if (MessageItem& front = s.quene.front(); front.source) {
    item.msg = front.msg;
    coded = front.source->Next();
    if (--front.left == 0) {
      // On the last message the queue's own reference passes to the message, keeping the source
      // alive while the handler reads from it. This must precede the pop, which clears the slot
      // that front refers to.
      if (!coded.owner) coded.owner = std::move(front.source);
      s.quene.pop_front();
    } else if (!coded.owner) {
      coded.owner = front.source;
    }
  } else if (!front.coded.empty()) {
    item.msg = front.msg;
    coded = std::move(front.coded[front.next++]);
    if (front.next == front.coded.size()) s.quene.pop_front();
  } else {
    item = s.quene.pop_front();
  }
  if (auto it = s.map.find(item.msg); it != s.map.end()) {
    handler = it->second;
  } else if (item.msg == MessageNames::Socket && !NotificationToLua::OnSocketMessage.IsNone()) {
    // Stored once: a later change of the slot does not move where "Socket" goes.
    handler = std::make_shared<MessageFunc>(NotificationToLua::OnSocketMessage);
    s.map[item.msg] = handler;
  }
  // True even when no handler was found: the message is used up and DealMessage drops it.
  return true;
}

void MessageCenter::DealMessage() {
  for (;;) {
    MessageItem item;
    CodedMessage coded;
    std::shared_ptr<MessageFunc> handler;
    if (!Take(item, coded, handler)) return;
    if (!handler) continue;
    try {
      // Expansion happens inside the try, so a failure while building the arguments is logged like
      // a handler's own. A plain message has no expand and keeps the arguments it was posted with.
      if (coded.expand) item.args = coded.expand(std::move(coded));
      handler->Call(item.args);
    } catch (...) {
      Util::LogException(std::current_exception());
    }
  }
}

void MessageCenter::Reset() {
  State& s = state();
  // Both containers are declared outside the locked block, so the old messages and handlers are
  // destroyed after the mutex is released; a destructor that came back to this class would
  // otherwise lock a non-recursive mutex twice.
  ItemRing dropped;
  std::unordered_map<std::string, std::shared_ptr<MessageFunc>> old;
  {
    std::lock_guard lock(s.critical);
    dropped.swap(s.quene);
    s.count = 0;
    old.swap(s.map);
    s.map[MessageNames::Call] = CallHandler();
  }
}

}  // namespace hostcore
