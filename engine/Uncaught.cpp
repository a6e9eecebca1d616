#include "engine/Uncaught.h"

#include <memory>
#include <mutex>
#include <vector>

namespace engine {

namespace {

struct Entry {
  Uncaught::Token token;
  Uncaught::Handler fn;
  std::recursive_mutex mutex;  // serialises calls (a handler may raise again); Unsubscribe waits on it
  bool active = true;   // guarded by mutex
};

struct Registry {
  std::mutex mutex;
  std::vector<std::shared_ptr<Entry>> entries;  // guarded by mutex
  Uncaught::Token next = 1;                     // guarded by mutex
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

Uncaught::Token Uncaught::Subscribe(Handler handler) {
  auto e = std::make_shared<Entry>();
  e->fn = std::move(handler);
  std::lock_guard lock(registry().mutex);
  e->token = registry().next++;
  registry().entries.push_back(e);
  return e->token;
}

void Uncaught::Unsubscribe(Token token) {
  std::shared_ptr<Entry> found;
  {
    std::lock_guard lock(registry().mutex);
    auto& list = registry().entries;
    for (auto it = list.begin(); it != list.end(); ++it)
      if ((*it)->token == token) {
        found = *it;
        list.erase(it);
        break;
      }
  }
  if (!found) return;
  std::lock_guard lock(found->mutex);
  found->active = false;
}

void Uncaught::Raise(const std::exception_ptr& error) {
  if (!error) return;
  std::vector<std::shared_ptr<Entry>> list;
  {
    std::lock_guard lock(registry().mutex);
    list = registry().entries;
  }
  for (const auto& e : list) {
    std::lock_guard lock(e->mutex);
    if (!e->active) continue;
    try {
      e->fn(error);
    } catch (...) {
    }
  }
}

}  // namespace engine
