#pragma once
// LiveList: weak handles to the enabled objects of one kind (cameras, canvases), in enabling
// order; destroyed ones drop out as the list is used. Main thread only.

#include <algorithm>
#include <vector>

#include "engine/Object.h"

namespace engine {

template <class T>
class LiveList {
 public:
  void Add(T* t) {
    Prune();
    items_.push_back(Handle<T>(t));
  }
  void Remove(const T* t) {
    items_.erase(std::remove_if(items_.begin(), items_.end(), [t](const Handle<T>& h) { return !h || h.get() == t; }),
                 items_.end());
  }
  void Prune() {
    items_.erase(std::remove_if(items_.begin(), items_.end(), [](const Handle<T>& h) { return !h; }), items_.end());
  }
  const std::vector<Handle<T>>& items() const { return items_; }

 private:
  std::vector<Handle<T>> items_;
};

}  // namespace engine
