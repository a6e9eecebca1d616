/*
 * Checks that a row, a function reference and a self reference pack into one negative 64-bit key,
 * and that parts which do not fit yield no key at all.
 */
#include <gtest/gtest.h>

#include <set>

#include "script_delegates/AdapterKey.h"

using script::AdapterKey;

TEST(AdapterKey, EveryPartOfTheKeyTellsAdaptersApart) {
  struct Case {
    int row, func, self;
    bool withSelf;
  };
  const Case cases[] = {
      {3, 5, 0, false}, {3, 5, 0, true},  {3, 5, 7, true},  {3, 5, 8, true},
      {4, 5, 0, false}, {3, 6, 0, false}, {134, (1 << 27) - 1, (1 << 27) - 1, true},
  };
  std::set<std::int64_t> keys;
  for (const Case& c : cases) {
    const auto key = AdapterKey(c.row, c.func, c.self, c.withSelf);
    ASSERT_TRUE(key) << c.row << " " << c.func;
    EXPECT_LT(*key, 0);  // never a runtime key
    keys.insert(*key);
  }
  // Seven cases must give seven keys; a part that was dropped or overlapped another would shrink
  // the set.
  EXPECT_EQ(keys.size(), std::size(cases));
  // Without self the self table plays no part; a released self counts as none.
  EXPECT_EQ(AdapterKey(3, 5, 9, false), AdapterKey(3, 5, 0, false));
  EXPECT_EQ(AdapterKey(3, 5, -1, true), AdapterKey(3, 5, 0, true));
}

TEST(AdapterKey, ReferencesThatDoNotFitAreNotShared) {
  EXPECT_FALSE(AdapterKey(3, 1 << 27, 0, false));
  EXPECT_FALSE(AdapterKey(3, 5, 1 << 27, true));
  // A function reference of 0 gets no key, while a self reference of 0 is accepted above.
  EXPECT_FALSE(AdapterKey(3, 0, 0, false));
  EXPECT_FALSE(AdapterKey(256, 5, 0, false));
}
