#pragma once
// FirebaseUtil: the scripts' side of the cloud SDK: the initialised flag, the last dynamic
// link, short dynamic links, the push token and topics, and analytics events. A short link's
// answer arrives on an SDK thread; its function is kept on the main thread by request number
// and called at the next drain. Main thread only, except the dynamic-link text (guarded,
// any thread).

#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "script_runtime/LuaFunction.h"

namespace hostcore {

class FirebaseUtil : public engine::Behaviour {
 public:
  // Domain prefix of short links when the request names none (settings.json "dynamicLinkPrefix").
  static inline std::string defaultLinkPrefix = "https://tebrix.page.link";

  static bool IsInitialized();
  static void LogEvent(const std::string& appEventName, const std::string& eventValues);
  static void LogPurchase(double logPurchase, const std::string& currency, const std::string& eventValues);
  // Any thread.
  static void SetDynamicLink(const std::string& link);
  static std::string GetDynamicLink();
  // Fails (std::invalid_argument) before any request on a request that is not an object,
  // lacks "dynamicLink", has an "androidMinVersion" that is no 32-bit integer, or a link that
  // is not an http(s) URL.
  static bool CreateShortDynamicLink(const std::string& jsonStr, script::LuaFunction callback);
  static std::optional<std::string> GetToken();
  static void ReqToken();
  static void SubscribeTopic(const std::string& topic);
  static void UnsubscribeTopic(const std::string& topic);

  // Drops the kept short-link functions and the link (the Lua state is closing, tests).
  static void Clear();
};

}  // namespace hostcore
