/*
 * Keeps permission states and the request log in one store behind one mutex, which each public
 * method takes for its whole run.
 */
#include "device/Permissions.h"

#include <map>
#include <mutex>

namespace device {

namespace {
struct Store {
  std::mutex mutex;
  std::map<std::string, Permissions::State> states;
  std::vector<std::string> requests;
};
Store& S() {
  static Store s;
  return s;
}
}  // namespace

bool Permissions::HasUserAuthorizedPermission(const std::string& name) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  auto it = s.states.find(name);
  // A name without an entry counts as granted; GrantedOnRequest still reads as not granted.
  return it == s.states.end() || it->second == Permissions::State::Granted;
}

void Permissions::RequestUserPermission(const std::string& name) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  // Logged whatever the state, so repeats and already granted names appear too.
  s.requests.push_back(name);
  // Only GrantedOnRequest changes; a refused permission stays refused however often it is
  // requested.
  if (auto it = s.states.find(name); it != s.states.end() && it->second == Permissions::State::GrantedOnRequest)
    it->second = Permissions::State::Granted;
}

void Permissions::Set(const std::string& name, State state) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  s.states[name] = state;
}

std::vector<std::string> Permissions::requests() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return s.requests;
}

void Permissions::Reset() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  s.states.clear();
  s.requests.clear();
}

}  // namespace device
