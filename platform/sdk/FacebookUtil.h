#pragma once
// FacebookUtil: the social SDK for scripts: initialisation (then the deferred app link and
// the native share dialog), logins, logout, app events and purchases, app requests, shares
// and app links. Every SDK result reaches the kept function of its kind on the main thread,
// at the next drain, as (code, text, text) by the result rule: 0 success, 1 failed,
// 2 cancelled. The access token is never logged. Main thread only.

#include <string>
#include <vector>

#include "device/SocialSdk.h"
#include "engine/Behaviour.h"
#include "script_runtime/LuaFunction.h"

namespace hostcore {

class FacebookUtil : public engine::Behaviour {
 public:
  enum ERROR { SUCCESS = 0, FAILED = 1, CANCEL = 2 };

  static inline script::LuaFunction initCB, loginCB, apprequestCB, shareCB, getApplinkCB;
  static inline std::string defferedLink;

  static void Init(script::LuaFunction cb);
  static void LogIn(const std::vector<std::string>& table, script::LuaFunction cb);
  static void LogIn(const std::string& loginBehavior, const std::vector<std::string>& table, script::LuaFunction cb);
  static void LogInForPublish(const std::vector<std::string>& table, script::LuaFunction cb);
  static void LogInForPublish(const std::string& loginBehavior, const std::vector<std::string>& table,
                              script::LuaFunction cb);
  static void LogOut();
  static void LogAppEvent(const std::string& appEventName, const std::string& eventValues);
  static void LogPurchase(float logPurchase, const std::string& currency, const std::string& eventValues);
  static void AppRequest(const std::string& message, int actionType, const std::string& objectId,
                         const std::vector<std::string>& to, const std::string& data, const std::string& title,
                         script::LuaFunction cb);
  // A link or picture that is not an absolute URL fails (std::invalid_argument) after the
  // function is kept; nothing is shared.
  static void FeedShare(const std::string& toId, const std::string& link, const std::string& linkName,
                        const std::string& linkCaption, const std::string& linkDescription, const std::string& picture,
                        const std::string& mediaSource, script::LuaFunction cb);
  static void ShareLink(const std::string& contentURL, const std::string& contentTitle,
                        const std::string& contentDescription, const std::string& photoURL, script::LuaFunction cb);
  static void GetAppLink(script::LuaFunction cb);
  static std::string GetDefferedLink() { return defferedLink; }
  static void SetDefferedLink(const std::string& link) { defferedLink = link; }

  // The result rule: the code and the two texts a result becomes.
  struct Outcome {
    int code;
    std::string first, second;
  };
  static Outcome Rule(const device::SocialSdk::Result& result);

  static void Clear();
};

}  // namespace hostcore
