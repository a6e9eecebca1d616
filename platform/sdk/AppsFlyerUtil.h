#pragma once
// AppsFlyerUtil: events, currency, customer id, device id and the uninstall token of the
// attribution SDK. Event values come as a JSON object; a string member keeps its text, any
// other value goes as an empty (null) value. The uninstall token may be handed on from any
// thread; the rest is main thread only.

#include <string>

#include "engine/Behaviour.h"

namespace hostcore {

class AppsFlyerUtil : public engine::Behaviour {
 public:
  // Fails (std::invalid_argument) on values that are not a JSON object; nothing is sent.
  static void TrackRichEvent(const std::string& eventName, const std::string& eventValues);
  static void SetCurrencyCode(const std::string& currencyCode);
  static void SetCustomerUserID(const std::string& customerUserID);
  static std::string GetAppsFlyerId();
  static void UpdateServerUninstallToken(const std::string& token);
};

}  // namespace hostcore
