/*
 * Each SDK call is passed to SdkRecord first and then kept in the single instance's fields under
 * mutex_. Reset, SetDeviceId and the const getters touch the fields without leaving a record. The
 * getters return copies, so a caller can walk a list while other threads go on adding to it.
 */
#include "device/AttributionSdk.h"

#include "device/SdkRecord.h"

namespace device {

AttributionSdk& AttributionSdk::Get() {
  static AttributionSdk sdk;
  return sdk;
}

void AttributionSdk::Reset() {
  std::lock_guard lock(mutex_);
  events_.clear();
  tokens_.clear();
  currency_.clear();
  customer_.clear();
  // Has to equal the member's initial value in the header, or an instance after Reset would answer
  // a different id from a fresh one.
  deviceId_ = "1700000000000-1234567890123456789";
}

void AttributionSdk::TrackEvent(const std::string& name, const Values& values) {
  JavaArgs args{name};
  for (const auto& [k, v] : values) {
    // Flattens the pairs behind the name: buy with {a: 1, b: nothing} is recorded as buy, a, 1, b,
    // null.
    args.emplace_back(k);
    args.push_back(v ? JavaValue(*v) : JavaValue::Null());
  }
  SdkRecord::Add("attribution", "TrackEvent", std::move(args));
  std::lock_guard lock(mutex_);
  events_.push_back({name, values});
}

void AttributionSdk::SetCurrencyCode(const std::string& code) {
  SdkRecord::Add("attribution", "SetCurrencyCode", {code});
  std::lock_guard lock(mutex_);
  currency_ = code;
}

void AttributionSdk::SetCustomerUserId(const std::string& id) {
  SdkRecord::Add("attribution", "SetCustomerUserId", {id});
  std::lock_guard lock(mutex_);
  customer_ = id;
}

std::string AttributionSdk::GetAppsFlyerId() {
  SdkRecord::Add("attribution", "GetAppsFlyerId");
  std::lock_guard lock(mutex_);
  return deviceId_;
}

// The full token goes to tokens_, where uninstallTokens() can read it.
void AttributionSdk::UpdateServerUninstallToken(const std::string& token) {
  // By its length only: the record may be written to a file.
  SdkRecord::Add("attribution", "UpdateServerUninstallToken", {std::int32_t(token.size())});
  std::lock_guard lock(mutex_);
  tokens_.push_back(token);
}

void AttributionSdk::SetDeviceId(std::string id) {
  std::lock_guard lock(mutex_);
  deviceId_ = std::move(id);
}

std::vector<AttributionSdk::Event> AttributionSdk::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<std::string> AttributionSdk::uninstallTokens() const {
  std::lock_guard lock(mutex_);
  return tokens_;
}

std::string AttributionSdk::currencyCode() const {
  std::lock_guard lock(mutex_);
  return currency_;
}

std::string AttributionSdk::customerUserId() const {
  std::lock_guard lock(mutex_);
  return customer_;
}

}  // namespace device
