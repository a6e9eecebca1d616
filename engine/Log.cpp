#include "engine/Log.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

namespace {

// One subscriber; `mutex` serialises its calls and lets Unsubscribe wait for a call in
// flight. Recursive, so the subscriber may log or unsubscribe itself.
struct Entry {
  Log::Token token;
  Log::Subscriber fn;
  std::recursive_mutex mutex;
  bool active = true;  // guarded by mutex
};

struct Registry {
  std::mutex mutex;
  // Copy on write: a logging thread takes the current list and calls it without the lock.
  std::shared_ptr<const std::vector<std::shared_ptr<Entry>>> entries;  // guarded by mutex
  Log::Token next = 1;                                                 // guarded by mutex
};

// Set while this thread runs a subscriber: a line logged from inside one is dropped, so a
// subscriber can never recurse into itself or wait on another subscriber's lock.
thread_local bool t_delivering = false;

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Exception: return "Exception";
  }
  return "Info";
}

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }
void Log::Exception(std::string_view line) { Write(LogLevel::Exception, line); }

void Log::Write(LogLevel level, std::string_view line) {
  if (t_delivering) return;
  std::shared_ptr<const std::vector<std::shared_ptr<Entry>>> list;
  {
    std::lock_guard lock(registry().mutex);
    list = registry().entries;
  }
  if (!list) return;
  for (const auto& e : *list) {
    std::lock_guard lock(e->mutex);
    if (!e->active) continue;
    t_delivering = true;
    try {
      e->fn(level, line);
    } catch (...) {
      // A failing subscriber must not take the logging thread down with it.
    }
    t_delivering = false;
  }
}

Log::Token Log::Subscribe(Subscriber subscriber) {
  auto e = std::make_shared<Entry>();
  e->fn = std::move(subscriber);
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  e->token = r.next++;
  auto list = r.entries ? std::make_shared<std::vector<std::shared_ptr<Entry>>>(*r.entries)
                        : std::make_shared<std::vector<std::shared_ptr<Entry>>>();
  list->push_back(e);
  r.entries = std::move(list);
  return e->token;
}

void Log::Unsubscribe(Token token) {
  std::shared_ptr<Entry> gone;
  {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (!r.entries) return;
    auto list = std::make_shared<std::vector<std::shared_ptr<Entry>>>(*r.entries);
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& e) { return e->token == token; });
    if (it == list->end()) return;
    gone = *it;
    list->erase(it);
    r.entries = std::move(list);
  }
  // Taken outside the registry lock: waits for a call in flight on another thread.
  std::lock_guard lock(gone->mutex);
  gone->active = false;
}

}  // namespace engine
