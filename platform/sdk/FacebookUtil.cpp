/*
 * Puts the social SDK's asynchronous answers behind script functions. A request first stores its
 * function in the static slot of its kind, then hands the SDK a handler that knows only that slot.
 * The answer is posted to the main thread, turned into a code and two texts by Rule, and passed to
 * whatever function the slot then holds. Login is the exception: a session with a current token is
 * answered at once, without the slot.
 */
#include "platform/sdk/FacebookUtil.h"

#include <stdexcept>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/TransferCore.h"
#include "platform/sdk/MainThread.h"

namespace hostcore {

namespace {

using Sdk = device::SocialSdk;

// The kept function is read when the result is delivered, not when the request was made.
Sdk::ResultHandler DeliverTo(script::LuaFunction* kept) {
  // Captures the slot's address, which stays valid because the slots are static members. The
  // result is copied into the posted task, since that task runs after the handler has returned.
  return [kept](const Sdk::Result& result) {
    PostToMain([kept, result] {
      const FacebookUtil::Outcome o = FacebookUtil::Rule(result);
      if (*kept) kept->Call(o.code, o.first, o.second);
    });
  };
}

Sdk::Params ParamsOf(const std::string& eventValues) {
  engine::Json doc;
  std::string error;
  Sdk::Params params;
  // Text that does not parse, or is not an object, gives an empty list, so the event or purchase
  // is still logged, only without parameters.
  if (!engine::Json::Parse(eventValues, doc, error) || !doc.IsObject()) return params;
  for (const auto& [name, value] : doc.members()) params.emplace_back(name, value.Text());
  return params;
}

void CheckUrl(const char* operation, const char* what, const std::string& text) {
  if (!engine::TransferCore::IsAbsoluteUrl(text))
    throw std::invalid_argument(std::string("FacebookUtil.") + operation + ": " + what + " is not an absolute URL");
}

void InitComplete() {
  // With no kept function the step ends here: the deferred link is not fetched and the share
  // dialog mode is not set.
  if (!FacebookUtil::initCB) return;
  FacebookUtil::initCB.Call(Sdk::Get().IsInitialized() ? 0 : 1);
  Sdk::Get().FetchDeferredAppLink([](const std::string& target) {
    PostToMain([target] {
      engine::Log::Info("Facebook DeepLinkCallback:" + target);
      // An empty target leaves the earlier link in place.
      if (!target.empty()) FacebookUtil::defferedLink = target;
    });
  });
  Sdk::Get().SetShareDialogMode("Native");
}

}  // namespace

// The order of the tests decides: an error outranks a cancellation, so error "x" with cancelled
// set gives (1, "x", ""). A cancelled result carries its raw text in the first text, a successful
// one in the second. A result with neither error, cancellation nor raw text counts as failed.
FacebookUtil::Outcome FacebookUtil::Rule(const Sdk::Result& r) {
  if (!r.present) return {FAILED, "", ""};
  if (!r.error.empty()) return {FAILED, r.error, ""};
  if (r.cancelled) return {CANCEL, r.raw, ""};
  if (!r.raw.empty()) return {SUCCESS, "", r.raw};
  return {FAILED, "", ""};
}

void FacebookUtil::Init(script::LuaFunction cb) {
  initCB = std::move(cb);
  Sdk::Get().Init([] { PostToMain(&InitComplete); }, [](bool) {});
}

void FacebookUtil::LogIn(const std::vector<std::string>& table, script::LuaFunction cb) {
  Sdk& sdk = Sdk::Get();
  if (sdk.IsLoggedIn()) {
    // A session without a current token falls through to a fresh login.
    if (const auto token = sdk.CurrentAccessToken()) {
      if (cb) {
        // Built as JSON, so an id or token with a quote cannot change the object's shape.
        engine::Json answer = engine::Json::Object();
        answer.Set("user_id", token->userId);
        answer.Set("access_token", token->token);
        cb.Call(int(SUCCESS), std::string(), answer.Dump());
      }
      // Returns even without a function; loginCB is untouched, so a login still under way keeps
      // its own.
      return;
    }
  }
  loginCB = std::move(cb);
  sdk.LogInWithReadPermissions(table, DeliverTo(&loginCB));
}

// The login behaviour is accepted but ignored; both forms act alike.
void FacebookUtil::LogIn(const std::string&, const std::vector<std::string>& table, script::LuaFunction cb) {
  LogIn(table, std::move(cb));
}

void FacebookUtil::LogInForPublish(const std::vector<std::string>& table, script::LuaFunction cb) {
  loginCB = std::move(cb);
  Sdk::Get().LogInWithPublishPermissions(table, DeliverTo(&loginCB));
}

void FacebookUtil::LogInForPublish(const std::string&, const std::vector<std::string>& table, script::LuaFunction cb) {
  LogInForPublish(table, std::move(cb));
}

void FacebookUtil::LogOut() { Sdk::Get().LogOut(); }

void FacebookUtil::LogAppEvent(const std::string& appEventName, const std::string& eventValues) {
  // The nullopt stands for no numeric value; the event carries only its name and parameters.
  Sdk::Get().LogAppEvent(appEventName, std::nullopt, ParamsOf(eventValues));
}

void FacebookUtil::LogPurchase(float logPurchase, const std::string& currency, const std::string& eventValues) {
  Sdk::Get().LogPurchase(logPurchase, currency, ParamsOf(eventValues));
}

void FacebookUtil::AppRequest(const std::string& message, int actionType, const std::string& objectId,
                              const std::vector<std::string>& to, const std::string& data, const std::string& title,
                              script::LuaFunction cb) {
  apprequestCB = std::move(cb);
  Sdk::Get().AppRequest(message, actionType, objectId, to, data, title, DeliverTo(&apprequestCB));
}

void FacebookUtil::FeedShare(const std::string& toId, const std::string& link, const std::string& linkName,
                             const std::string& linkCaption, const std::string& linkDescription,
                             const std::string& picture, const std::string& mediaSource, script::LuaFunction cb) {
  shareCB = std::move(cb);
  // Both checks come before the SDK call, so a bad picture stops the share even when the link is
  // good.
  CheckUrl("FeedShare", "the link", link);
  CheckUrl("FeedShare", "the picture", picture);
  Sdk::Get().FeedShare(toId, link, linkName, linkCaption, linkDescription, picture, mediaSource, DeliverTo(&shareCB));
}

void FacebookUtil::ShareLink(const std::string& contentURL, const std::string& contentTitle,
                             const std::string& contentDescription, const std::string& photoURL,
                             script::LuaFunction cb) {
  shareCB = std::move(cb);
  CheckUrl("ShareLink", "the content URL", contentURL);
  CheckUrl("ShareLink", "the photo URL", photoURL);
  Sdk::Get().ShareLink(contentURL, contentTitle, contentDescription, photoURL, DeliverTo(&shareCB));
}

void FacebookUtil::GetAppLink(script::LuaFunction cb) {
  getApplinkCB = std::move(cb);
  Sdk::Get().GetAppLink(DeliverTo(&getApplinkCB));
}

void FacebookUtil::Clear() {
  // A result arriving after this finds its slot empty and is dropped by the test in DeliverTo.
  initCB = loginCB = apprequestCB = shareCB = getApplinkCB = {};
  defferedLink.clear();
}

}  // namespace hostcore
