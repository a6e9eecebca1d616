#pragma once
// Stand-in of the cloud SDK: the dependency check, received dynamic links, short links,
// analytics events and messaging (token and message events, a token request). Every call is
// recorded (SdkRecord "cloud"); answers are held until the test fires them, on the main
// thread or from a worker, except the dependency check, which by default answers "Available"
// from a worker at once. Handlers run without the stand-in's lock held. Safe to call from
// any thread.

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace device {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
                              UnavailablePermission, UnavailableUpdating, UnavailableUpdateRequired, UnavailableOther };
const char* DependencyStatusName(DependencyStatus status);
std::optional<DependencyStatus> DependencyStatusFromName(const std::string& name);

class CloudSdk {
 public:
  struct ShortLinkRequest {
    std::string longLink;
    std::string domainPrefix;
    std::string iosBundleId;
    std::string iosMinimumVersion;
    std::string appStoreId;
    std::optional<std::string> iosFallbackUrl;
    std::string androidPackageName;
    int androidMinimumVersion = 0;
    std::optional<std::string> androidFallbackUrl;
    bool unguessablePath = false;
  };
  struct ShortLinkResult {
    enum class Outcome { Success, Cancelled, Failed } outcome = Outcome::Success;
    std::string url;                    // absolute
    std::vector<std::string> warnings;
    std::string error;                  // the failure's full text
  };
  struct Param {
    std::string name;
    std::variant<std::string, double> value;
  };
  struct Event {
    std::string name;
    std::vector<Param> params;
  };
  struct Message {
    std::string from;
    std::optional<std::string> messageId;
    std::optional<std::pair<std::string, std::string>> notification;  // title, body
    std::map<std::string, std::string> data;
  };

  static CloudSdk& Get();
  // Forgets handlers, pending answers and events; the check answers "Available" again.
  void Reset();

  // ---- the SDK's side ----
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);
  void SubscribeDynamicLinks(std::function<void(const std::string& link)> handler);
  void GetShortLink(const ShortLinkRequest& request, std::function<void(const ShortLinkResult&)> done);
  void LogEvent(const std::string& name, std::vector<Param> params);
  void SubscribeTokenReceived(std::function<void(const std::string&)> handler);
  void SubscribeMessageReceived(std::function<void(const Message&)> handler);
  // The token, or nothing when the request failed.
  void RequestToken(std::function<void(const std::optional<std::string>&)> done);

  // ---- the test's side ----
  // The status the check answers at once from a worker; nothing holds the check.
  void SetAutoDependencyStatus(std::optional<DependencyStatus> status);
  // Answers the oldest held check; false when none is held.
  bool AnswerDependencies(DependencyStatus status, bool fromWorker);
  // Delivers a link to every link subscriber; answers how many there were.
  int SendDynamicLink(const std::string& link, bool fromWorker);
  bool AnswerShortLink(const ShortLinkResult& result, bool fromWorker);
  int SendToken(const std::string& token, bool fromWorker);
  int SendMessage(const Message& message, bool fromWorker);
  bool AnswerToken(const std::optional<std::string>& token, bool fromWorker);

  std::vector<Event> events() const;
  std::vector<ShortLinkRequest> shortLinkRequests() const;
  int pendingShortLinks() const;

 private:
  CloudSdk() = default;
  template <class F>
  std::optional<F> TakeFirst(std::vector<F>& list);
  // Calls every handler of `list` (copied under the lock) with `arg`, here or from a worker.
  template <class H, class A>
  int Broadcast(const std::vector<H>& list, const A& arg, bool fromWorker);

  mutable std::mutex mutex_;
  std::optional<DependencyStatus> autoStatus_ = DependencyStatus::Available;  // guarded by mutex_
  std::vector<std::function<void(DependencyStatus)>> checks_;
  std::vector<std::function<void(const std::string&)>> linkHandlers_;
  std::vector<std::function<void(const ShortLinkResult&)>> shortLinks_;
  std::vector<ShortLinkRequest> shortLinkRequests_;
  std::vector<Event> events_;
  std::vector<std::function<void(const std::string&)>> tokenHandlers_;
  std::vector<std::function<void(const Message&)>> messageHandlers_;
  std::vector<std::function<void(const std::optional<std::string>&)>> tokenRequests_;
};

}  // namespace device
