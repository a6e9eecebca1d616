/*
 * Looks up and sweeps weakly held adapters; Find also drops an entry whose adapter is alive but
 * reports IsNone, which Prune leaves in place.
 */
#include "script_runtime/AdapterMap.h"

namespace script {

std::shared_ptr<DelegateAdapter> AdapterMap::Find(std::int64_t key) {
  auto it = map_.find(key);
  if (it == map_.end()) return nullptr;
  auto adapter = it->second.lock();
  if (!adapter || adapter->IsNone()) {
    map_.erase(it);
    return nullptr;
  }
  return adapter;
}

void AdapterMap::Prune() {
  for (auto it = map_.begin(); it != map_.end();) {
    if (it->second.expired()) it = map_.erase(it);
    else ++it;
  }
}

}  // namespace script
