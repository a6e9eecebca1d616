/*
 * Gives scripts analytics events, dynamic links, short links and push topics. Event and short-link
 * requests arrive as JSON text and are checked in full before the SDK is called, so bad input
 * throws and sends nothing. A short-link request parks its script function under a number, and
 * only that number travels through the SDK's continuation; the function is looked up again on the
 * main thread. The last dynamic link is shared between threads under its own lock.
 */
#include "platform/sdk/FirebaseUtil.h"

#include <charconv>
#include <map>
#include <mutex>
#include <stdexcept>

#include "device/CloudSdk.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/TransferCore.h"
#include "platform/android/AndroidSDKManager.h"
#include "platform/sdk/FirebaseManager.h"
#include "platform/sdk/GooglePlayUtil.h"
#include "platform/sdk/MainThread.h"
#include "startup/AppInfo.h"

namespace hostcore {

namespace {

// FirebaseManager's link listener writes the link from an SDK thread while scripts read it, hence
// the lock and the copy that GetDynamicLink returns.
std::mutex g_linkMutex;
std::string g_dynamicLink;  // guarded by g_linkMutex

// Short-link functions by request number; main thread only.
std::map<int, script::LuaFunction>& Pending() {
  static std::map<int, script::LuaFunction> m;
  return m;
}
int g_nextRequest = 1;

engine::Json ObjectOf(const char* operation, const std::string& text) {
  engine::Json doc;
  std::string error;
  if (!engine::Json::Parse(text, doc, error) || !doc.IsObject())
    throw std::invalid_argument(std::string(operation) + ": the values are not a JSON object");
  return doc;
}

std::string Member(const engine::Json& doc, const char* name, const std::string& fallback) {
  // The fallback applies only when the member is absent; one that is present but empty stays
  // empty.
  return doc.Has(name) ? doc[name].Text() : fallback;
}

void CheckLink(const std::string& link, const char* what) {
  const std::string why = engine::TransferCore::CheckUrl(link);
  if (!why.empty()) throw std::invalid_argument(std::string("FirebaseUtil.CreateShortDynamicLink: ") + what + ": " + why);
}

}  // namespace

bool FirebaseUtil::IsInitialized() { return FirebaseManager::IsInitialized(); }

void FirebaseUtil::LogEvent(const std::string& appEventName, const std::string& eventValues) {
  const engine::Json doc = ObjectOf("FirebaseUtil.LogEvent", eventValues);
  std::vector<device::CloudSdk::Param> params;
  for (const auto& [name, value] : doc.members()) {
    // Parameters are sent only after the loop, so one null value rejects the whole event.
    if (value.IsNull()) throw std::invalid_argument("FirebaseUtil.LogEvent: the value of \"" + name + "\" is null");
    params.push_back({name, value.Text()});
  }
  // The values are checked before this test, so malformed ones throw even while the SDK is not up;
  // well-formed events are then dropped silently.
  if (IsInitialized()) device::CloudSdk::Get().LogEvent(appEventName, std::move(params));
}

// The third argument, the event values, is ignored: only currency and amount are sent.
void FirebaseUtil::LogPurchase(double logPurchase, const std::string& currency, const std::string&) {
  if (!IsInitialized()) return;
  device::CloudSdk::Get().LogEvent("purchase", {{"currency", currency}, {"value", logPurchase}});
}

void FirebaseUtil::SetDynamicLink(const std::string& link) {
  std::lock_guard lock(g_linkMutex);
  g_dynamicLink = link;
}

std::string FirebaseUtil::GetDynamicLink() {
  std::lock_guard lock(g_linkMutex);
  return g_dynamicLink;
}

bool FirebaseUtil::CreateShortDynamicLink(const std::string& jsonStr, script::LuaFunction callback) {
  const engine::Json doc = ObjectOf("FirebaseUtil.CreateShortDynamicLink", jsonStr);
  if (!doc.Has("dynamicLink"))
    throw std::invalid_argument("FirebaseUtil.CreateShortDynamicLink: the request has no \"dynamicLink\"");
  device::CloudSdk::ShortLinkRequest r;
  r.longLink = doc["dynamicLink"].Text();
  r.domainPrefix = Member(doc, "urlPrefix", defaultLinkPrefix);
  r.androidPackageName = Member(doc, "androidAppIdentifier", AppInfo::PackageName);
  r.iosBundleId = Member(doc, "iosAppIdentifier", AppInfo::PackageName);
  const std::string minVersion = Member(doc, "androidMinVersion", "0");
  const char* end = minVersion.data() + minVersion.size();
  const auto [ptr, ec] = std::from_chars(minVersion.data(), end, r.androidMinimumVersion);
  // The whole text must be one number in range: "21" passes, "21a" stops at the "a" with ptr short
  // of the end, and "3000000000" overflows 32 bits. A leading space or plus sign fails too, as
  // from_chars skips neither.
  if (ec != std::errc() || ptr != end || minVersion.empty())
    throw std::invalid_argument("FirebaseUtil.CreateShortDynamicLink: \"androidMinVersion\" is not a 32-bit integer");
  r.iosMinimumVersion = Member(doc, "iosMinVersion", "0");
  r.appStoreId = Member(doc, "appStoreId", "");
  // An empty fallback URL counts as none, so it stays unset and skips the link check below.
  if (std::string s = Member(doc, "androidFallbackUrl", ""); !s.empty()) r.androidFallbackUrl = s;
  if (std::string s = Member(doc, "iosFallbackUrl", ""); !s.empty()) r.iosFallbackUrl = s;
  r.unguessablePath = true;
  CheckLink(r.longLink, "the link");
  if (r.androidFallbackUrl) CheckLink(*r.androidFallbackUrl, "the Android fallback URL");
  if (r.iosFallbackUrl) CheckLink(*r.iosFallbackUrl, "the iOS fallback URL");

  engine::Log::Info(r.longLink);
  const int id = g_nextRequest++;
  // Parked before the request goes out, so the answer cannot arrive ahead of it. Without a
  // function nothing is parked, and the answer is only logged.
  if (callback) Pending().emplace(id, std::move(callback));
  device::CloudSdk::Get().GetShortLink(r, [id](const device::CloudSdk::ShortLinkResult& result) {
    using Outcome = device::CloudSdk::ShortLinkResult::Outcome;
    std::optional<std::string> url;
    if (result.outcome == Outcome::Cancelled) {
      engine::Log::Error("GetShortLinkAsync was canceled.");
    } else if (result.outcome == Outcome::Failed) {
      engine::Log::Error("GetShortLinkAsync encountered an error: " + result.error);
    } else {
      engine::Log::Info("Generated short link " + result.url);
      url = result.url;
    }
    // The function is found (and dropped) on the main thread whatever the outcome.
    PostToMain([id, url] {
      auto it = Pending().find(id);
      // Nothing is found when no function was given or Clear ran in the meantime.
      if (it == Pending().end()) return;
      // Moved out and erased before the call, so a function that requests another short link or
      // calls Clear does not disturb an entry still in use.
      script::LuaFunction fn = std::move(it->second);
      Pending().erase(it);
      // A cancelled or failed request has no url: its function is dropped without being called, so
      // scripts get no failure signal.
      if (url && fn) fn.Call(*url);
    });
    if (url && !result.warnings.empty()) engine::Log::Info("Generate firebase DynamicShortLink Warnings...");
  });
  // True means only that the request was handed over; the link comes later through the function.
  return true;
}

std::optional<std::string> FirebaseUtil::GetToken() { return FirebaseManager::GetToken(); }

void FirebaseUtil::ReqToken() { AndroidBridge("FirebaseUtil.ReqToken").ReqFirebaseToken(); }
void FirebaseUtil::SubscribeTopic(const std::string& topic) {
  AndroidBridge("FirebaseUtil.SubscribeTopic").SubscribeFirebaseTopic(topic);
}
void FirebaseUtil::UnsubscribeTopic(const std::string& topic) {
  AndroidBridge("FirebaseUtil.UnsubscribeTopic").UnsubscribeFirebaseTopic(topic);
}

void FirebaseUtil::Clear() {
  // The request counter is not reset, so a late answer to an old request, say number 3, cannot
  // match a function parked afterwards under number 4.
  Pending().clear();
  SetDynamicLink("");
}

}  // namespace hostcore
