// The picture and screenshot receivers on arbitrary message texts: they log and raise or log
// and drop, never throw or read outside the text; an uploaded image that parses re-encodes
// to the same Base64 part.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "platform/android/AndroidSDKManager.h"
#include "platform/ios/XcodeSDKManager.h"
#include "startup/Base64Codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::Engine engine;
  static auto* android = engine::Node::New("Main")->AddComponent<hostcore::AndroidSDKManager>();
  static auto* ios = engine::Node::New("GameManager")->AddComponent<hostcore::XcodeSDKManager>();
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    android->GetImageBytes(text);
    android->GetDisScreenShotCallback(text);
    ios->iOSGetUploadedImageCallBack(text);
  } catch (...) {
    std::abort();
  }
  std::string error;
  if (auto image = hostcore::XcodeSDKManager::ParseUploadedImage(text, error)) {
    const std::string again = hostcore::Base64Codec::Encode(image->bytes);
    if (hostcore::Base64Codec::Decode(again) != image->bytes) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
