/*
 * Tests Delegate on its own, without a Lua state: a callback is an ordered list of targets that +
 * joins and - shortens. Adding and removing give new lists and leave the operands usable, so a
 * running call is not disturbed by changes to the slot it came from.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "script_delegates/Delegate.h"

using script::Delegate;

namespace {
using IntFn = Delegate<int(int)>;
}  // namespace

TEST(Multicast, InvokesInOrderAndAnswersTheLastResult) {
  std::string log;
  IntFn a = [&](int v) { log += "a"; return v + 1; };
  IntFn b = [&](int v) { log += "b"; return v * 10; };
  IntFn both = a + b;
  // Both targets get the original 4: a answers 5, which is dropped, and b answers 40. Chaining
  // them would give 50.
  EXPECT_EQ(both(4), 40);
  EXPECT_EQ(log, "ab");
  EXPECT_EQ(both.size(), 2u);
  EXPECT_THROW(IntFn()(1), std::bad_function_call);
}

TEST(Multicast, RemovalTakesTheLastMatchingRunAndKeepsCopiesEqual) {
  std::string log;
  IntFn a = [&](int) { log += "a"; return 0; };
  IntFn b = [&](int) { log += "b"; return 0; };
  IntFn list = a + b + a;
  EXPECT_TRUE(IntFn(a) == a);           // a copy shares the target
  // Equality goes by target and not by behaviour, so two separate lambdas differ.
  EXPECT_FALSE(IntFn([](int) { return 0; }) == IntFn([](int) { return 0; }));
  (list - a)(0);
  EXPECT_EQ(log, "ab");                  // the last `a` went
  log.clear();
  (list - (b + a))(0);
  EXPECT_EQ(log, "a");                   // a run of entries is removed as a whole
  // The list is a, b, a, so the two a entries are not adjacent.
  EXPECT_TRUE(list - (a + a) == list);   // not a contiguous run: unchanged
  EXPECT_FALSE(a - a);                   // the last entry out leaves no callback
  EXPECT_TRUE(IntFn() + a == a);
  EXPECT_TRUE(a + IntFn() == a);
}

TEST(Multicast, ACallInFlightKeepsItsListWhenTheSlotChanges) {
  Delegate<void()> slot;
  std::string log;
  Delegate<void()> first = [&] { log += "1"; slot = nullptr; };
  Delegate<void()> second = [&] { log += "2"; };
  // The first target empties slot while slot is being called, and the second must still run.
  slot = first + second;
  slot();
  EXPECT_EQ(log, "12");
  EXPECT_FALSE(slot);
}

TEST(Multicast, TypesOfOneShapeStayDistinct) {
  using A = Delegate<void(), script::DelegateRow<1>>;
  using B = Delegate<void(), script::DelegateRow<6>>;
  static_assert(!std::is_same_v<A, B>);
  static_assert(!std::is_convertible_v<A, B>);
}
