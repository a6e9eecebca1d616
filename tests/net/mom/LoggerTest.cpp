#include <gtest/gtest.h>

#include <stdexcept>

#include "net/mom/DefaultLogger.h"
#include "net/mom/Format.h"

namespace mom {
namespace {

TEST(Format, CompositePlaceholders) {
  EXPECT_EQ(Format("{0} : {1}", {"a", "b"}), "a : b");
  EXPECT_EQ(Format("{1}{0}{1}", {"x", "y"}), "yxy");
  EXPECT_EQ(Format("{{0}} {2} {", {"a"}), "{0} {2} {");
}

// The exception line carries the inner error's message when there is one, and an empty
// stack field (C++ exceptions have no stack trace).
TEST(DefaultLogger, ExceptionLinePrefersTheInnerMessage) {
  std::runtime_error plain("outer");
  EXPECT_EQ(DefaultLogger::ExceptionLine("Dispatch", plain), "Dispatch:outer:");
  try {
    try {
      throw std::out_of_range("inner");
    } catch (...) {
      std::throw_with_nested(std::runtime_error("outer"));
    }
  } catch (const std::exception& nested) {
    EXPECT_EQ(DefaultLogger::ExceptionLine("Send", nested), "Send:inner:");
  }
}

}  // namespace
}  // namespace mom
