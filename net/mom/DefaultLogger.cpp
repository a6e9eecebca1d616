/*
 * Turns each log call into one finished string and passes it to Write, the single place that
 * touches standard output. Levels are not marked in the line.
 */
#include "net/mom/DefaultLogger.h"

#include <cstdio>

#include "net/mom/Format.h"

namespace mom {

namespace {
// Looks one level deep: a nested std::exception with a non-empty text wins, while other nested
// types and empty texts fall back to the outer message.
std::string InnerMessage(const std::exception& error) {
  try {
    std::rethrow_if_nested(error);
  } catch (const std::exception& inner) {
    if (*inner.what() != '\0') return inner.what();
  } catch (...) {
  }
  return error.what();
}
}  // namespace

std::string DefaultLogger::ExceptionLine(const std::string& message, const std::exception& error) {
  // Error "a" with "b" nested in it, logged under "Loop", gives "Loop:b:".
  return Format("{0}:{1}:{2}", {message, InnerMessage(error), ""});
}

void DefaultLogger::Debug(const std::string& message) { Write(message); }
void DefaultLogger::Error(const std::string& message) { Write(message); }
void DefaultLogger::Error(const std::string& format, const Args& args) { Write(Format(format, args)); }
void DefaultLogger::Fatal(const std::string& format, const Args& args) { Write(Format(format, args)); }
void DefaultLogger::Warn(const std::string& message) { Write(message); }
void DefaultLogger::Warn(const std::string& format, const Args& args) { Write(Format(format, args)); }
void DefaultLogger::Exception(const std::string& message, const std::exception& error) {
  Write(ExceptionLine(message, error));
}

void DefaultLogger::Write(const std::string& line) {
  std::lock_guard lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  // Flushed per line, so entries are not left in the stdio buffer if the process dies.
  std::fflush(stdout);
}

}  // namespace mom
