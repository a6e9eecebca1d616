/*
 * Hands purchase outcomes on to scripts as the strings they arrive in, without parsing them; an
 * iOS outcome is dropped when no function is kept.
 */
#include "platform/sdk/PayManagement.h"

#include "script_host/NotificationToLua.h"

namespace hostcore {

void PayManagement::OnPayResponse(const std::string& responseMsg) {
  NotificationToLua::Raise(NotificationToLua::OnGooglePlayPayCallback, responseMsg);
}

void PayManagement::OnConsumeResponse(const std::string& responseMsg) {
  NotificationToLua::Raise(NotificationToLua::OnGooglePlayConsumeCallback, responseMsg);
}

void PayManagement::OnIosPayResponse(const std::string& responseMsg, const std::string& payState) {
  if (mIosPayCallback) mIosPayCallback.Call(responseMsg, payState);
}

void PayManagement::Clear() {
  // Assigning empty functions lets go of the script functions held here.
  mPayCallback = {};
  mIosPayCallback = {};
}

}  // namespace hostcore
