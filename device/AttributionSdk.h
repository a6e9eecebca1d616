#pragma once
// Stand-in of the attribution SDK: rich events (a name and an ordered map of text to optional
// text), the currency code, the customer user id, the device id and the uninstall token.
// Every call is recorded (SdkRecord "attribution"). Safe to call from any thread.

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace device {

class AttributionSdk {
 public:
  using Values = std::vector<std::pair<std::string, std::optional<std::string>>>;
  struct Event {
    std::string name;
    Values values;
  };

  static AttributionSdk& Get();
  void Reset();

  void TrackEvent(const std::string& name, const Values& values);
  void SetCurrencyCode(const std::string& code);
  void SetCustomerUserId(const std::string& id);
  std::string GetAppsFlyerId();
  void UpdateServerUninstallToken(const std::string& token);

  // ---- the test's side ----
  void SetDeviceId(std::string id);
  std::vector<Event> events() const;
  std::vector<std::string> uninstallTokens() const;
  std::string currencyCode() const;
  std::string customerUserId() const;

 private:
  AttributionSdk() = default;
  mutable std::mutex mutex_;
  std::vector<Event> events_;             // guarded by mutex_
  std::vector<std::string> tokens_;       // guarded by mutex_
  std::string currency_, customer_;       // guarded by mutex_
  std::string deviceId_ = "1700000000000-1234567890123456789";  // guarded by mutex_
};

}  // namespace device
