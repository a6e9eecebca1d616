// Particle systems: emission, stopping, alive with and without children, reactivation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/Time.h"

namespace {

using namespace engine;

class ParticlesTest : public ::testing::Test {
 protected:
  // A system that emits 4 per second for 1 s, each particle living 0.5 s.
  ParticleSystem* Make(const char* name, Node* parent = nullptr, bool loop = false) {
    ParticleSystem* ps = Node::New(name, parent)->AddComponent<ParticleSystem>();
    ps->main.duration = 1;
    ps->main.loop = loop;
    ps->main.startLifetime = 0.5f;
    ps->emission.rateOverTime = 4;
    ps->Play(false);
    return ps;
  }
  void Frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) eng.Step(dt);
  }
  Engine eng;
};

TEST_F(ParticlesTest, NonLoopingSystemStopsEmittingAtItsDurationAndStopsWhenTheLastParticleDies) {
  ParticleSystem* ps = Make("Sparks");
  ps->emission.bursts = {{0.0f, 3}};
  EXPECT_TRUE(ps->isPlaying());
  Frames(1);  // burst of 3 at 0, one from the rate at 0.25
  EXPECT_EQ(ps->particleCount(), 4);
  Frames(1);  // 0.5: the burst dies, one more born
  EXPECT_EQ(ps->particleCount(), 2);
  EXPECT_FLOAT_EQ(ps->time(), 0.5f);
  Frames(2);  // 1.0: emission ends with the last one born at 1.0
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->IsAlive());
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 1);
  Frames(1);  // 1.5: the last one dies
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticlesTest, AliveWithAndWithoutChildrenAndStopWithChildren) {
  ParticleSystem* parent = Make("Parent");
  ParticleSystem* child = Make("Child", parent->node(), true);
  parent->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(parent->IsAlive(false));
  EXPECT_TRUE(parent->IsAlive(true));  // the looping child goes on
  Frames(2);
  EXPECT_TRUE(child->isEmitting());
  parent->Stop(true);  // emitting only: the child's particles live on
  EXPECT_TRUE(child->isStopped());
  EXPECT_EQ(child->particleCount(), 2);
  EXPECT_TRUE(parent->IsAlive(true));
  Frames(2);
  EXPECT_FALSE(parent->IsAlive(true));
  // Pause stands still; Clear empties.
  parent->Play(true);
  Frames(1);
  parent->Pause(true);
  const int count = child->particleCount();
  Frames(4);
  EXPECT_EQ(child->particleCount(), count);
  EXPECT_TRUE(child->isPaused());
  parent->Clear(true);
  EXPECT_EQ(child->particleCount(), 0);
  parent->Play(true);
  EXPECT_TRUE(child->isPlaying());
}

TEST_F(ParticlesTest, PlayOnEnableRestartsOnEveryReactivation) {
  ParticleSystem* ps = Make("Burst");
  ps->main.playOnAwake = true;
  Frames(6);
  EXPECT_TRUE(ps->isStopped());
  ps->node()->SetActive(false);
  ps->node()->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->time(), 0.0f);
  ps->main.playOnAwake = false;
  Frames(1);
  ps->node()->SetActive(false);
  ps->node()->SetActive(true);
  EXPECT_FLOAT_EQ(ps->time(), 0.25f);  // left as it was
}

// A looping system keeps count of its cycles while it has no bursts, so bursts added later
// fire from the present cycle on, not once for every cycle gone by.
TEST_F(ParticlesTest, BurstsAddedToARunningLoopStartAtThePresentCycle) {
  ParticleSystem* ps = Make("Loop", nullptr, true);
  ps->emission.rateOverTime = 0;
  ps->main.startLifetime = 100;
  Frames(14);  // 3.5 cycles
  ps->emission.bursts = {{0.25f, 3}};
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 3);  // this cycle's, due at 3.25
  Frames(4);
  EXPECT_EQ(ps->particleCount(), 6);
}

// A rate no step could count birth by birth fills the system to its maximum at once.
TEST_F(ParticlesTest, AnAbsurdRateFillsTheSystemWithoutCountingEachBirth) {
  ParticleSystem* ps = Make("Flood", nullptr, true);
  ps->emission.rateOverTime = 1e30f;
  ps->main.startLifetime = 100;
  ps->main.maxParticles = 50;
  Frames(2);
  EXPECT_EQ(ps->particleCount(), 50);
}

TEST_F(ParticlesTest, TimeScaleZeroHoldsScaledSystemsButNotUnscaledOnes) {
  ParticleSystem* scaled = Make("Scaled");
  ParticleSystem* unscaled = Make("Unscaled");
  unscaled->main.useUnscaledTime = true;
  scaled->main.startDelay = 0.25f;
  Time::SetTimeScale(0);
  Frames(8);
  EXPECT_TRUE(scaled->isPlaying());
  EXPECT_EQ(scaled->particleCount(), 0);
  EXPECT_TRUE(unscaled->isStopped());
  Time::SetTimeScale(1);
  Frames(1);
  EXPECT_EQ(scaled->time(), 0.0f);  // the start delay
  EXPECT_EQ(scaled->particleCount(), 0);
  Frames(1);
  EXPECT_EQ(scaled->particleCount(), 1);
}

TEST_F(ParticlesTest, LoopingBurstsRepeatEachCycleUpToTheMaximum) {
  ParticleSystem* ps = Make("Loop", nullptr, true);
  ps->emission.rateOverTime = 0;
  ps->emission.bursts = {{0.5f, 2}};
  ps->main.startLifetime = 10;
  ps->main.maxParticles = 5;
  Frames(4);
  EXPECT_EQ(ps->particleCount(), 2);
  Frames(4);
  EXPECT_EQ(ps->particleCount(), 4);
  Frames(4);
  EXPECT_EQ(ps->particleCount(), 5);  // capped
  EXPECT_FLOAT_EQ(ps->time(), 0.0f);  // three whole cycles
}

// Their step reads a fixed pair of lines, which holds only for objects that start on a line:
// the pool serves line-aligned behaviours from its slabs.
TEST_F(ParticlesTest, AnimatorsAndParticleSystemsStartOnALine) {
  for (int i = 0; i < 8; ++i) {
    Node* n = Node::New("fx");
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(n->AddComponent<ParticleSystem>()) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(n->AddComponent<Animator>()) % 64, 0u);
    if (i % 2) Object::Destroy(n);
  }
  Frames(1);
  Node* again = Node::New("again");
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(again->AddComponent<ParticleSystem>()) % 64, 0u);
}

}  // namespace

// Death times stay ordered when a shorter life puts newer particles ahead of older ones, and
// the count stays exact over many turns of the reused buffer.
TEST_F(ParticlesTest, ShorterLivesDieFirstAndLongRunsKeepTheirCount) {
  ParticleSystem* ps = Make("Loop", nullptr, true);  // one particle per 0.25 s frame
  Frames(2);
  for (int i = 0; i < 400; ++i) {
    Frames(1);
    ASSERT_EQ(ps->particleCount(), 2) << "frame " << i;
  }
  ParticleSystem* mixed = Make("Mixed", nullptr, true);
  mixed->main.startLifetime = 2;
  Frames(4);  // born at 0.25 .. 1.0, dying at 2.25 .. 3.0
  mixed->main.startLifetime = 0.25f;
  const std::pair<int, int> expected[] = {{1, 5}, {1, 5}, {3, 4}, {3, 1}};  // frames run, count after
  for (auto [frames, count] : expected) {
    Frames(frames);
    EXPECT_EQ(mixed->particleCount(), count);
  }
}

// Lives that change every frame put births ahead of older ones while the buffer of death
// times has wrapped and grows: the count follows a plain list of birth and death times.
TEST_F(ParticlesTest, CountsFollowEveryLifeThroughAWrappedGrowingBuffer) {
  ParticleSystem* ps = Make("Churn", nullptr, true);  // one birth at the end of each 0.25 s frame
  const float lives[] = {6, 0.5f, 2.5f, 4, 0.25f, 1, 7.5f};
  std::vector<double> deaths;
  double now = 0;
  for (int frame = 0; frame < 300; ++frame) {
    const float life = lives[(frame * 3 + frame / 40) % 7];
    ps->main.startLifetime = life;
    Frames(1);
    now += 0.25;
    deaths.push_back(now + life);
    const auto alive = std::count_if(deaths.begin(), deaths.end(), [&](double d) { return d > now + 1e-6; });
    ASSERT_EQ(ps->particleCount(), alive) << "frame " << frame;
  }
}
