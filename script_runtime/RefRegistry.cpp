/*
 * Shares one registry reference among all host holders of a Lua object and frees it later on the
 * main thread. Acquire hands out the slot, the slot's destructor queues its reference through
 * Defer, and Collect unrefs the queue. After Detach, Defer drops references instead of queueing
 * them.
 */
#include "script_runtime/RefRegistry.h"

#include <lua.hpp>

namespace script {

RefSlot::~RefSlot() {
  if (owner) owner->Defer(*this);
}

std::shared_ptr<RefSlot> RefRegistry::Acquire(lua_State* L, int idx) {
  const void* id = lua_topointer(L, idx);
  std::lock_guard<std::mutex> lock(mu_);
  auto it = live_.find(id);
  if (it != live_.end()) {
    if (auto slot = it->second.lock()) return slot;
  }
  lua_pushvalue(L, idx);
  auto slot = std::make_shared<RefSlot>();
  slot->owner = shared_from_this();
  slot->ref = luaL_ref(L, LUA_REGISTRYINDEX);
  slot->identity = id;
  live_[id] = slot;
  return slot;
}

void RefRegistry::Defer(RefSlot& slot) {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = live_.find(slot.identity);
  // A newer live slot may already stand for the same object: keep its entry.
  if (it != live_.end() && it->second.expired()) live_.erase(it);
  // Zero marks a slot already deferred, and luaL_ref gives a negative value for nil; neither needs
  // an unref.
  if (open_ && slot.ref > 0) pending_.push_back(slot.ref);
  slot.ref = 0;
}

std::size_t RefRegistry::Collect() {
  std::vector<int> batch;
  {
    std::lock_guard<std::mutex> lock(mu_);
    // Swapping the queue out lets luaL_unref run without mu_, so other threads can keep deferring.
    batch.swap(pending_);
  }
  if (L_ == nullptr) return 0;
  for (int ref : batch) luaL_unref(L_, LUA_REGISTRYINDEX, ref);
  return batch.size();
}

void RefRegistry::Detach() {
  std::lock_guard<std::mutex> lock(mu_);
  open_ = false;
  pending_.clear();
  live_.clear();
  L_ = nullptr;
}

std::size_t RefRegistry::PendingCount() {
  std::lock_guard<std::mutex> lock(mu_);
  return pending_.size();
}

}  // namespace script
