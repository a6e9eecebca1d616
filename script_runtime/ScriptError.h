#pragma once
// The host-side form of a Lua error: the Lua message, the stack traceback taken where the
// error was raised, and the host exception that started it when a bound function threw.

#include <exception>
#include <stdexcept>
#include <string>

namespace script {

class ScriptError : public std::runtime_error {
 public:
  ScriptError(std::string message, std::string traceback, std::exception_ptr cause = nullptr)
      : std::runtime_error(Join(message, traceback)),
        message_(std::move(message)),
        traceback_(std::move(traceback)),
        cause_(std::move(cause)) {}

  // Splits "msg\nstack traceback:..." as the runtime's error handler builds it.
  static ScriptError FromHandlerText(const std::string& text, std::exception_ptr cause = nullptr) {
    const auto at = text.find("\nstack traceback:");
    if (at == std::string::npos) return ScriptError(text, "", std::move(cause));
    return ScriptError(text.substr(0, at), text.substr(at + 1), std::move(cause));
  }

  const std::string& message() const { return message_; }
  const std::string& traceback() const { return traceback_; }
  const std::exception_ptr& cause() const { return cause_; }

 private:
  static std::string Join(const std::string& m, const std::string& t) {
    return t.empty() ? m : m + "\n" + t;
  }
  std::string message_;
  std::string traceback_;
  std::exception_ptr cause_;
};

}  // namespace script
