/*
 * Plays the social service for a test: app calls are recorded and then change or read state under
 * one mutex, while calls with a result handler park it in a queue. The test's side later picks a
 * handler by method name and runs it through RunOn. The deferred link is the exception, answered
 * within the call itself. Recording comes before the mutex is taken, so the record's lock and this
 * one are never held together, and handlers run with the mutex released.
 */
#include "device/SocialSdk.h"

#include "device/SdkRecord.h"

namespace device {

namespace {
void Record(const char* method, JavaArgs args = {}) { SdkRecord::Add("social", method, std::move(args)); }
// Flattens the pairs in order, duplicates included: {level, 3} and {mode, hard} become the list
// "level=3", "mode=hard".
JavaValue ParamsValue(const SocialSdk::Params& params) {
  std::vector<std::string> flat;
  for (const auto& [k, v] : params) flat.push_back(k + "=" + v);
  return JavaValue(std::move(flat));
}
}  // namespace

SocialSdk& SocialSdk::Get() {
  static SocialSdk sdk;
  return sdk;
}

// Held handlers are dropped without being called, so a later Answer for them returns false.
void SocialSdk::Reset() {
  std::lock_guard lock(mutex_);
  initComplete_ = {};
  initialized_ = false;
  token_.reset();
  deferred_.clear();
  dialogMode_.clear();
  pending_.clear();
  events_.clear();
}

// Only stores the callback; FireInitComplete runs it. A second Init replaces the first callback,
// and the second parameter is ignored.
void SocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
  Record("Init");
  std::lock_guard lock(mutex_);
  initComplete_ = std::move(onInitComplete);
}

bool SocialSdk::IsInitialized() {
  std::lock_guard lock(mutex_);
  return initialized_;
}

bool SocialSdk::IsLoggedIn() {
  Record("IsLoggedIn");
  std::lock_guard lock(mutex_);
  return token_.has_value();
}

std::optional<SocialSdk::AccessToken> SocialSdk::CurrentAccessToken() {
  Record("CurrentAccessToken");
  std::lock_guard lock(mutex_);
  return token_;
}

// Appending keeps the queue in call order, which lets Answer find the oldest entry from the front.
// The name given here is the one a test must pass to Answer and pending.
void SocialSdk::Hold(const char* method, ResultHandler done) {
  std::lock_guard lock(mutex_);
  pending_.emplace_back(method, std::move(done));
}

void SocialSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions, ResultHandler done) {
  Record("LogInWithReadPermissions", {permissions});
  Hold("LogInWithReadPermissions", std::move(done));
}

void SocialSdk::LogInWithPublishPermissions(const std::vector<std::string>& permissions, ResultHandler done) {
  Record("LogInWithPublishPermissions", {permissions});
  Hold("LogInWithPublishPermissions", std::move(done));
}

void SocialSdk::LogOut() {
  Record("LogOut");
  std::lock_guard lock(mutex_);
  token_.reset();
}

void SocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum, const Params& params) {
  // A missing value is recorded as null, which keeps it distinct from a real 0.
  Record("LogAppEvent", {name, valueToSum ? JavaValue(double(*valueToSum)) : JavaValue::Null(), ParamsValue(params)});
  std::lock_guard lock(mutex_);
  events_.push_back({name, valueToSum, params, false, ""});
}

void SocialSdk::LogPurchase(float amount, const std::string& currency, const Params& params) {
  Record("LogPurchase", {double(amount), currency, ParamsValue(params)});
  std::lock_guard lock(mutex_);
  // A purchase shares the event list: its name is empty, the purchase flag is set and the amount
  // takes the place of the value to sum.
  events_.push_back({"", amount, params, true, currency});
}

void SocialSdk::AppRequest(const std::string& message, int actionType, const std::string& objectId,
                           const std::vector<std::string>& to, const std::string& data, const std::string& title,
                           ResultHandler done) {
  Record("AppRequest", {message, std::int32_t(actionType), objectId, to, data, title});
  Hold("AppRequest", std::move(done));
}

void SocialSdk::FeedShare(const std::string& toId, const std::string& link, const std::string& linkName,
                          const std::string& linkCaption, const std::string& linkDescription,
                          const std::string& picture, const std::string& mediaSource, ResultHandler done) {
  Record("FeedShare", {toId, link, linkName, linkCaption, linkDescription, picture, mediaSource});
  Hold("FeedShare", std::move(done));
}

void SocialSdk::ShareLink(const std::string& contentUrl, const std::string& title, const std::string& description,
                          const std::string& photoUrl, ResultHandler done) {
  Record("ShareLink", {contentUrl, title, description, photoUrl});
  Hold("ShareLink", std::move(done));
}

void SocialSdk::GetAppLink(ResultHandler done) {
  Record("GetAppLink");
  Hold("GetAppLink", std::move(done));
}

// The target is copied out first because `done` runs on this thread before the call returns and
// may call back into this class, which would deadlock on the non-recursive mutex.
void SocialSdk::FetchDeferredAppLink(std::function<void(const std::string&)> done) {
  Record("FetchDeferredAppLink");
  std::string target;
  {
    std::lock_guard lock(mutex_);
    target = deferred_;
  }
  done(target);
}

void SocialSdk::SetShareDialogMode(const std::string& mode) {
  Record("SetShareDialogMode", {mode});
  std::lock_guard lock(mutex_);
  dialogMode_ = mode;
}

void SocialSdk::SetInitialized(bool on) {
  std::lock_guard lock(mutex_);
  initialized_ = on;
}

void SocialSdk::SetLoggedIn(std::optional<AccessToken> token) {
  std::lock_guard lock(mutex_);
  token_ = std::move(token);
}

void SocialSdk::SetDeferredTarget(std::string url) {
  std::lock_guard lock(mutex_);
  deferred_ = std::move(url);
}

// The callback is copied rather than moved, so it can fire again. False means no callback is
// stored. The initialized flag is not touched here; SetInitialized sets it separately.
bool SocialSdk::FireInitComplete(bool fromWorker) {
  std::function<void()> done;
  {
    std::lock_guard lock(mutex_);
    done = initComplete_;
  }
  if (!done) return false;
  RunOn(fromWorker, done);
  return true;
}

// With FeedShare A, GetAppLink B and FeedShare C held, answering "FeedShare" runs A and leaves B
// and C. The entry is removed before its handler runs, so a handler that makes the same request
// again queues a new entry instead of meeting its own.
bool SocialSdk::Answer(const std::string& method, const Result& result, bool fromWorker) {
  ResultHandler done;
  {
    std::lock_guard lock(mutex_);
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
      if (it->first == method) {
        done = std::move(it->second);
        pending_.erase(it);
        // The erase invalidates the iterator, so the loop must stop here.
        break;
      }
  }
  if (!done) return false;
  // Capturing by reference works because RunOn returns only after the handler has finished, even
  // on a worker.
  RunOn(fromWorker, [&] { done(result); });
  return true;
}

int SocialSdk::pending(const std::string& method) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  // Each match adds 1, as the comparison converts to 0 or 1.
  for (const auto& p : pending_) n += p.first == method;
  return n;
}

std::vector<SocialSdk::AppEvent> SocialSdk::appEvents() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::string SocialSdk::shareDialogMode() const {
  std::lock_guard lock(mutex_);
  return dialogMode_;
}

}  // namespace device
