#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "engine/KindCast.h"

namespace enginetest {
namespace {

// Many concrete types through one cast: more than the slots hold, so answers are evicted and
// worked out again; every answer must stay the cast's own, offsets of a second base included.
struct Base {
  virtual ~Base() = default;
};
struct Target {
  virtual ~Target() = default;
  int mark = 7;
};
struct Padding {
  virtual ~Padding() = default;
  double pad[3] = {};
};

template <int N>
struct Plain final : Base {};
template <int N>
struct Both final : Base, Padding, Target {};

template <int... N>
std::vector<std::pair<std::unique_ptr<Base>, Target*>> Make(std::integer_sequence<int, N...>) {
  std::vector<std::pair<std::unique_ptr<Base>, Target*>> out;
  (
      [&] {
        out.emplace_back(std::make_unique<Plain<N>>(), nullptr);
        auto both = std::make_unique<Both<N>>();
        Target* t = both.get();
        out.emplace_back(std::move(both), t);
      }(),
      ...);
  return out;
}

TEST(KindCast, AnswersAsDynamicCastWhenTypesOutnumberTheSlots) {
  auto objects = Make(std::make_integer_sequence<int, 40>{});
  // Forwards, backwards and strided, so each type meets its slot filled by others.
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < objects.size(); ++i) order.push_back(i);
  for (std::size_t i = objects.size(); i-- > 0;) order.push_back(i);
  for (std::size_t s = 0; s < 7; ++s)
    for (std::size_t i = s; i < objects.size(); i += 7) order.push_back(i);
  for (int round = 0; round < 3; ++round)
    for (std::size_t i : order) {
      Base* b = objects[i].first.get();
      Target* got = engine::KindCast<Target>(b);
      ASSERT_EQ(got, objects[i].second) << "object " << i << " round " << round;
      ASSERT_EQ(got, dynamic_cast<Target*>(b));
      if (got) {
        ASSERT_EQ(got->mark, 7);
      }
      const Base* cb = b;
      ASSERT_EQ(engine::KindCast<const Target>(cb), objects[i].second);
    }
  EXPECT_EQ(engine::KindCast<Target>(static_cast<Base*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace enginetest
