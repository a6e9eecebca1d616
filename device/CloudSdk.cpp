/*
 * Requests come in on the SDK's side, are recorded and leave their callback in a list; the test's
 * side later takes the callback out and runs it through RunOn. One-shot requests (dependency
 * check, short link, token) are answered oldest first and removed, while subscriptions stay and
 * get each broadcast until Reset. One mutex guards the lists, and it is released before a callback
 * runs, so a callback may call back into this class.
 */
#include "device/CloudSdk.h"

#include "device/SdkRecord.h"

namespace device {

namespace {
// Indexed by the enum's numeric value, so the order must follow DependencyStatus exactly; a new
// status needs its name at the same place here.
constexpr const char* kStatusNames[] = {"Available", "UnavailableDisabled", "UnavailableInvalid",
                                        "UnavailableMissing", "UnavailablePermission", "UnavailableUpdating",
                                        "UnavailableUpdateRequired", "UnavailableOther"};

void Record(const char* method, JavaArgs args = {}) { SdkRecord::Add("cloud", method, std::move(args)); }
}  // namespace

const char* DependencyStatusName(DependencyStatus status) { return kStatusNames[static_cast<int>(status)]; }

// The match is exact and case-sensitive. "UnavailableMissing" is found at index 3 and becomes the
// enumerator with value 3; an unknown or empty name gives nullopt.
std::optional<DependencyStatus> DependencyStatusFromName(const std::string& name) {
  for (int i = 0; i < int(std::size(kStatusNames)); ++i)
    if (name == kStatusNames[i]) return static_cast<DependencyStatus>(i);
  return std::nullopt;
}

CloudSdk& CloudSdk::Get() {
  static CloudSdk sdk;
  return sdk;
}

// Held callbacks are dropped without being called, so whoever waits for an answer gets none.
// Entries already in SdkRecord are not touched.
void CloudSdk::Reset() {
  std::lock_guard lock(mutex_);
  autoStatus_ = DependencyStatus::Available;
  checks_.clear();
  linkHandlers_.clear();
  shortLinks_.clear();
  shortLinkRequests_.clear();
  events_.clear();
  tokenHandlers_.clear();
  messageHandlers_.clear();
  tokenRequests_.clear();
}

// Moves the oldest callback out under the lock and hands it over, so the caller can run it
// unlocked and no second answer can reach it. An empty list gives nullopt.
template <class F>
std::optional<F> CloudSdk::TakeFirst(std::vector<F>& list) {
  std::lock_guard lock(mutex_);
  if (list.empty()) return std::nullopt;
  F f = std::move(list.front());
  list.erase(list.begin());
  return f;
}

void CloudSdk::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  Record("CheckAndFixDependencies");
  // Whether to answer or to hold is settled under the lock, and the answer is given after it.
  // `done` is moved into checks_ only when there is no status, so it is still whole for the call
  // below.
  std::optional<DependencyStatus> status;
  {
    std::lock_guard lock(mutex_);
    status = autoStatus_;
    if (!status) checks_.push_back(std::move(done));
  }
  // The lambda borrows `done` and `status` from this frame, so RunOn has to finish it before
  // returning.
  if (status) RunOn(true, [&] { done(*status); });
}

void CloudSdk::SubscribeDynamicLinks(std::function<void(const std::string&)> handler) {
  Record("SubscribeDynamicLinks");
  std::lock_guard lock(mutex_);
  linkHandlers_.push_back(std::move(handler));
}

void CloudSdk::GetShortLink(const ShortLinkRequest& r, std::function<void(const ShortLinkResult&)> done) {
  Record("GetShortLink",
         {r.longLink, r.domainPrefix, r.iosBundleId, r.iosMinimumVersion, r.appStoreId,
          r.iosFallbackUrl ? JavaValue(*r.iosFallbackUrl) : JavaValue::Null(), r.androidPackageName,
          std::int32_t(r.androidMinimumVersion),
          r.androidFallbackUrl ? JavaValue(*r.androidFallbackUrl) : JavaValue::Null(), r.unguessablePath});
  std::lock_guard lock(mutex_);
  // The request stays as history while its callback leaves shortLinks_ when answered: after two
  // requests and one answer, shortLinkRequests() has two entries and pendingShortLinks() is 1.
  shortLinkRequests_.push_back(r);
  shortLinks_.push_back(std::move(done));
}

void CloudSdk::LogEvent(const std::string& name, std::vector<Param> params) {
  JavaArgs args{name};
  for (const auto& p : params) {
    args.emplace_back(p.name);
    if (const auto* s = std::get_if<std::string>(&p.value)) args.emplace_back(*s);
    else args.emplace_back(std::get<double>(p.value));
  }
  // Must come after the loop has copied the parameters and before they are moved into events_
  // below.
  Record("LogEvent", std::move(args));
  std::lock_guard lock(mutex_);
  events_.push_back({name, std::move(params)});
}

void CloudSdk::SubscribeTokenReceived(std::function<void(const std::string&)> handler) {
  Record("SubscribeTokenReceived");
  std::lock_guard lock(mutex_);
  tokenHandlers_.push_back(std::move(handler));
}

void CloudSdk::SubscribeMessageReceived(std::function<void(const Message&)> handler) {
  Record("SubscribeMessageReceived");
  std::lock_guard lock(mutex_);
  messageHandlers_.push_back(std::move(handler));
}

void CloudSdk::RequestToken(std::function<void(const std::optional<std::string>&)> done) {
  Record("RequestToken");
  std::lock_guard lock(mutex_);
  tokenRequests_.push_back(std::move(done));
}

// Affects later checks; those already held still wait for AnswerDependencies.
void CloudSdk::SetAutoDependencyStatus(std::optional<DependencyStatus> status) {
  std::lock_guard lock(mutex_);
  autoStatus_ = status;
}

bool CloudSdk::AnswerDependencies(DependencyStatus status, bool fromWorker) {
  auto done = TakeFirst(checks_);
  if (!done) return false;
  RunOn(fromWorker, [&] { (*done)(status); });
  return true;
}

template <class H, class A>
int CloudSdk::Broadcast(const std::vector<H>& list, const A& arg, bool fromWorker) {
  // Works on a copy, so a handler may subscribe another one without a deadlock or a broken
  // iteration. The newcomer first hears the next broadcast and is not in the returned count.
  std::vector<H> handlers;
  {
    std::lock_guard lock(mutex_);
    handlers = list;
  }
  RunOn(fromWorker, [&] {
    for (auto& h : handlers) h(arg);
  });
  return int(handlers.size());
}

int CloudSdk::SendDynamicLink(const std::string& link, bool fromWorker) {
  return Broadcast(linkHandlers_, link, fromWorker);
}

bool CloudSdk::AnswerShortLink(const ShortLinkResult& result, bool fromWorker) {
  auto done = TakeFirst(shortLinks_);
  if (!done) return false;
  RunOn(fromWorker, [&] { (*done)(result); });
  return true;
}

int CloudSdk::SendToken(const std::string& token, bool fromWorker) {
  return Broadcast(tokenHandlers_, token, fromWorker);
}

int CloudSdk::SendMessage(const Message& message, bool fromWorker) {
  return Broadcast(messageHandlers_, message, fromWorker);
}

// Two kinds of "nothing": an empty token is delivered to the callback as a failed request, while a
// false return means that no request was waiting.
bool CloudSdk::AnswerToken(const std::optional<std::string>& token, bool fromWorker) {
  auto done = TakeFirst(tokenRequests_);
  if (!done) return false;
  RunOn(fromWorker, [&] { (*done)(token); });
  return true;
}

std::vector<CloudSdk::Event> CloudSdk::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<CloudSdk::ShortLinkRequest> CloudSdk::shortLinkRequests() const {
  std::lock_guard lock(mutex_);
  return shortLinkRequests_;
}

int CloudSdk::pendingShortLinks() const {
  std::lock_guard lock(mutex_);
  return int(shortLinks_.size());
}

}  // namespace device
