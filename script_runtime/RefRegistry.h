#pragma once
// Registry references held by the host, with release deferred to the main thread.
// A slot is shared by every copy of a LuaFunction/LuaTable made from the same Lua object, so
// one object costs one registry reference however often it crosses into the host.

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

struct lua_State;

namespace script {

class RefRegistry;

struct RefSlot {
  std::shared_ptr<RefRegistry> owner;
  int ref = 0;
  const void* identity = nullptr;
  ~RefSlot();
};

class RefRegistry : public std::enable_shared_from_this<RefRegistry> {
 public:
  explicit RefRegistry(lua_State* L) : L_(L) {}

  // The shared slot for the value at `idx`, reusing a live one for the same object. Main thread only.
  std::shared_ptr<RefSlot> Acquire(lua_State* L, int idx);
  // Queues a reference for release at the next Collect. Safe to call from any thread.
  void Defer(RefSlot& slot);
  // Frees every queued reference; answers how many. Main thread only.
  std::size_t Collect();
  // The state is closing: later releases are dropped. Main thread only.
  void Detach();
  // The main state while it is open, else null. Main thread only.
  lua_State* state() const { return L_; }
  // Safe to call from any thread.
  std::size_t PendingCount();

 private:
  lua_State* L_;  // main thread only
  std::mutex mu_;
  std::vector<int> pending_;                                        // guarded by mu_
  std::unordered_map<const void*, std::weak_ptr<RefSlot>> live_;  // guarded by mu_
  bool open_ = true;                                                // guarded by mu_
};

}  // namespace script
