#pragma once
// The text of a native message as its receiver sees it, and the form the platform components
// share for declaring text receivers. Main thread only.

#include <any>
#include <optional>
#include <string>

namespace hostcore {

// The message's text: std::nullopt for Java's null (or a message without a text).
std::optional<std::string> NativeText(const std::any& arg);

// Reflection's receiver form over a method taking the text:
//   .Message("GetImagePath", &TextReceiver<AndroidSDKManager, &AndroidSDKManager::GetImagePath>)
template <class T, void (T::*M)(const std::optional<std::string>&)>
struct TextReceiverOf {
  static void Call(T& self, const std::any& arg) { (self.*M)(NativeText(arg)); }
};

// Letters, digits and "-._~" stay; every other byte becomes "%XX".
std::string PercentEncode(const std::string& text);

}  // namespace hostcore
