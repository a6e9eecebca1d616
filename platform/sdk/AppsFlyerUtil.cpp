/*
 * Hands script calls on to the single attribution SDK object that Get() returns and keeps no state
 * of its own. The setters and the id query pass straight through; only TrackRichEvent does work
 * first, turning JSON text into name and value pairs.
 */
#include "platform/sdk/AppsFlyerUtil.h"

#include <stdexcept>

#include "device/AttributionSdk.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace hostcore {

void AppsFlyerUtil::TrackRichEvent(const std::string& eventName, const std::string& eventValues) {
  engine::Json doc;
  std::string error;
  // Valid JSON is not enough: [1] parses but is no object, so it throws here, before anything is
  // logged or sent.
  if (!engine::Json::Parse(eventValues, doc, error) || !doc.IsObject())
    throw std::invalid_argument("AppsFlyerUtil.TrackRichEvent: the values are not a JSON object");
  device::AttributionSdk::Values values;
  // {"a":"x","n":5} gives a with "x" and n with no value; the 5 is not turned into text.
  for (const auto& [name, value] : doc.members())
    values.emplace_back(name, value.IsString() ? std::optional<std::string>(value.AsString()) : std::nullopt);
  for (const auto& [name, value] : values) engine::Log::Info(name + "=" + value.value_or(""));
  device::AttributionSdk::Get().TrackEvent(eventName, values);
}

void AppsFlyerUtil::SetCurrencyCode(const std::string& currencyCode) {
  device::AttributionSdk::Get().SetCurrencyCode(currencyCode);
}

void AppsFlyerUtil::SetCustomerUserID(const std::string& customerUserID) {
  device::AttributionSdk::Get().SetCustomerUserId(customerUserID);
}

std::string AppsFlyerUtil::GetAppsFlyerId() { return device::AttributionSdk::Get().GetAppsFlyerId(); }

void AppsFlyerUtil::UpdateServerUninstallToken(const std::string& token) {
  device::AttributionSdk::Get().UpdateServerUninstallToken(token);
}

}  // namespace hostcore
