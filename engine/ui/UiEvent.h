#pragma once
// UiEvent<Args...>: the event of a UI control (a click, a new value). Listeners added in code
// run in the order added; a listener added while the event is being raised runs from the
// next raise, one removed meanwhile no longer runs. Templates store calls of their own
// (target path, component type, a reflected method, an optional constant), which run first.
// Main thread only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Json.h"
#include "engine/Reflection.h"
#include "engine/ui/NodeRef.h"

namespace engine {

// One call a template stores: the receiver `method` (declared with Reflection's Message) of
// the `type` component on the node at `target` (relative to the event's holder), with `arg`
// as its argument (null: none; a whole number arrives as int, another as float).
struct StoredCall {
  NodeRef target;
  std::string type;
  std::string method;
  Json arg;
};

// Runs each stored call; a call that finds no node, component or receiver is logged as a
// warning and skipped.
void RunStoredCalls(const Component* holder, std::vector<StoredCall>& calls);
bool DecodeStoredCalls(const Json& j, std::vector<StoredCall>& out);
Json EncodeStoredCalls(const std::vector<StoredCall>& calls);

using ListenerId = std::uint64_t;

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  explicit UiEvent(const Component* holder = nullptr) : holder_(holder) {}
  UiEvent(const UiEvent& o) : holder_(o.holder_), stored_(o.stored_) {}
  // Assignment (template fields, live copies) carries the stored calls only; the listeners
  // added in code belong to the original.
  UiEvent& operator=(const UiEvent& o) {
    if (this != &o) stored_ = o.stored_;
    return *this;
  }

  // `key` names the listener for RemoveListeners (scripts pass their function's identity).
  ListenerId AddListener(Listener fn, const void* key = nullptr) {
    Hold entry(new Entry{++nextId_, std::move(fn), key});
    entries_.push_back(std::move(entry));
    return nextId_;
  }
  void RemoveListeners(const void* key) {
    std::erase_if(entries_, [key](const Hold& e) { return e->key == key && (e->removed = true); });
  }
  void RemoveListener(ListenerId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if ((*it)->id == id) {
        (*it)->removed = true;
        entries_.erase(it);
        return;
      }
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }
  int listenerCount() const { return static_cast<int>(entries_.size()); }
  std::vector<StoredCall>& storedCalls() { return stored_; }
  const std::vector<StoredCall>& storedCalls() const { return stored_; }

  void Invoke(Args... args) {
    if (!stored_.empty()) RunStoredCalls(holder_, stored_);
    // A snapshot, so listeners may add, remove or destroy the holder while we go; the few
    // listeners most events have are kept on the stack, so a raise allocates nothing.
    const std::size_t count = entries_.size();
    if (count <= kInlineSnapshot) {
      Hold local[kInlineSnapshot];
      std::copy(entries_.begin(), entries_.end(), local);
      for (std::size_t i = 0; i < count; ++i)
        if (!local[i]->removed) local[i]->fn(args...);
      return;
    }
    const std::vector<Hold> snapshot = entries_;
    for (const auto& e : snapshot)
      if (!e->removed) e->fn(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
    const void* key = nullptr;
    bool removed = false;
    std::uint32_t holds = 0;
  };
  // A counted hold on an entry: the list's and each raise's snapshot. Events live on the main
  // thread, so the count is a plain one and a raise costs no locked instruction.
  class Hold {
   public:
    Hold() = default;
    explicit Hold(Entry* e) : e_(e) { ++e_->holds; }
    Hold(const Hold& o) : e_(o.e_) {
      if (e_) ++e_->holds;
    }
    Hold(Hold&& o) noexcept : e_(std::exchange(o.e_, nullptr)) {}
    Hold& operator=(Hold o) noexcept {
      std::swap(e_, o.e_);
      return *this;
    }
    ~Hold() {
      if (e_ && --e_->holds == 0) delete e_;
    }
    Entry* operator->() const { return e_; }

   private:
    Entry* e_ = nullptr;
  };
  static constexpr std::size_t kInlineSnapshot = 4;
  const Component* holder_;
  std::vector<StoredCall> stored_;
  std::vector<Hold> entries_;
  ListenerId nextId_ = 0;
};

// A template writes an event as a list of calls:
//   [{"target": "../Panel", "type": "Node", "method": "SetActive", "arg": false}]
template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
  static bool From(const Json& j, UiEvent<Args...>& v, const AssetResolver&) {
    return DecodeStoredCalls(j, v.storedCalls());
  }
  static Json To(const UiEvent<Args...>& v) { return EncodeStoredCalls(v.storedCalls()); }
};

}  // namespace engine
