#pragma once
// Stand-in of the social SDK: initialisation, login state and the current token, logins with
// read or publish permissions, logout, app events and purchases, app requests, feed and link
// shares, the app link, the deferred app link and the share dialog mode. Every call is
// recorded (SdkRecord "social"; no token text); results are held per call until the test
// answers them, on the main thread or from a worker. Safe to call from any thread.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace device {

class SocialSdk {
 public:
  // What every result carries; `present` false is a result that never came (null).
  struct Result {
    bool present = true;
    std::string error;
    bool cancelled = false;
    std::string raw;
  };
  struct AccessToken {
    std::string userId;
    std::string token;
  };
  using Params = std::vector<std::pair<std::string, std::string>>;
  using ResultHandler = std::function<void(const Result&)>;
  struct AppEvent {
    std::string name;
    std::optional<float> valueToSum;
    Params params;
    bool purchase = false;
    std::string currency;
  };

  static SocialSdk& Get();
  void Reset();

  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame);
  bool IsInitialized();
  bool IsLoggedIn();
  std::optional<AccessToken> CurrentAccessToken();
  void LogInWithReadPermissions(const std::vector<std::string>& permissions, ResultHandler done);
  void LogInWithPublishPermissions(const std::vector<std::string>& permissions, ResultHandler done);
  void LogOut();
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const Params& params);
  void LogPurchase(float amount, const std::string& currency, const Params& params);
  void AppRequest(const std::string& message, int actionType, const std::string& objectId,
                  const std::vector<std::string>& to, const std::string& data, const std::string& title,
                  ResultHandler done);
  void FeedShare(const std::string& toId, const std::string& link, const std::string& linkName,
                 const std::string& linkCaption, const std::string& linkDescription, const std::string& picture,
                 const std::string& mediaSource, ResultHandler done);
  void ShareLink(const std::string& contentUrl, const std::string& title, const std::string& description,
                 const std::string& photoUrl, ResultHandler done);
  void GetAppLink(ResultHandler done);
  // Answers at once with the deferred link's target URL ("" when none).
  void FetchDeferredAppLink(std::function<void(const std::string& targetUrl)> done);
  void SetShareDialogMode(const std::string& mode);

  // ---- the test's side ----
  void SetInitialized(bool on);
  // A user logged in with this token, or nobody.
  void SetLoggedIn(std::optional<AccessToken> token);
  void SetDeferredTarget(std::string url);
  bool FireInitComplete(bool fromWorker);
  // Answers the oldest held result of `method` ("LogInWithReadPermissions", "FeedShare", ...).
  bool Answer(const std::string& method, const Result& result, bool fromWorker);
  int pending(const std::string& method) const;
  std::vector<AppEvent> appEvents() const;
  std::string shareDialogMode() const;

 private:
  SocialSdk() = default;
  void Hold(const char* method, ResultHandler done);

  mutable std::mutex mutex_;
  std::function<void()> initComplete_;                          // guarded by mutex_
  bool initialized_ = false;                                    // guarded by mutex_
  std::optional<AccessToken> token_;                            // guarded by mutex_
  std::string deferred_;                                        // guarded by mutex_
  std::string dialogMode_;                                      // guarded by mutex_
  std::vector<std::pair<std::string, ResultHandler>> pending_;  // guarded by mutex_
  std::vector<AppEvent> events_;                                // guarded by mutex_
};

}  // namespace device
