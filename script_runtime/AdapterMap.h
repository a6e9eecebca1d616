#pragma once
// The state's map of script adapters by key (see DelegateAdapter::Key), held weakly so it
// never keeps a script function alive; dead entries go at lookup and at Collect. Main thread only.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "script_runtime/DelegateAdapter.h"

namespace script {

class AdapterMap {
 public:
  // The live adapter under `key`, or null (a dead entry is dropped).
  std::shared_ptr<DelegateAdapter> Find(std::int64_t key);
  void Put(std::int64_t key, const std::shared_ptr<DelegateAdapter>& adapter) { map_[key] = adapter; }
  void Prune();
  void Clear() { map_.clear(); }
  std::size_t size() const { return map_.size(); }

 private:
  std::unordered_map<std::int64_t, std::weak_ptr<DelegateAdapter>> map_;
};

}  // namespace script
