// The push token message and the short-link request on arbitrary texts: the token message
// stores the member's text or keeps the old token, never throws; a short-link request either
// fails with its one error type before any request or makes exactly one.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "device/AttributionSdk.h"
#include "device/CloudSdk.h"
#include "engine/Json.h"
#include "platform/sdk/FirebaseManager.h"
#include "platform/sdk/FirebaseUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using hostcore::FirebaseManager;
  const std::string text(reinterpret_cast<const char*>(data), size);
  FirebaseManager::SetToken("old");
  try {
    FirebaseManager::OnFirebaseTokenRsp(text);
  } catch (...) {
    std::abort();
  }
  engine::Json doc;
  std::string error;
  const bool object = engine::Json::Parse(text, doc, error) && doc.IsObject();
  const std::string want = !object ? "old" : doc.Has("token") ? doc["token"].Text() : "";
  if (FirebaseManager::GetFirebaseToken() != want) std::abort();

  device::CloudSdk::Get().Reset();
  try {
    if (!hostcore::FirebaseUtil::CreateShortDynamicLink(text, {})) std::abort();
    if (device::CloudSdk::Get().shortLinkRequests().size() != 1) std::abort();
  } catch (const std::invalid_argument&) {
    if (!device::CloudSdk::Get().shortLinkRequests().empty()) std::abort();
  }
  device::AttributionSdk::Get().Reset();
  return 0;
}
